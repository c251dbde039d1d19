tavolan_test(tst_hidpi LIBS quintplot_windows)
