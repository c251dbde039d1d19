/*
 * Turns the special points found on a curve into Japanese text for single stops, summaries, empty
 * search results and table rows. A caller steps through the points with next_stop, which filters
 * by in_group, and gives the index it returns to stop_text. Both stop_text and point_row take
 * their wording of the kinds from kinds_phrase. Rounded coordinates go through point_number, which
 * fits the digits to the pixel size of the given PlotMapping and to how exactly x is known.
 * Nothing is kept between calls: each result follows from the arguments alone.
 */
#include "graph/core/point_phrases.h"

#include "graph/core/ordinal.h"
#include "toolkit/core/number_text.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tavolan {

namespace {

// The short names of the kinds, in the order a stop names them.
// clang-format off
const std::array<const char*, kPointKindCount> kKindNames = {
    "x 軸との交点", "x 軸に接する点", "y 軸との交点", "極大", "極小", "傾き 0 の点", "変曲点",
    "漸近線", "不連続点", "定義域の端", "一定の区間", "振動が速く数えきれない区間"};
// clang-format on

// The order the summary counts them in: the x axis first, the y-intercept last.
constexpr std::array<PointKind, kPointKindCount> kSummaryOrder = {
    PointKind::root,        PointKind::touch,      PointKind::maximum,     PointKind::minimum,
    PointKind::stationary,  PointKind::inflection, PointKind::pole,        PointKind::jump,
    PointKind::domain_edge, PointKind::flat,       PointKind::oscillation, PointKind::y_intercept};

// The enum value is the index into kKindNames, so a kind inserted in PointKind needs its name at
// the same place in the table.
QString name_of(PointKind k) {
    return QString::fromUtf8(kKindNames[size_t(k)]);
}

// A name returned for a group must not be empty, because after_particle reads its first character.
const char* group_name(PointGroup g) {
    switch (g) {
    case PointGroup::any: return "特徴点";
    case PointGroup::axis: return "x 軸との交点";
    case PointGroup::extremum: return "極大・極小";
    case PointGroup::inflection: return "変曲点";
    case PointGroup::intercept: return "y 軸との交点";
    case PointGroup::breaks: return "不連続点・漸近線・定義域の端";
    }
    return "";
}

// Function units per pixel column, the reciprocal of x_scale: zoom 0.1 on a width of 800 gives 2 /
// 80 = 0.025.
double x_step(const PlotMapping& m) {
    return 2 / (m.zoom * m.w);
}
// Kept positive although y_scale is negative, since point_number ignores a step that is not above
// 0.
double y_step(const PlotMapping& m) {
    return 2 / (m.zoom * m.h);
}

// Any sign that is not positive reads as negative infinity, so callers test for 0 first.
QString infinity_side(int sign) {
    return sign > 0 ? QStringLiteral("正の無限大") : QStringLiteral("負の無限大");
}

// Multiplicity 2 has a word of its own, 3 gives " (3 重解)", and 1 or less adds nothing.
QString multiplicity_note(int m) {
    if (m == 2) return QStringLiteral(" (重解)");
    if (m >= 3) return QStringLiteral(" (%1 重解)").arg(m);
    return {};
}

// A value in the house form, or its words when it is none.
QString value_or_words(const QString& name, double v, const QString& number) {
    // For NaN and the infinities the words replace the number, and the text passed in number goes
    // unused.
    if (std::isnan(v)) return name + QStringLiteral(" は定義されていません");
    if (std::isinf(v))
        return name + (v > 0 ? QStringLiteral(" は正の無限大") : QStringLiteral(" は負の無限大"));
    return name + QStringLiteral(" = ") + number;
}

// The side of the picture a value's dot is off: -1 above, 1 below, 0 on it.
int side_off(double y, const PlotMapping& m, bool rounded) {
    // A value that is not finite has no row, and value_or_words already says what it is.
    if (!std::isfinite(y)) return 0;
    const double p = m.py(y);
    // Adds the same second half pixel as rounded_joined_dot, so the row tested is the one where
    // that rule puts the dot.
    const double c = std::floor(rounded ? p + 0.5 : p);
    // One row beyond each edge still counts as on the picture, as the ring of a dot centred there
    // reaches the edge row. With h = 600, rows -1 and 600 give 0, row -2 gives -1 and row 601
    // gives 1.
    if (c < -1) return -1;
    if (c > m.h) return 1;
    return 0;
}

bool carries_coordinates(const CurvePoint& p) {
    // These kinds say their x in their own words.
    constexpr std::uint32_t self_placed =
        kind_bit(PointKind::pole) | kind_bit(PointKind::flat) | kind_bit(PointKind::oscillation);
    // One other kind is enough: a pole that is also a domain edge still gets its x and y spelled
    // out.
    return (p.kinds & ~self_placed) != 0;
}

// A root's value is 0: the stop is where the curve meets the axis, whatever
// the last bits of the function at its rounded x.
double shown_y(const CurvePoint& p) {
    return p.has(PointKind::root) || p.has(PointKind::touch) ? 0.0 : p.y;
}

// Adding no rounding of its own, it leaves the cell empty for NaN or infinity and shows -0 as 0.
QString full_number(double v) {
    return std::isfinite(v) ? format_qnumber(v == 0 ? 0.0 : v) : QString();
}

}  // namespace

// Stationary points, flat stretches and oscillations belong to no group but any, so a narrower
// search passes over them.
bool in_group(const CurvePoint& p, PointGroup g) {
    switch (g) {
    case PointGroup::any: return p.kinds != 0;
    case PointGroup::axis: return p.has(PointKind::root) || p.has(PointKind::touch);
    case PointGroup::extremum: return p.has(PointKind::maximum) || p.has(PointKind::minimum);
    case PointGroup::inflection: return p.has(PointKind::inflection);
    case PointGroup::intercept: return p.has(PointKind::y_intercept);
    case PointGroup::breaks:
        return p.has(PointKind::pole) || p.has(PointKind::jump) || p.has(PointKind::domain_edge);
    }
    return false;
}

// Relies on the points being in ascending x, since the first match in the scan is taken as the
// nearest. The comparison is strict, so a search from a stop's own x moves on: with points at 1, 2
// and 5 and x = 2, forward gives index 2 and backward index 0. Returns -1 when nothing matches.
int next_stop(const CurvePoints& pts, PointGroup g, double x, bool forward) {
    const int n = int(pts.points.size());
    if (forward) {
        for (int k = 0; k < n; ++k)
            if (pts.points[size_t(k)].x > x && in_group(pts.points[size_t(k)], g)) return k;
    } else {
        for (int k = n - 1; k >= 0; --k)
            if (pts.points[size_t(k)].x < x && in_group(pts.points[size_t(k)], g)) return k;
    }
    return -1;
}

// Starts from 6 significant digits, raises that until the last digit is no coarser than a pixel,
// then cuts it to what the uncertainty supports. For 12.3456789 with a pixel step of 0.00001, 2
// digits before the point and 5 after give 7, so 12.34568; an uncertainty of 0.004 cuts that to 4,
// so 12.35.
QString point_number(double v, double pixel_step, double uncertainty) {
    if (!std::isfinite(v)) return format_qnumber(v);
    // Zero has no finite logarithm to count digits from; -0 is caught here too and loses its sign.
    if (v == 0) return QStringLiteral("0");
    const int magnitude = int(std::floor(std::log10(std::fabs(v)))) + 1;
    int digits = 6;
    // The 1e-9 keeps a step that is a power of ten from gaining a digit when its logarithm comes
    // out a hair above a whole number. A step of 0 leaves the 6 digits as they are.
    if (pixel_step > 0 && std::isfinite(pixel_step))
        digits = std::max(digits, magnitude + int(std::ceil(-std::log10(pixel_step) - 1e-9)));
    // Comes after the pixel rule so that the uncertainty has the last word; even one larger than
    // the value leaves 1 digit.
    if (uncertainty > 0 && std::isfinite(uncertainty))
        digits = std::min(digits, std::max(1, int(std::floor(std::log10(std::fabs(v) / uncertainty))) + 1));
    digits = std::clamp(digits, 1, 15);
    const double r = round_significant(v, digits);
    return format_qnumber(r == 0 ? 0.0 : r);
}

// Joins one part for each kind the point has, in a fixed order. That order matters, because some
// notes are attached to the part added last.
QString kinds_phrase(const CurvePoint& p, TraceCurve curve, const PlotMapping& m) {
    QStringList parts;
    // Half the width of the interval around x serves as its uncertainty: 1.42 within 1.41 to 1.43
    // supports 3 digits.
    const QString x_text = point_number(p.x, x_step(m), (p.x_hi - p.x_lo) / 2);
    if (p.has(PointKind::root)) {
        QString t = name_of(PointKind::root) + multiplicity_note(p.multiplicity);
        if (p.crossing)
            t += p.crossing > 0 ? QStringLiteral(" (上向きに交わる)") : QStringLiteral(" (下向きに交わる)");
        parts << t;
    }
    if (p.has(PointKind::touch)) parts << name_of(PointKind::touch) + multiplicity_note(p.multiplicity);
    // Must run before further kinds are added: here the last part can only be the root or the
    // touch, which is what the main curve's kinds explain.
    if (curve == TraceCurve::derivative && p.main_kinds && !parts.isEmpty()) {
        QStringList main;
        for (PointKind k :
             {PointKind::maximum, PointKind::minimum, PointKind::stationary, PointKind::inflection})
            if (p.main_kinds & kind_bit(k)) main << name_of(k);
        if (!main.isEmpty())
            parts.last() += QStringLiteral(" (主関数の") + main.join(QStringLiteral("・")) + ')';
    }
    if (p.has(PointKind::y_intercept)) parts << name_of(PointKind::y_intercept);
    if (p.has(PointKind::maximum)) parts << name_of(PointKind::maximum);
    if (p.has(PointKind::minimum)) parts << name_of(PointKind::minimum);
    // A point with both kinds gets one joint phrase instead of two parts.
    if (p.has(PointKind::stationary) && p.has(PointKind::inflection))
        parts << QStringLiteral("変曲点 (傾き 0)");
    else if (p.has(PointKind::stationary))
        parts << QStringLiteral("傾き 0 の点 (極値ではない)");
    else if (p.has(PointKind::inflection))
        parts << name_of(PointKind::inflection);
    if (p.has(PointKind::pole)) {
        QString t = QStringLiteral("漸近線 x = ") + x_text;
        QStringList sides;
        if (p.pole_left) sides << QStringLiteral("左で") + infinity_side(p.pole_left);
        if (p.pole_right) sides << QStringLiteral("右で") + infinity_side(p.pole_right);
        if (!sides.isEmpty()) t += QStringLiteral(" (") + sides.join(QStringLiteral("、")) + ')';
        parts << t;
    }
    if (p.has(PointKind::jump)) {
        QString t = name_of(PointKind::jump);
        // The one-sided values are given only as a pair; if either is not finite, the bare name
        // stands.
        if (std::isfinite(p.jump_left) && std::isfinite(p.jump_right))
            t += QStringLiteral(" (左から ") + point_number(p.jump_left, y_step(m)) +
                 QStringLiteral("、右から ") + point_number(p.jump_right, y_step(m)) + ')';
        parts << t;
    }
    if (p.has(PointKind::domain_edge)) {
        QString t = name_of(PointKind::domain_edge);
        if (p.undefined_side)
            t += p.undefined_side < 0 ? QStringLiteral(" (左は定義されない)")
                                      : QStringLiteral(" (右は定義されない)");
        parts << t;
    }
    if (p.guard_zero) parts.last() += QStringLiteral(" (x = ") + x_text + QStringLiteral(" では 0 と定める)");
    if (p.has(PointKind::flat))
        parts << QStringLiteral("一定の区間 x = ") + x_text + QStringLiteral(" から ") +
                     point_number(p.x_end, x_step(m)) + QStringLiteral(", y = ") +
                     point_number(p.y, y_step(m));
    if (p.has(PointKind::oscillation))
        parts << QStringLiteral("振動が速く数えきれない区間 x = ") + x_text + QStringLiteral(" から ") +
                     point_number(p.x_end, x_step(m)) + QStringLiteral(" (約 %1 点)").arg(p.count);
    return parts.join(QStringLiteral("、"));
}

// k must be a valid index, so a -1 from next_stop has to be handled before the call. It counts
// from 0, the text from 1.
QString stop_text(const CurvePoints& pts, int k, TraceCurve curve, const PlotMapping& m, double lo, double hi,
                  bool rounded_dots) {
    const CurvePoint& p = pts.points[size_t(k)];
    QString t = curve == TraceCurve::derivative ? QStringLiteral("導関数、") : QString();
    t += kinds_phrase(p, curve, m);
    if (carries_coordinates(p)) {
        const QString name = curve == TraceCurve::derivative ? QStringLiteral("y'") : QStringLiteral("y");
        t += QStringLiteral("、x = ") + point_number(p.x, x_step(m), (p.x_hi - p.x_lo) / 2) +
             QStringLiteral(", ") + value_or_words(name, shown_y(p), point_number(shown_y(p), y_step(m)));
        // A slope has no pixel size to match, so the step of 0 keeps it to at most 6 digits.
        if (std::isfinite(p.slope)) t += QStringLiteral(", 傾き ") + point_number(p.slope, 0);
        if (const int side = side_off(p.y, m, rounded_dots))
            t += side < 0 ? QStringLiteral("、画面より上") : QStringLiteral("、画面より下");
    }
    // The left end is tested first, so when lo equals hi a point there is called the left end.
    if (p.x <= lo)
        t += QStringLiteral("、左端");
    else if (p.x >= hi)
        t += QStringLiteral("、右端");
    t += QStringLiteral("、%1 点中 %2 点目").arg(pts.points.size()).arg(k + 1);
    return t;
}

// Names only the lowest set bit, so the order of PointKind decides: bits 0 and 6 together give "x
// 軸との交点", not "変曲点".
QString passing_name(const CurvePoint& p) {
    for (int k = 0; k < kPointKindCount; ++k)
        if (p.kinds & (std::uint32_t{1} << k)) return name_of(PointKind(k));
    return {};
}

QString points_summary(const CurvePoints& pts, TraceCurve curve) {
    const QString lead = curve == TraceCurve::derivative ? QStringLiteral("導関数、") : QString();
    if (pts.whole == CurvePoints::Whole::zero)
        return lead + QStringLiteral("y = 0 (すべての x で x 軸と重なります)");
    if (pts.whole == CurvePoints::Whole::constant)
        return lead + QStringLiteral("y = ") + format_qnumber(pts.constant_value) +
               QStringLiteral(" (一定の値で、x 軸との交点も極値もありません)");
    QString t = lead;
    if (pts.points.empty()) {
        t += QStringLiteral("この範囲に特徴点はありません");
    } else {
        QStringList counts;
        for (PointKind k : kSummaryOrder) {
            // A point is counted under each of its kinds, so the counts can add up to more than
            // the total: a single root that is also an inflection reads as 1 point, with 1 of
            // each.
            const auto n = std::count_if(pts.points.begin(), pts.points.end(),
                                         [k](const CurvePoint& p) { return p.has(k); });
            if (n) counts << name_of(k) + QStringLiteral(" %1").arg(n);
        }
        t += QStringLiteral("特徴点 %1 個: ").arg(pts.points.size()) + counts.join(QStringLiteral("、"));
        if (pts.truncated) t += QStringLiteral(" (多すぎるため %1 個まで)").arg(pts.points.size());
    }
    // Added even when the range itself holds no points; 1 root to the left and 2 to the right read
    // as 3 (左 1、右 2).
    if (const int outside = pts.roots_left + pts.roots_right)
        t += QStringLiteral("、表示範囲の外に x 軸との交点 %1 個 (左 %2、右 %3)")
                 .arg(outside)
                 .arg(pts.roots_left)
                 .arg(pts.roots_right);
    return t;
}

// "… に x 軸との交点 …": a name that starts with a Latin letter stands apart.
QString after_particle(PointGroup g) {
    const QString name = QString::fromUtf8(group_name(g));
    return name.front().unicode() < 0x80 ? QLatin1Char(' ') + name : name;
}

QString no_point_text(const CurvePoints& pts, PointGroup g, bool breaks_possible) {
    // For a zero or constant curve the summary explains why there is nothing to find, whichever
    // group was asked for.
    if (pts.whole != CurvePoints::Whole::ordinary) return points_summary(pts, TraceCurve::main);
    // Leaves out the words about the range, as another range would not bring such a point either.
    if (g == PointGroup::breaks && !breaks_possible) return QStringLiteral("その種類の点はありません");
    return QStringLiteral("この範囲に") + after_particle(g) + QStringLiteral("はありません");
}

QString no_further_text(PointGroup g, bool forward) {
    return (forward ? QStringLiteral("これより右に") : QStringLiteral("これより左に")) + after_particle(g) +
           QStringLiteral("はありません");
}

// The column order must match the cells that point_row returns.
QStringList point_list_headers() {
    return {QStringLiteral("種類"), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("傾き")};
}

QStringList point_row(const CurvePoint& p, TraceCurve curve, const PlotMapping& m, bool full_digits) {
    const QString kinds = kinds_phrase(p, curve, m);
    const double py = shown_y(p);
    // With full digits, values that are not finite become empty cells instead of words, while the
    // kinds text keeps its rounded numbers.
    if (full_digits) return {kinds, full_number(p.x), full_number(py), full_number(p.slope)};
    const QString y = std::isnan(py) ? QStringLiteral("定義されない")
                      : std::isinf(py)
                          ? (py > 0 ? QStringLiteral("正の無限大") : QStringLiteral("負の無限大"))
                          : point_number(py, y_step(m));
    return {kinds, point_number(p.x, x_step(m), (p.x_hi - p.x_lo) / 2), y,
            std::isfinite(p.slope) ? point_number(p.slope, 0) : QString()};
}

}  // namespace tavolan
