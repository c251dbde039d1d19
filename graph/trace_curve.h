#pragma once
// Which curve of the picture a trace stands on, for every trace (the Shift
// trace of the pointer and the keyboard trace) and the overlay's marker.

namespace tavolan {

enum class TraceCurve { main = 0, derivative = 1 };

}  // namespace tavolan
