#include "nestplot/core/function_points.h"

namespace tavolan::nest {

CurvePoints function_points(const PassFunction&, const Viewport&) {
    return {};
}
CurvePoints derivative_points(const CurvePoints&) {
    return {};
}

}  // namespace tavolan::nest
