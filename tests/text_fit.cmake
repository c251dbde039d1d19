# The fit of every text is measured at scale 1 and again at scale 2, where the
# faces are drawn at other pixel sizes and round differently.
tavolan_test(tst_text_fit LIBS quintplot_windows nestplot_windows)
add_test(NAME tst_text_fit_scale2 COMMAND tst_text_fit)
set_tests_properties(tst_text_fit_scale2 PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=2;ASAN_OPTIONS=detect_leaks=1;LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/lsan.supp:print_suppressions=0"
  TIMEOUT 900)
