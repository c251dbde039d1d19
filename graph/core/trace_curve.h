#pragma once
// Which curve of the picture a trace stands on, for every trace (the Shift
// trace of the pointer and the keyboard trace) and the overlay's marker.

#include "graph/core/sample_store.h"

#include <array>

namespace tavolan {

enum class TraceCurve { main = 0, derivative = 1 };

// The stored values of that curve: the function's or the derivative's.
inline const std::array<double, kMaxSamples + 1>& curve_values(const SampleStore& s, TraceCurve curve) {
    return curve == TraceCurve::main ? s.sample_y : s.sample_dy;
}

}  // namespace tavolan
