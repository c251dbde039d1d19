/*
 * Builds the increase-and-decrease table of a curve, a table of its values and the text of a
 * tangent line. change_table walks the sorted stops from the left edge to the right, adding
 * columns whose signs and arrows come from the caller's functions, sampled at the stop, at the
 * edge or in the middle of an interval. The small cell helpers turn a number into the shown text
 * and the spoken words, and tsv lays the finished columns out as rows. NaN is the common mark for
 * a missing value throughout.
 */
#include "graph/core/change_table.h"

#include "graph/core/point_phrases.h"
#include "toolkit/core/number_text.h"

#include <cmath>

namespace tavolan {

namespace {

// Kinds at which y' is written as an exact 0.
constexpr std::uint32_t kCritical =
    kind_bit(PointKind::maximum) | kind_bit(PointKind::minimum) | kind_bit(PointKind::stationary);
constexpr std::uint32_t kBreaks =
    kind_bit(PointKind::pole) | kind_bit(PointKind::domain_edge) | kind_bit(PointKind::jump);

const QString kUndefined = QStringLiteral("定義されない");

// NaN is tested first: it fails both comparisons and would otherwise end as "0". Negative zero
// does end there.
ChangeCell sign_cell(double v) {
    if (std::isnan(v)) return {QString(), kUndefined};
    if (v > 0) return {QStringLiteral("+"), QStringLiteral("プラス")};
    if (v < 0) return {QStringLiteral("−"), QStringLiteral("マイナス")};
    return {QStringLiteral("0"), {}};
}

ChangeCell arrow_cell(double dy) {
    if (std::isnan(dy)) return {QString(), kUndefined};
    if (dy > 0) return {QStringLiteral("↗"), QStringLiteral("増加")};
    if (dy < 0) return {QStringLiteral("↘"), QStringLiteral("減少")};
    return {QStringLiteral("→"), QStringLiteral("一定")};
}

ChangeCell curvature_cell(double d2y) {
    if (std::isnan(d2y)) return {QString(), kUndefined};
    if (d2y > 0) return {QStringLiteral("∪"), QStringLiteral("下に凸")};
    if (d2y < 0) return {QStringLiteral("∩"), QStringLiteral("上に凸")};
    return {QStringLiteral("0"), {}};
}

// A missing function gives NaN, which the cells show as undefined, so callers need no null test of
// their own.
double at(const std::function<double(double)>& f, double x) {
    return f ? f(x) : NAN;
}

// The step passed on shrinks as the zoom or the height grows: zoom 1 and h 500 give 2 / 500 =
// 0.004.
QString value_text(double v, const PlotMapping& m) {
    if (std::isnan(v)) return kUndefined;
    if (std::isinf(v)) return v > 0 ? QStringLiteral("正の無限大") : QStringLiteral("負の無限大");
    return point_number(v, 2 / (m.zoom * m.h));
}

QString x_text(double x, double uncertainty, const PlotMapping& m) {
    return point_number(x, 2 / (m.zoom * m.w), uncertainty);
}

// The header and the cells of a listed point.
void fill_point(ChangeColumn& c, const CurvePoint& p, const CurveArithmetic& f, const PlotMapping& m,
                bool second) {
    const double d2 = at(f.d2y, p.x);
    c.stop = -1;
    c.x = p.x;
    c.x_cell = {x_text(p.x, (p.x_hi - p.x_lo) / 2, m), {}};
    // A pole comes first and returns early, since no value, slope or curvature can be given there
    // whatever other kinds the stop carries.
    if (p.has(PointKind::pole)) {
        c.header = QStringLiteral("漸近線");
        c.dy = {QString(), kUndefined};
        c.y = {kUndefined, {}};
        c.d2y = {QString(), kUndefined};
        return;
    }
    const QString y = value_text(p.y, m);
    if (p.has(PointKind::maximum)) {
        c.header = QStringLiteral("極大");
        c.y = {QStringLiteral("極大 ") + y, {}};
    } else if (p.has(PointKind::minimum)) {
        c.header = QStringLiteral("極小");
        c.y = {QStringLiteral("極小 ") + y, {}};
    } else {
        // A stop of several kinds takes the first name that fits: x^3 at 0, both stationary and an
        // inflection, is headed 傾き 0 and still gets its inflection note in the y'' row. The last
        // name relies on the caller passing only listed kinds.
        c.header = p.has(PointKind::stationary)   ? QStringLiteral("傾き 0")
                   : p.has(PointKind::inflection) ? QStringLiteral("変曲点")
                   : p.has(PointKind::jump)       ? QStringLiteral("不連続点")
                                                  : QStringLiteral("定義域の端");
        c.y = {y, {}};
    }
    // p.x is a rounded position, so y' computed there could come out slightly off zero and show a
    // sign. The kind decides instead, and likewise for y'' at an inflection.
    c.dy = (p.kinds & kCritical) ? ChangeCell{QStringLiteral("0"), {}} : sign_cell(at(f.dy, p.x));
    if (second) {
        c.d2y = p.has(PointKind::inflection) ? ChangeCell{QStringLiteral("0 (変曲点)"), {}} : sign_cell(d2);
    }
}

}  // namespace

QStringList ChangeTable::row_headers() const {
    QStringList h{QStringLiteral("x"), QStringLiteral("y'"), QStringLiteral("y")};
    if (second) h << QStringLiteral("y''");
    return h;
}

QString ChangeTable::tsv() const {
    if (!message.isEmpty()) return message + QLatin1Char('\n');
    QString t;
    // The empty first cell keeps the headers above their columns, because each later line starts
    // with its row's name.
    QStringList head{QString()};
    for (const ChangeColumn& c : columns) head << c.header;
    t += head.join(QLatin1Char('\t')) + QLatin1Char('\n');
    const QStringList rows = row_headers();
    for (int r = 0; r < rows.size(); ++r) {
        QStringList line{rows[r]};
        for (const ChangeColumn& c : columns) {
            // This order must match row_headers; without the y'' row, r stops at 2.
            const ChangeCell& cell = r == 0 ? c.x_cell : r == 1 ? c.dy : r == 2 ? c.y : c.d2y;
            line << cell.text;
        }
        t += line.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return t;
}

ChangeTable change_table(const CurvePoints& pts, double lo, double hi, const CurveArithmetic& f,
                         const PlotMapping& m, bool with_second) {
    ChangeTable t;
    // Asking for y'' is not enough: without a function for it the row and the inflection stops are
    // both left out.
    t.second = with_second && f.d2y != nullptr;
    if (pts.whole != CurvePoints::Whole::ordinary) {
        const double c = pts.whole == CurvePoints::Whole::zero ? 0.0 : pts.constant_value;
        t.message = QStringLiteral("y = ") + format_qnumber(c) +
                    QStringLiteral(" は定数なので、増加も減少もしません (y' = 0)");
        return t;
    }
    // Stops carrying none of these kinds, such as a plain root or the y-intercept, get no column.
    std::uint32_t listed = kCritical | kBreaks;
    if (t.second) listed |= kind_bit(PointKind::inflection);

    auto edge = [&](double x, bool left) {
        ChangeColumn c;
        c.header = left ? QStringLiteral("左端") : QStringLiteral("右端");
        c.x = x;
        c.x_cell = {x_text(x, 0, m), {}};
        c.dy = sign_cell(at(f.dy, x));
        c.y = {value_text(at(f.y, x), m), {}};
        if (t.second) c.d2y = sign_cell(at(f.d2y, x));
        return c;
    };
    auto interval = [&](double a, double b) {
        ChangeColumn c;
        c.header = QStringLiteral("区間");
        c.interval = true;
        // One sample stands for the whole interval, which works because turns and breaks are
        // columns of their own. Between 1 and 4 it is taken at 2.5.
        c.x = a + (b - a) / 2;
        c.x_cell = {QStringLiteral("…"),
                    QStringLiteral("%1 から %2 まで").arg(x_text(a, 0, m), x_text(b, 0, m))};
        const double dy = at(f.dy, c.x);
        c.dy = sign_cell(dy);
        c.y = arrow_cell(dy);
        if (t.second) c.d2y = curvature_cell(at(f.d2y, c.x));
        return c;
    };

    // Must go in before the loop: a stop on the left edge rewrites the front column.
    t.columns.push_back(edge(lo, true));
    double last = lo;
    for (int k = 0; k < int(pts.points.size()); ++k) {
        const CurvePoint& p = pts.points[size_t(k)];
        // Written so that a NaN x is skipped too.
        if (!(p.kinds & listed) || !(p.x >= lo && p.x <= hi)) continue;
        if (p.x <= lo || p.x >= hi) {
            // On an edge: the edge's column is that point's, under the edge's name.
            ChangeColumn& c = p.x <= lo ? t.columns.front() : t.columns.emplace_back(edge(hi, false));
            // fill_point overwrites the header and resets stop, so the name is saved before and
            // stop set after. A maximum on the left edge reads 左端 (極大).
            const QString name = c.header;
            fill_point(c, p, f, m, t.second);
            c.header = name + QStringLiteral(" (") + c.header + ')';
            c.stop = k;
            if (p.x >= hi) last = hi;
            continue;
        }
        t.columns.push_back(interval(last, p.x));
        ChangeColumn c;
        fill_point(c, p, f, m, t.second);
        c.stop = k;
        t.columns.push_back(c);
        last = p.x;
    }
    if (last < hi) {
        t.columns.push_back(interval(last, hi));
        t.columns.push_back(edge(hi, false));
    }
    return t;
}

ValueRows value_rows(double start, double step, double count, const CurveArithmetic& f) {
    ValueRows out;
    if (!std::isfinite(start) || !std::isfinite(step)) {
        out.error = QStringLiteral("始めの x と刻みは数で入力してください。");
        return out;
    }
    if (step == 0) {
        out.error = QStringLiteral("刻みは 0 以外の数にしてください。");
        return out;
    }
    // The negated range also turns away NaN, and it bounds count before the cast to int below.
    if (!(count >= 1 && count <= kMaxValueRows) || count != std::floor(count)) {
        out.error = QStringLiteral("個数は 1 から %1 までの整数です。").arg(kMaxValueRows);
        return out;
    }
    for (int k = 0; k < int(count); ++k) {
        // Multiplied afresh for each row, so rounding errors don't add up down the table.
        const double x = start + k * step;
        if (!std::isfinite(x)) {
            // No partial table is returned: start 1e308 with step 1e308 overflows at k = 1, and
            // the first row is dropped as well.
            out.rows.clear();
            out.error = QStringLiteral("x が大きすぎます。");
            return out;
        }
        // Negative zero compares equal to 0 and is replaced, so no "-0" is shown.
        auto number = [](double v) { return std::isnan(v) ? kUndefined : format_qnumber(v == 0 ? 0.0 : v); };
        out.rows.push_back({number(x), number(at(f.y, x)), number(at(f.dy, x))});
    }
    return out;
}

QString tangent_equation(double x0, double y0, double s) {
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(s))
        return QStringLiteral("接線はありません");
    // Through (1, 0.5) with slope 0.75, b is 0.5 - 0.75 = -0.25, giving "0.75x - 0.25"; the sign
    // goes into the operator and the size is printed by fabs.
    const double b = y0 - s * x0;
    QString t = QStringLiteral("接線 y = ");
    if (s != 0) {
        // Slopes 1 and -1 are written as a bare x and -x.
        t += s == 1 ? QString() : s == -1 ? QStringLiteral("-") : point_number(s, 0);
        t += QLatin1Char('x');
        if (b != 0 && std::isfinite(b))
            t += (b > 0 ? QStringLiteral(" + ") : QStringLiteral(" - ")) + point_number(std::fabs(b), 0);
    } else {
        t += point_number(b, 0);
    }
    return t;
}

}  // namespace tavolan
