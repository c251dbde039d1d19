tavolan_test(tst_tuner LIBS tavolan_tuner)
