// nestplot's own start (main window, control panel, equation window, settings
// file), through the same run_program as its main(), ended once every window
// it shows at start has painted.

#include "bench/first_paint.h"
#include "nestplot/windows/nestplot_app.h"
#include "toolkit/widgets/run_program.h"

int main(int argc, char** argv) {
    return tavolan::run_program(argc, argv, tavolan::nest::program_start(),
                                [] { new tavolan::bench::ReportFirstPaint(); });
}
