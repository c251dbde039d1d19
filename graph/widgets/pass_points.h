#pragma once
// The points of interest of the picture shown, computed from the host's copy
// of the last pass's function the first time something asks for them (a
// point key, the list, the marks) and kept until the next pass or rescale.

#include "graph/core/curve_points.h"
#include "graph/core/trace_curve.h"
#include "graph/widgets/graph_host.h"

#include <array>
#include <cstdint>
#include <optional>

namespace tavolan {

class PassPoints {
public:
    explicit PassPoints(GraphHost& host) : host_(host) {}

    // A new pass over the view [lo, hi]: what was kept belongs to the old one.
    void new_pass(double lo, double hi) {
        cache_ = {};
        lo_ = lo;
        hi_ = hi;
        ++generation_;
        plotted_ = true;
    }
    // The picture no longer shows a pass (the surface was cleared).
    void cleared() {
        cache_ = {};
        ++generation_;
        plotted_ = false;
    }
    bool plotted() const { return plotted_; }
    const CurvePoints& get(TraceCurve curve) {
        std::optional<CurvePoints>& c = cache_[size_t(curve)];
        if (!c) c = plotted_ ? host_.curve_points(curve) : CurvePoints{};
        return *c;
    }
    bool can_break() const { return host_.curves_can_break(); }
    CurveArithmetic arithmetic() const { return host_.pass_arithmetic(); }
    double lo() const { return lo_; }
    double hi() const { return hi_; }
    // Changes with every pass, so that a kept stop index can tell it is stale.
    std::uint64_t generation() const { return generation_; }

private:
    GraphHost& host_;
    std::array<std::optional<CurvePoints>, 2> cache_;
    double lo_ = 0, hi_ = 0;
    std::uint64_t generation_ = 0;
    bool plotted_ = false;
};

}  // namespace tavolan
