if(TARGET nestplot_windows)
  tavolan_test(tst_nestplot LIBS nestplot_windows)
endif()
