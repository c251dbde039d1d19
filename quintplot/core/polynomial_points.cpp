#include "quintplot/core/polynomial_points.h"

namespace tavolan::quint {

double polynomial_value(const Coefficients& c, double x) {
    return polynomial_at(c, x);
}
CurvePoints polynomial_points(const Coefficients&, double, double) {
    return {};
}
CurvePoints derivative_points(const Coefficients&, double, double) {
    return {};
}

}  // namespace tavolan::quint
