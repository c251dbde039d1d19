#pragma once
// The shapes the surface writes at a device pixel ratio above 1: a dot is a
// ring of r times its radius of 1 and round(r) device pixels wide, and every
// line is round(r) device pixels thick. A dot's centre falls anywhere inside a
// device pixel, so its ring is kept ready for each eighth of a pixel in x and
// y, as runs of whole pixels per row that a plot pass copies straight into
// the image's scan lines.

#include <QRgb>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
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
                // Below about 0.21 the ring passes between pixel centres: the
                // dot is then the pixel holding its centre.
                if (int(runs_.size()) == first) runs_.push_back({0, 0, 1});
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
// image of the given stride (in pixels), to be written two neighbours of a
// row at once wherever a run has two (a run of odd length ends on a pair
// overlapping its last but one) and one by one only where a run has one.
// Every shape is padded to the same counts by writing one of its pixels
// again. A dot is then two loops of fixed counts, which the processor
// predicts, in about half the stores: a short loop a run, of lengths that
// change from shape to shape, was mispredicted at nearly every run.
// The offsets are as wide as an image index: a pixel written through a QRgb
// pointer cannot be one of them, so they stay in registers.
class StampOffsets {
public:
    struct Shape {
        const qsizetype* pairs;    // pair_count() of them
        const qsizetype* singles;  // single_count() of them
    };

    StampOffsets() = default;
    StampOffsets(const DotStamps& stamps, qsizetype stride) {
        constexpr int kShapes = DotStamps::kPhases * DotStamps::kPhases;
        std::vector<std::vector<qsizetype>> pairs(kShapes), singles(kShapes);
        for (int k = 0; k < kShapes; ++k) {
            const DotStamps::Shape shape = stamps.shape(k % DotStamps::kPhases, k / DotStamps::kPhases);
            for (const DotStamps::Run* r = shape.begin; r != shape.end; ++r) {
                const qsizetype row = qsizetype(r->dy) * stride;
                int x = r->x0;
                for (; x + 2 <= r->x1; x += 2) pairs[k].push_back(row + x);
                if (x == r->x1) continue;
                if (r->x1 - r->x0 >= 2)
                    pairs[k].push_back(row + r->x1 - 2);
                else
                    singles[k].push_back(row + x);
            }
            // A ring at least one pixel wide lights pixels at every phase.
            Q_ASSERT(!pairs[k].empty() || !singles[k].empty());
        }
        // Pairs are padded with a pair of their own shape: a shape with none
        // (a ring thinner than two pixels) has every shape written one by one.
        const bool paired = std::all_of(pairs.begin(), pairs.end(), [](const auto& p) { return !p.empty(); });
        for (int k = 0; k < kShapes; ++k) {
            if (!paired) {
                for (const qsizetype q : pairs[k]) singles[k].insert(singles[k].end(), {q, q + 1});
                pairs[k].clear();
            }
            pair_count_ = std::max(pair_count_, int(pairs[k].size()));
            single_count_ = std::max(single_count_, int(singles[k].size()));
        }
        for (int k = 0; k < kShapes; ++k) {
            const qsizetype lit = pairs[k].empty() ? singles[k].front() : pairs[k].front();
            if (!pairs[k].empty()) pairs[k].resize(size_t(pair_count_), pairs[k].back());
            singles[k].resize(size_t(single_count_), singles[k].empty() ? lit : singles[k].back());
            pairs_.insert(pairs_.end(), pairs[k].begin(), pairs[k].end());
            singles_.insert(singles_.end(), singles[k].begin(), singles[k].end());
        }
    }
    int pair_count() const { return pair_count_; }
    int single_count() const { return single_count_; }
    Shape shape(int phase_x, int phase_y) const {
        const size_t k = size_t(phase_y * DotStamps::kPhases + phase_x);
        return {pairs_.data() + k * size_t(pair_count_), singles_.data() + k * size_t(single_count_)};
    }

private:
    int pair_count_ = 0, single_count_ = 0;
    std::vector<qsizetype> pairs_, singles_;  // shape after shape
};

// A dot wholly on the image, from the pixel holding its centre. The counts
// come as values: held where a pixel written could be them, to the compiler,
// they would be read again at every store.
inline void write_stamp(QRgb* centre, StampOffsets::Shape shape, int pairs, int singles, QRgb rgb) {
    const quint64 two = quint64(rgb) << 32 | rgb;
    for (int k = 0; k < pairs; ++k) std::memcpy(centre + shape.pairs[k], &two, sizeof two);
    for (int k = 0; k < singles; ++k) centre[shape.singles[k]] = rgb;
}

}  // namespace tavolan
