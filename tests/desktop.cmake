# The installed desktop files are checked after `cmake --install` of this very
# build tree into a temporary prefix, so the programs must be built first.
tavolan_test(tst_desktop LIBS quintplot_windows tavolan_icons)
target_compile_definitions(tst_desktop PRIVATE
  TAVOLAN_CMAKE="${CMAKE_COMMAND}"
  TAVOLAN_BUILD_DIR="${CMAKE_BINARY_DIR}"
  TAVOLAN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(tst_desktop quintplot)
if(TARGET nestplot_windows)
  target_link_libraries(tst_desktop PRIVATE nestplot_windows)
  target_compile_definitions(tst_desktop PRIVATE TAVOLAN_HAVE_NESTPLOT=1)
  add_dependencies(tst_desktop nestplot)
endif()
