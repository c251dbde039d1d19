if(TARGET nestplot_windows)
  tavolan_test(tst_kill LIBS nestplot_windows)
endif()
