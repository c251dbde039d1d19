// nestplot's points of interest: the scan of the pass function, through real
// slots, and the derivative curve's points drawn from it.
#include "nestplot/core/catalogue.h"
#include "nestplot/core/function_points.h"
#include "nestplot/core/pass_function.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <vector>

using namespace tavolan;
using namespace tavolan::nest;

Q_DECLARE_METATYPE(tavolan::nest::ComposedFunction)

namespace {

// y = (outer1(inner1 x) op1 outer2(inner2 x)) + 0: pairs 3 and 4 give 0.
struct Pair {
    int inner;
    const char* inner_n;
    int outer;
    const char* outer_n;
};
constexpr Pair kZero = {kIdentity, "1", kConstant, "0"};

ComposedFunction compose(Pair p1, int op1 = kPlus, Pair p2 = kZero) {
    ComposedFunction f;
    const Pair pairs[4] = {p1, p2, kZero, kZero};
    for (int j = 0; j < 4; ++j) {
        f.slot[size_t(2 * j + 1)] = {pairs[j].inner, pairs[j].inner_n};
        f.slot[size_t(2 * j + 2)] = {pairs[j].outer, pairs[j].outer_n};
    }
    f.op1 = op1;
    f.op2 = kPlus;
    f.op4 = kPlus;
    return f;
}
// outer(x), the one-slot functions.
ComposedFunction of_x(int outer, const char* n = "1") {
    return compose({kIdentity, "1", outer, n});
}

Viewport view(double zoom, double centre = 0) {
    Viewport v;
    v.zoom = zoom;
    v.centre_x = centre;
    return v;
}

const char* kind_name(int k) {
    static const char* names[kPointKindCount] = {"root", "touch", "y0",   "max",  "min",  "stationary",
                                                 "infl", "pole",  "jump", "edge", "flat", "oscillation"};
    return names[k];
}

QString sign_text(int s) {
    return s > 0 ? QStringLiteral("+") : s < 0 ? QStringLiteral("-") : QStringLiteral("?");
}

// One line a stop: its kinds, x to 7 digits, and what the kinds carry.
QString describe(const CurvePoint& p) {
    QStringList kinds;
    for (int k = 0; k < kPointKindCount; ++k)
        if (p.kinds & kind_bit(PointKind(k))) kinds << QString::fromLatin1(kind_name(k));
    QString s = kinds.join(u'+') + u' ' + QString::number(p.x, 'g', 7);
    if (p.has(PointKind::root) && p.crossing)
        s += p.crossing > 0 ? QStringLiteral(" up") : QStringLiteral(" down");
    if (p.has(PointKind::pole)) s += u' ' + sign_text(p.pole_left) + sign_text(p.pole_right);
    if (p.has(PointKind::jump))
        s += QStringLiteral(" %1|%2").arg(QString::number(p.jump_left, 'g', 7),
                                          QString::number(p.jump_right, 'g', 7));
    if (p.has(PointKind::domain_edge))
        s += p.undefined_side < 0 ? QStringLiteral(" undefined left") : QStringLiteral(" undefined right");
    if (p.has(PointKind::flat))
        s += QStringLiteral(" to %1 y=%2").arg(QString::number(p.x_end, 'g', 7)).arg(p.y);
    if (p.has(PointKind::oscillation))
        s += QStringLiteral(" to %1 (%2)").arg(QString::number(p.x_end, 'g', 7)).arg(p.count);
    if (p.guard_zero) s += QStringLiteral(" guard");
    return s;
}
QStringList describe(const CurvePoints& c) {
    QStringList out;
    for (const CurvePoint& p : c.points) out << describe(p);
    return out;
}

// What every result must keep, whatever the function: stops sorted by x,
// finite and inside the closed view, at most a picture's worth.
QString broken(const CurvePoints& c, const Viewport& v) {
    const double lo = v.centre_x - 1 / v.zoom, hi = v.centre_x + 1 / v.zoom;
    if (c.points.size() > size_t(kMaxStops)) return QStringLiteral("%1 stops").arg(c.points.size());
    for (size_t k = 0; k < c.points.size(); ++k) {
        const CurvePoint& p = c.points[k];
        if (!std::isfinite(p.x) || !(p.x >= lo && p.x <= hi))
            return QStringLiteral("x = %1 outside the view").arg(p.x);
        if (k > 0 && !(c.points[k - 1].x < p.x)) return QStringLiteral("x = %1 out of order").arg(p.x);
        if (p.kinds == 0) return QStringLiteral("a stop of no kind at %1").arg(p.x);
        if ((p.has(PointKind::flat) || p.has(PointKind::oscillation)) && !(p.x_end >= p.x && p.x_end <= hi))
            return QStringLiteral("a run from %1 to %2").arg(p.x).arg(p.x_end);
    }
    return {};
}

// y = 1 / x built from two slots, "=n" 1 over "=x": the operator's division
// by exactly 0 gives 0 at x = 0.
ComposedFunction one_over_x() {
    return compose({kIdentity, "1", kConstant, "1"}, kOver, {kIdentity, "1", kIdentity, "1"});
}
// x / |x|, the other operator guard.
ComposedFunction sign_of_x() {
    return compose({kIdentity, "1", kIdentity, "1"}, kOver, {kIdentity, "1", kAbsPower, "1"});
}

}  // namespace

class FunctionPointsTest : public QObject {
    Q_OBJECT
private slots:
    void mainCurve_data();
    void mainCurve();
    void snappedToShortDecimals();
    void guardZeroIsNeverARoot_data();
    void guardZeroIsNeverARoot();
    void wholeView_data();
    void wholeView();
    void unresolvedOscillation();
    void atMostAPictureOfStops();
    void derivativeCurve();
    void anyFunctionAnyView();
};

// The stops of real slot functions in the views of the picture, each a line:
// kinds, x to 7 digits, crossing (up/down), pole sides, jump limits, the
// undefined side, a run's end and value, and "guard" where the catalogue
// gives 0 in place of a value.
void FunctionPointsTest::mainCurve_data() {
    QTest::addColumn<ComposedFunction>("f");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QStringList>("stops");
    const double four = 0.25, eight = 0.125;  // the views [-4, 4] and [-8, 8]

    // std::tan's roots and asymptotes are those of the true pi; the
    // catalogue's 3.141592 only guards 1.570796 itself, which no step meets.
    QTest::newRow("tan x") << of_x(kTan) << four
                           << QStringList{"root -3.141593 up", "pole -1.570796 +-", "root+y0 0 up",
                                          "pole 1.570796 +-", "root 3.141593 up"};
    QTest::newRow("x^-1") << of_x(kPower, "-1") << four << QStringList{"pole 0 -+"};
    QTest::newRow("x^-2, a pole without a sign change")
        << of_x(kPower, "-2") << four << QStringList{"pole 0 ++"};
    QTest::newRow("x^0.5") << of_x(kPower, "0.5") << four << QStringList{"root+y0+edge 0 undefined left"};
    // The accumulated grid passes 0 at -3.1e-13: the left run ends there.
    QTest::newRow("x/|x|") << sign_of_x() << four
                           << QStringList{"flat -4 to -3.10004e-13 y=-1", "jump 0 -1|1 guard",
                                          "flat 0.0008 to 4 y=1"};
    QTest::newRow("x^2") << of_x(kPower, "2") << four << QStringList{"touch+y0+min 0"};
    QTest::newRow("|x|") << of_x(kAbsPower, "1") << four << QStringList{"touch+y0+min 0"};
    QTest::newRow("(x-0.3)^2") << compose({kSubtract, "0.3", kPower, "2"}) << four
                               << QStringList{"y0 0", "touch+min 0.3"};
    QTest::newRow("sin x") << of_x(kSin) << eight
                           << QStringList{"min -7.853982",       "root -6.283185 up",  "max -4.712389",
                                          "root -3.141593 down", "min -1.570796",      "root+y0 0 up",
                                          "max 1.570796",        "root 3.141593 down", "min 4.712389",
                                          "root 6.283185 up",    "max 7.853982"};
    QTest::newRow("1/sin x") << of_x(kCosec) << four
                             << QStringList{"pole -3.141593 +-", "max -1.570796", "pole 0 -+ guard",
                                            "min 1.570796", "pole 3.141593 +-"};
    // Only x = 0 is exactly 0 on its neighbouring doubles' side: the sides
    // of cotanh's pole are read where its e^x is no longer 1.
    QTest::newRow("cotanh x") << of_x(kCotanh) << four << QStringList{"pole 0 -+ guard"};
    QTest::newRow("log e |x|") << of_x(kNaturalLog) << four
                               << QStringList{"root -1 down", "pole 0 -- guard", "root 1 up"};
    // Saturated: the last bits flicker, but each side is one run.
    QTest::newRow("tanh x on [-40, 40]")
        << of_x(kTanh) << 0.025
        << QStringList{"flat -40 to -16.128 y=-1", "root+y0 0 up", "flat 16.112 to 40 y=1"};
    // Underflow to 0 and to the least subnormal are runs; the overflow is
    // where the arithmetic stops giving values.
    QTest::newRow("e^x on [-1000, 1000]")
        << of_x(kNaturalExp) << 0.001
        << QStringList{"flat -1000 to -745.2 y=0", "flat -745 to -744.2 y=4.94066e-324", "y0 0",
                       "edge 709.7827 undefined right"};
    // No sign change and no step on 0: the jump is found by halving toward
    // the larger difference; its limits are not the 2 given at 0 itself.
    ComposedFunction lifted = sign_of_x();
    lifted.slot[6] = {kConstant, "2"};
    QTest::newRow("x/|x| + 2 at zoom 0.3")
        << lifted << 0.3
        << QStringList{"flat -3.333333 to -2.340652e-13 y=1", "y0+jump 0 1|3",
                       "flat 0.0006666667 to 3.333333 y=3"};
    // Exactly 0 from -0.0014 to 0 (underflow), infinite from 0 to 0.0014
    // (overflow): a stretch of zeros is no guard, an infinity that goes on no pole.
    QTest::newRow("e^(1/x)") << compose({kPower, "-1", kNaturalExp, "1"}) << four
                             << QStringList{"root+edge -0.0008 undefined right",
                                            "edge 0.001408882 undefined left"};
    // Defined at whole x alone, which the grid meets only at its two ends.
    QTest::newRow("(-2)^x") << of_x(kExponential, "-2") << four
                            << QStringList{"edge -4 undefined right", "y0 0", "edge 4 undefined left"};
}

void FunctionPointsTest::mainCurve() {
    QFETCH(ComposedFunction, f);
    QFETCH(double, zoom);
    QFETCH(QStringList, stops);
    const CurvePoints c = function_points(PassFunction(f), view(zoom));
    QCOMPARE(int(c.whole), int(CurvePoints::Whole::ordinary));
    QCOMPARE(describe(c), stops);
    QVERIFY2(broken(c, view(zoom)).isEmpty(), qPrintable(broken(c, view(zoom))));
}

// Students hear x = 0.3, not 0.30000000000000004; the asymptote 1.570796327 and
// x^2's minimum at 0 itself with y = 0, not at -1.3e-26 beside a separate root.
void FunctionPointsTest::snappedToShortDecimals() {
    const auto at = [](const CurvePoints& c, PointKind k, int nth = 0) {
        for (const CurvePoint& p : c.points)
            if (p.has(k) && nth-- == 0) return p;
        return CurvePoint{};
    };
    const CurvePoints tan = function_points(PassFunction(of_x(kTan)), view(0.25));
    QCOMPARE(at(tan, PointKind::pole, 1).x, 1.570796327);
    QCOMPARE(at(tan, PointKind::root, 1).x, 0.0);
    QCOMPARE(at(tan, PointKind::root, 1).y, 0.0);
    // A root's slope is estimated on the function itself.
    QVERIFY(std::fabs(at(tan, PointKind::root, 1).slope - 1) < 1e-9);
    QVERIFY(std::fabs(at(tan, PointKind::root, 2).x - M_PI) < 4e-15);

    const CurvePoints square = function_points(PassFunction(of_x(kPower, "2")), view(0.25));
    QCOMPARE(at(square, PointKind::minimum).x, 0.0);
    QCOMPARE(at(square, PointKind::minimum).y, 0.0);
    const CurvePoints shifted =
        function_points(PassFunction(compose({kSubtract, "0.3", kPower, "2"})), view(0.25));
    QCOMPARE(at(shifted, PointKind::touch).x, 0.3);
    QCOMPARE(at(shifted, PointKind::touch).y, 0.0);

    // An extremum is known to about sqrt(u): x carries no more digits than that.
    const CurvePoint top = at(function_points(PassFunction(of_x(kSin)), view(0.125)), PointKind::maximum, 1);
    QCOMPARE(top.x, 1.5707963);
    QVERIFY(top.x_lo <= top.x && top.x <= top.x_hi && top.x_lo < M_PI_2 && M_PI_2 < top.x_hi);
}

// An exact 0 that the catalogue gives where the function has no value is a
// pole or a jump with the guard, never a root, whether the grid meets it or
// the bisection does (zoom 0.3 puts no grid step on 0).
void FunctionPointsTest::guardZeroIsNeverARoot_data() {
    QTest::addColumn<ComposedFunction>("f");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QString>("stop");
    for (const double zoom : {0.25, 0.3, 1.0}) {
        const QByteArray z = " at zoom " + QByteArray::number(zoom);
        QTest::newRow("=n / =x" + z) << one_over_x() << zoom << QStringLiteral("pole 0 -+ guard");
        QTest::newRow("x/|x|" + z) << sign_of_x() << zoom << QStringLiteral("jump 0 -1|1 guard");
        QTest::newRow("1/sin x" + z) << of_x(kCosec) << zoom << QStringLiteral("pole 0 -+ guard");
        QTest::newRow("cotan x" + z) << of_x(kCotan) << zoom << QStringLiteral("pole 0 -+ guard");
        QTest::newRow("log 10 (x)" + z) << of_x(kLog, "10") << zoom << QStringLiteral("pole 0 -- guard");
    }
    // x/x is 1 on both sides and 0 at 0 alone.
    QTest::newRow("x/x") << compose({kIdentity, "1", kIdentity, "1"}, kOver, {kIdentity, "1", kIdentity, "1"})
                         << 0.25 << QStringLiteral("jump 0 1|1 guard");
}

void FunctionPointsTest::guardZeroIsNeverARoot() {
    QFETCH(ComposedFunction, f);
    QFETCH(double, zoom);
    QFETCH(QString, stop);
    const CurvePoints c = function_points(PassFunction(f), view(zoom));
    const QStringList got = describe(c);
    QVERIFY2(got.contains(stop), qPrintable(got.join(QStringLiteral("; "))));
    for (const CurvePoint& p : c.points)
        if (p.x == 0)
            QVERIFY2(!p.has(PointKind::root) && !p.has(PointKind::y_intercept), qPrintable(describe(p)));
}

// One value in the whole view: no stops, and the summary's word for it.
void FunctionPointsTest::wholeView_data() {
    QTest::addColumn<ComposedFunction>("f");
    QTest::addColumn<int>("whole");
    QTest::addColumn<double>("value");
    ComposedFunction nothing;  // every list still filling: 0
    ComposedFunction panel =
        compose({kIdentity, "1", kConstant, "1"}, kPlus, {kIdentity, "1", kConstant, "0"});
    panel.slot[5] = {kConstant, "0.5"}, panel.slot[6] = {kConstant, "0.5"};
    panel.slot[7] = {kConstant, "0.5"}, panel.slot[8] = {kConstant, "0.5"};
    panel.op4 = kOver;  // the panel's start: (1 + 0) / (0.5 + 0.5)
    const int zero = int(CurvePoints::Whole::zero), constant = int(CurvePoints::Whole::constant);
    QTest::newRow("no kinds chosen") << nothing << zero << 0.0;
    QTest::newRow("=n 0") << of_x(kConstant, "0") << zero << 0.0;
    QTest::newRow("x/n with n = 0") << of_x(kDivide, "0") << zero << 0.0;
    QTest::newRow("the panel's start") << panel << constant << 1.0;
    QTest::newRow("=n 2.5") << of_x(kConstant, "2.5") << constant << 2.5;
    QTest::newRow("x + 1e308, x lost in it") << of_x(kAdd, "1e308") << constant << 1e308;
}

void FunctionPointsTest::wholeView() {
    QFETCH(ComposedFunction, f);
    QFETCH(int, whole);
    QFETCH(double, value);
    const int zero = int(CurvePoints::Whole::zero);
    const CurvePoints c = function_points(PassFunction(f), view(1));
    QCOMPARE(int(c.whole), whole);
    QCOMPARE(c.constant_value, value);
    QVERIFY(c.points.empty());
    QCOMPARE(int(derivative_points(c).whole), zero);
}

// sin(1/x) near 0 oscillates faster than any grid: one region, counted
// roughly, and outside it stops that are the function's own.
void FunctionPointsTest::unresolvedOscillation() {
    const CurvePoints c = function_points(PassFunction(compose({kPower, "-1", kSin, "1"})), view(1));
    QVERIFY2(broken(c, view(1)).isEmpty(), qPrintable(broken(c, view(1))));
    int regions = 0, roots = 0;
    for (const CurvePoint& p : c.points) {
        if (p.has(PointKind::oscillation)) {
            ++regions;
            QVERIFY(p.x < 0 && 0 < p.x_end && p.x_end < 0.05 && p.count >= 4);
            continue;
        }
        // Roots at 1/(k pi), extrema at 1/((k + 1/2) pi).
        const double k = 1 / (p.x * M_PI);
        const bool root = p.has(PointKind::root);
        QVERIFY2(root || p.has(PointKind::maximum) || p.has(PointKind::minimum), qPrintable(describe(p)));
        QVERIFY2(std::fabs(k - (std::round(root ? k : k - 0.5) + (root ? 0 : 0.5))) < 1e-6,
                 qPrintable(describe(p)));
        roots += root;
    }
    QCOMPARE(regions, 1);
    QVERIFY(roots >= 20);
}

// sin x on [-1000, 1000] has over 600 roots: the first 200 stops from the
// left, none skipped, and the result says it was cut.
void FunctionPointsTest::atMostAPictureOfStops() {
    const CurvePoints c = function_points(PassFunction(of_x(kSin)), view(0.001));
    QVERIFY(c.truncated);
    QCOMPARE(int(c.points.size()), kMaxStops);
    QVERIFY(c.points.front().x < -998);
    for (size_t k = 1; k < c.points.size(); ++k)
        QVERIFY2(c.points[k].x - c.points[k - 1].x < M_PI_2 + 1e-6, qPrintable(describe(c.points[k])));
    QVERIFY2(broken(c, view(0.001)).isEmpty(), qPrintable(broken(c, view(0.001))));
    QVERIFY(!function_points(PassFunction(of_x(kSin)), view(0.125)).truncated);
}

// y' = 0 where the main curve turns, with its kind; the poles with the
// derivative's own sides, and the jumps; roots and runs have no place there.
void FunctionPointsTest::derivativeCurve() {
    const CurvePoints sine = derivative_points(function_points(PassFunction(of_x(kSin)), view(0.125)));
    QStringList got;
    for (const CurvePoint& p : sine.points) {
        QCOMPARE(p.y, 0.0);
        got << describe(p) + (p.main_kinds == kind_bit(PointKind::maximum)   ? QStringLiteral(" of max")
                              : p.main_kinds == kind_bit(PointKind::minimum) ? QStringLiteral(" of min")
                                                                             : QStringLiteral(" of ?"));
    }
    QCOMPARE(got, (QStringList{"root -7.853982 up of min", "root -4.712389 down of max",
                               "root -1.570796 up of min", "root 1.570796 down of max",
                               "root 4.712389 up of min", "root 7.853982 down of max"}));

    // tan' = 1 + tan^2 climbs to +inf on both sides of each asymptote.
    const CurvePoints tan = derivative_points(function_points(PassFunction(of_x(kTan)), view(0.25)));
    QCOMPARE(describe(tan), (QStringList{"pole -1.570796 ++", "pole 1.570796 ++"}));
    QCOMPARE(tan.points[0].main_kinds, kind_bit(PointKind::pole));
    // x^-1: -1/x^2, down to -inf on both sides; x^2's minimum a root of 2x.
    QCOMPARE(describe(derivative_points(function_points(PassFunction(of_x(kPower, "-1")), view(0.25)))),
             QStringList{"pole 0 --"});
    QCOMPARE(describe(derivative_points(function_points(PassFunction(of_x(kPower, "2")), view(0.25)))),
             QStringList{"root 0 up"});
    const CurvePoints step = derivative_points(function_points(PassFunction(sign_of_x()), view(0.25)));
    QCOMPARE(step.points.size(), size_t(1));
    QVERIFY(step.points[0].has(PointKind::jump) && step.points[0].main_kinds == kind_bit(PointKind::jump));
}

// Every kind in both slots of a pair, with the constants that break
// arithmetic, in views from the deepest to the widest and off-centre: each
// scan ends, sane.
void FunctionPointsTest::anyFunctionAnyView() {
    const char* constants[] = {"0", "-0", "1e999", "-1e999", "1e-320", "-2", "1e308", "0.5"};
    struct View {
        double zoom, centre;
    };
    const View views[] = {{1, 0}, {0x1p40, 1}, {1e-300, 0}, {0.25, 1e308}, {1e300, -1e-300}, {3, 2.5}};
    for (int kind = -1; kind < kFunctionKindCount; ++kind)
        for (const char* n : constants)
            for (const View& w : views) {
                const ComposedFunction f = compose({kind, n, kind, n}, kOver, {kIdentity, "1", kind, n});
                Viewport v = view(w.zoom, w.centre);
                const CurvePoints c = function_points(PassFunction(f), v);
                const QString what = QStringLiteral("kind %1, n %2, zoom %3, centre %4: ")
                                         .arg(kind)
                                         .arg(QString::fromLatin1(n))
                                         .arg(w.zoom)
                                         .arg(w.centre);
                QVERIFY2(broken(c, v).isEmpty(), qPrintable(what + broken(c, v)));
                QVERIFY2(broken(derivative_points(c), v).isEmpty(),
                         qPrintable(what + broken(derivative_points(c), v)));
            }
    // No view at all: nothing, and no hang.
    const double inf = std::numeric_limits<double>::infinity(),
                 nan = std::numeric_limits<double>::quiet_NaN();
    for (const double zoom : {0.0, -1.0, nan, inf, 1e-320})
        QVERIFY(function_points(PassFunction(of_x(kSin)), view(zoom)).points.empty());
    QVERIFY(function_points(PassFunction(of_x(kSin)), view(1, nan)).points.empty());
}

QTEST_GUILESS_MAIN(FunctionPointsTest)
#include "tst_function_points.moc"
