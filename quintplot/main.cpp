#include "quintplot/quintplot_app.h"
#include "toolkit/run_program.h"

int main(int argc, char** argv) {
    return tavolan::run_program(argc, argv, tavolan::quint::program_start());
}
