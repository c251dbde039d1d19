#pragma once
// The shapes the surface writes at a device pixel ratio above 1: a dot is a
// ring of r times its radius of 1 and round(r) device pixels wide, and every
// line is round(r) device pixels thick. A dot's centre falls anywhere inside a
// device pixel, so its ring is kept ready for each eighth of a pixel in x and
// y, as runs of whole pixels per row that a plot pass copies straight into
// the image's scan lines.

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace tavolan {

// floor of a value that fits an int, without a call into the maths library.
inline int floor_to_int(double v) {
    const int i = int(v);
    return double(i) > v ? i - 1 : i;
}
inline int ceil_to_int(double v) {
    return -floor_to_int(-v);
}

// Device pixels of a line thickness (or a ring's width) at ratio r: round(r), at least 1.
inline int device_thickness(qreal r) {
    return std::max(1, int(std::lround(r)));
}

class DotStamps {
public:
    static constexpr int kPhaseBits = 3;
    static constexpr int kPhases = 1 << kPhaseBits;  // positions per device pixel and axis

    // Pixels [x0, x1) of row dy, relative to the pixel that holds the centre.
    struct Run {
        int dy, x0, x1;
    };
    struct Shape {
        const Run* begin;
        const Run* end;
    };

    explicit DotStamps(qreal ratio) : ratio_(ratio), thickness_(device_thickness(ratio)) {
        // A pixel is lit when its centre lies on the ring: no further from the
        // circle of radius r than half the ring's width.
        const double inner = ratio - thickness_ / 2.0, outer = ratio + thickness_ / 2.0;
        const int span = int(std::ceil(outer)) + 1;
        for (int py = 0; py < kPhases; ++py)
            for (int px = 0; px < kPhases; ++px) {
                const double fx = double(px) / kPhases, fy = double(py) / kPhases;
                const int first = int(runs_.size());
                for (int dy = -span; dy <= span; ++dy) {
                    int run_start = 0;
                    bool in_run = false;
                    for (int dx = -span; dx <= span + 1; ++dx) {
                        const double d = std::hypot(dx + 0.5 - fx, dy + 0.5 - fy);
                        const bool lit = dx <= span && d >= inner && d < outer;
                        if (lit && !in_run) run_start = dx;
                        if (!lit && in_run) {
                            runs_.push_back({dy, run_start, dx});
                            reach_ = std::max({reach_, -run_start, dx - 1, std::abs(dy)});
                        }
                        in_run = lit;
                    }
                }
                bounds_[py * kPhases + px] = {first, int(runs_.size())};
            }
    }

    qreal ratio() const { return ratio_; }
    int thickness() const { return thickness_; }
    // No lit pixel lies further than this from the pixel holding the centre, in x or y.
    int reach() const { return reach_; }
    Shape shape(int phase_x, int phase_y) const {
        const auto [first, last] = bounds_[phase_y * kPhases + phase_x];
        return {runs_.data() + first, runs_.data() + last};
    }

    // The pixel holding a centre (to the nearest eighth) and the eighth within it.
    struct Place {
        int x, y, phase_x, phase_y;
    };
    // Only for centres that fit an int many times over: callers check first.
    static Place place(double x, double y) {
        const int qx = floor_to_int(x * kPhases + 0.5), qy = floor_to_int(y * kPhases + 0.5);
        return {qx >> kPhaseBits, qy >> kPhaseBits, qx & (kPhases - 1), qy & (kPhases - 1)};
    }

private:
    qreal ratio_;
    int thickness_;
    int reach_ = 0;
    std::vector<Run> runs_;
    std::array<std::pair<int, int>, kPhases * kPhases> bounds_{};  // each shape's runs
};

// Every shape's pixels as offsets from the pixel holding the centre, in an
// image of the given stride (in pixels), each shape padded to the same count
// by repeating its last pixel. A dot is then written by one loop of a fixed
// count, which the processor predicts, where a short loop a run, of lengths
// that change from shape to shape, is mispredicted at nearly every run.
// The offsets are as wide as an image index: a pixel written through a QRgb
// pointer cannot be one of them, so they stay in registers.
class StampOffsets {
public:
    StampOffsets() = default;
    StampOffsets(const DotStamps& stamps, qsizetype stride) {
        for (int phase = 0; phase < DotStamps::kPhases * DotStamps::kPhases; ++phase) {
            const DotStamps::Shape s = stamps.shape(phase % DotStamps::kPhases, phase / DotStamps::kPhases);
            int n = 0;
            for (const DotStamps::Run* r = s.begin; r != s.end; ++r) n += r->x1 - r->x0;
            count_ = std::max(count_, n);
        }
        offsets_.reserve(size_t(count_) * DotStamps::kPhases * DotStamps::kPhases);
        for (int phase = 0; phase < DotStamps::kPhases * DotStamps::kPhases; ++phase) {
            const DotStamps::Shape s = stamps.shape(phase % DotStamps::kPhases, phase / DotStamps::kPhases);
            const size_t first = offsets_.size();
            for (const DotStamps::Run* r = s.begin; r != s.end; ++r)
                for (int x = r->x0; x < r->x1; ++x) offsets_.push_back(qsizetype(r->dy) * stride + x);
            // A ring at least one pixel wide lights pixels at every phase.
            Q_ASSERT(offsets_.size() > first);
            offsets_.resize(first + size_t(count_), offsets_.back());
        }
    }
    int count() const { return count_; }
    const qsizetype* shape(int phase_x, int phase_y) const {
        return offsets_.data() + size_t(phase_y * DotStamps::kPhases + phase_x) * size_t(count_);
    }

private:
    int count_ = 0;
    std::vector<qsizetype> offsets_;
};

}  // namespace tavolan
