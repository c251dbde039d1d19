tavolan_test(tst_quintplot LIBS quintplot_core)
