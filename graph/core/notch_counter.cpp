/*
 * Adds up wheel deltas and returns the whole notches completed.
 */
#include "graph/core/notch_counter.h"

namespace tavolan {

int NotchCounter::add(int delta) {
    if ((delta > 0 && rest_ < 0) || (delta < 0 && rest_ > 0)) rest_ = 0;
    rest_ += delta;
    // Division truncates towards zero: -130 gives -1 and leaves -10.
    const int notches = rest_ / kWheelNotch;
    rest_ -= notches * kWheelNotch;
    return notches;
}

}  // namespace tavolan
