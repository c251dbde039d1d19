// quintplot's own start, through the same run_program as its main(), ended
// once its window has painted.

#include "bench/first_paint.h"
#include "quintplot/windows/quintplot_app.h"
#include "toolkit/widgets/run_program.h"

int main(int argc, char** argv) {
    return tavolan::run_program(argc, argv, tavolan::quint::program_start(),
                                [] { new tavolan::bench::ReportFirstPaint(); });
}
