# Zoom at the pointer, Enter for Go, full-width input, the trace, the grid
# overlay and vector export, on both programs' windows.
tavolan_test(tst_plot_tools LIBS quintplot_core nestplot_windows)
