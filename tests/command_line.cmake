# The programs themselves are run, so they are built first.
if(TARGET nestplot)
  tavolan_test(tst_command_line LIBS Qt6::Core)
  target_compile_definitions(tst_command_line PRIVATE
    QUINTPLOT_PATH="$<TARGET_FILE:quintplot>"
    NESTPLOT_PATH="$<TARGET_FILE:nestplot>"
    TAVOLAN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  add_dependencies(tst_command_line quintplot nestplot)
endif()
