tavolan_test(tst_graph LIBS tavolan_graph_core)
