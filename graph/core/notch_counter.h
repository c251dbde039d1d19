#pragma once
// The mouse wheel's turns counted in whole notches.

namespace tavolan {

inline constexpr int kWheelNotch = 120;  // QWheelEvent's angle delta of one notch

// Wheel deltas in eighths of a degree to whole notches: a touchpad's fine
// deltas add up, a change of direction starts afresh.
class NotchCounter {
public:
    int add(int delta);
    void reset() { rest_ = 0; }

private:
    int rest_ = 0;
};

}  // namespace tavolan
