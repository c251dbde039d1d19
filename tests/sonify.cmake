tavolan_test(tst_sonify LIBS tavolan_graph)
