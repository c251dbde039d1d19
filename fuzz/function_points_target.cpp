// nestplot's points of interest for a composed function decoded from the fuzz
// bytes, in a view of any zoom and centre: the scan must end without undefined
// behaviour and give at most a picture's stops, each of some kind, at finite
// x sorted and inside the closed view; runs end inside it; the derivative
// curve's points keep the same order; and a second scan gives the same bits.
#include "fuzz/composed_bytes.h"
#include "fuzz/fuzz_check.h"
#include "nestplot/core/function_points.h"
#include "nestplot/core/pass_function.h"

#include <cmath>
#include <cstring>

namespace tavolan::fuzz {

namespace {

// Mostly a zoom bar's power of 2 and a centre a click could reach; now and
// then any double for either.
Viewport decode_view(Bytes& in) {
    Viewport v;
    const std::uint8_t z = in.byte(), c = in.byte();
    v.zoom = z < 240 ? std::ldexp(1.0, int(z % 101) - 40) : in.number();
    v.centre_x = c < 200 ? (int(c) - 100) / 16.0 : in.number();
    return v;
}

void check_points(const CurvePoints& c, const Viewport& v, const char* curve) {
    const double lo = v.centre_x - 1 / v.zoom, hi = v.centre_x + 1 / v.zoom;
    FUZZ_CHECK(c.points.size() <= std::size_t(kMaxStops), curve << ": " << c.points.size() << " stops");
    for (std::size_t k = 0; k < c.points.size(); ++k) {
        const CurvePoint& p = c.points[k];
        FUZZ_CHECK(std::isfinite(p.x) && p.x >= lo && p.x <= hi,
                   curve << ": x = " << p.x << " outside [" << lo << ", " << hi << "]");
        FUZZ_CHECK(k == 0 || c.points[k - 1].x < p.x, curve << ": x = " << p.x << " out of order");
        FUZZ_CHECK(p.kinds != 0, curve << ": a stop of no kind at " << p.x);
        if (p.has(PointKind::flat) || p.has(PointKind::oscillation))
            FUZZ_CHECK(p.x_end >= p.x && p.x_end <= hi, curve << ": a run from " << p.x << " to " << p.x_end);
    }
    if (c.whole != CurvePoints::Whole::ordinary)
        FUZZ_CHECK(c.points.empty(), curve << ": stops on a constant");
}

bool same_bits(const CurvePoints& a, const CurvePoints& b) {
    if (a.points.size() != b.points.size() || a.whole != b.whole || a.truncated != b.truncated) return false;
    for (std::size_t k = 0; k < a.points.size(); ++k)
        if (std::memcmp(&a.points[k].x, &b.points[k].x, sizeof(double)) != 0 ||
            a.points[k].kinds != b.points[k].kinds)
            return false;
    return true;
}

}  // namespace

int function_points_target(const std::uint8_t* data, std::size_t size) {
    Bytes in(data, size);
    const nest::ComposedFunction model = decode(in);
    const Viewport v = decode_view(in);
    const nest::PassFunction f(model);
    const CurvePoints main = nest::function_points(f, v);
    check_points(main, v, "main curve");
    check_points(nest::derivative_points(main), v, "derivative");
    FUZZ_CHECK(same_bits(main, nest::function_points(f, v)), "a second scan differs");
    return 0;
}

}  // namespace tavolan::fuzz
