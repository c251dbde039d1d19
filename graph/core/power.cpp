#include "graph/core/power.h"

namespace tavolan {

namespace {
// Read through a volatile pointer, so that not even a whole-program
// optimiser sees which function is called with which exponent.
double (*volatile const pow_function)(double, double) = [](double x, double p) { return std::pow(x, p); };
}  // namespace

double library_pow(double x, double p) {
    return pow_function(x, p);
}

}  // namespace tavolan
