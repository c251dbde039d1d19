#include "graph/core/notch_counter.h"

namespace tavolan {

int NotchCounter::add(int delta) {
    if ((delta > 0 && rest_ < 0) || (delta < 0 && rest_ > 0)) rest_ = 0;
    // Summed wider: a delta near the int range (a crafted or broken device's)
    // and the rest kept would overflow an int; the notches always fit one.
    const long long sum = static_cast<long long>(rest_) + delta;
    const long long notches = sum / kWheelNotch;
    rest_ = static_cast<int>(sum - notches * kWheelNotch);
    return static_cast<int>(notches);
}

}  // namespace tavolan
