# The window tests of both programs and the layout rescale once more on
# Wayland, each under a headless weston of its own (tests/with_weston). The
# Wayland libraries keep no frame pointers: the sanitizer build unwinds their
# allocations fully, so that the suppressions can name Qt's frames.
foreach(name tst_quintplot tst_nestplot tst_rescale)
  if(TARGET ${name})
    add_test(NAME ${name}_wayland COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/with_weston $<TARGET_FILE:${name}>)
    set_tests_properties(${name}_wayland PROPERTIES
      ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0;LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/lsan.supp:print_suppressions=0"
      TIMEOUT 900)
  endif()
endforeach()
