/*
 * Hands quintplot's start description to run_program and returns its result.
 */
#include "quintplot/windows/quintplot_app.h"
#include "toolkit/widgets/run_program.h"

int main(int argc, char** argv) {
    return tavolan::run_program(argc, argv, tavolan::quint::program_start());
}
