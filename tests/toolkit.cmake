tavolan_test(tst_toolkit LIBS tavolan_toolkit)
