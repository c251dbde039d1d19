// What is said and shown of the points of interest, from stops as the solvers
// give them: the phrases word for word, the digits, the summary, the words
// when a key finds nothing, which stop a key walks to, and the helpers that
// place a stop's x (bisection on the ordinal, the shortest decimal).
#include "graph/core/ordinal.h"
#include "graph/core/point_phrases.h"
#include "graph/core/point_sound.h"

#include <QtTest>

#include <cfloat>
#include <cmath>

using namespace tavolan;

namespace {

// Hand-built curve points go in, and the exact strings, indices, doubles and samples that come out
// are compared, so no solver has to run. stop() makes one point, cubic() assembles five of them
// into the curve that several tests share, and a test that needs a rarer field sets it on the
// point afterwards. The Japanese text is matched character for character, so a change of wording
// in the core has to be repeated here. The tests share no mutable state, only this constant
// mapping, and can run in any order.
const PlotMapping kZoom1{200, 200, 1, 400, 400};

// Slope defaults to NaN, which stands for "no slope to report": the phrases then leave out the
// slope words and the row leaves its last cell empty. A slope of 0 would be a real value, so it
// cannot serve as the default.
CurvePoint stop(double x, double y, std::initializer_list<PointKind> kinds, double slope = NAN,
                int mult = 0) {
    CurvePoint p;
    p.x = x, p.y = y, p.slope = slope, p.multiplicity = mult;
    // The bracket around x starts with zero width, an exactly known position. cubic() widens it
    // for the extrema, whose x is irrational.
    p.x_lo = p.x_hi = x;
    // Kinds are OR-ed into a mask, so the order in the initializer list is lost and cannot affect
    // the phrase.
    for (PointKind k : kinds) p.kinds |= kind_bit(k);
    return p;
}

// y = x^3 - x at zoom 1, as the solver reports it.
CurvePoints cubic() {
    CurvePoints c;
    // The derivative 3x^2 - 1 vanishes at x = -1/sqrt(3), about -0.57735, where y = -0.19245 +
    // 0.57735 = 0.3849, that is 2 / (3 sqrt(3)).
    const double e = -1 / std::sqrt(3.0);
    CurvePoint max = stop(e, 2 / (3 * std::sqrt(3.0)), {PointKind::maximum});
    max.x_lo = e - 1e-8, max.x_hi = e + 1e-8;
    CurvePoint min = max;
    // The curve is odd, so the minimum mirrors the maximum. Kinds are assigned, not OR-ed, or the
    // copied maximum bit would stay set, and the bracket has to move along with x.
    min.x = -e, min.y = -max.y, min.kinds = kind_bit(PointKind::minimum), min.x_lo = -e - 1e-8,
    min.x_hi = -e + 1e-8;
    // Stops ascend in x, and other tests rely on these indices: 1 is the maximum, 2 the origin
    // with its three kinds. The slopes come from 3x^2 - 1, giving 2 at x = -1 and 1, and -1 at 0.
    c.points = {stop(-1, 0, {PointKind::root}, 2, 1), max,
                stop(0, 0, {PointKind::root, PointKind::y_intercept, PointKind::inflection}, -1, 1), min,
                stop(1, 0, {PointKind::root}, 2, 1)};
    return c;
}

}  // namespace

// Qt Test runs the private slots as tests, and calls a slot named with the suffix _data first to
// fill the table for its namesake. The two names must therefore stay in step.
class PointPhrasesTest : public QObject {
    Q_OBJECT
private slots:
    void cubicWalk();
    void kindPhrases_data();
    void kindPhrases();
    void rootSaysZero();
    void derivativeCurve();
    void summaries();
    void nothingFound();
    void digits_data();
    void digits();
    void walkOrder();
    void listRows();
    void ordinalBisection();
    void shortestDecimal_data();
    void shortestDecimal();
    void kindSounds();
};

void PointPhrasesTest::cubicWalk() {
    const CurvePoints c = cubic();
    const QStringList want = {
        "x 軸との交点、x = -1, y = 0, 傾き 2、左端、5 点中 1 点目",
        "極大、x = -0.57735, y = 0.3849、5 点中 2 点目",
        "x 軸との交点、y 軸との交点、変曲点、x = 0, y = 0, 傾き -1、5 点中 3 点目",
        "極小、x = 0.57735, y = -0.3849、5 点中 4 点目",
        "x 軸との交点、x = 1, y = 0, 傾き 2、右端、5 点中 5 点目",
    };
    // The index is zero-based while the spoken position is k + 1. The range -1 to 1 ends exactly
    // on the outer roots, which is why the first and last phrases also name the left and right
    // end.
    for (int k = 0; k < 5; ++k) QCOMPARE(stop_text(c, k, TraceCurve::main, kZoom1, -1, 1), want[k]);
}

void PointPhrasesTest::kindPhrases_data() {
    QTest::addColumn<CurvePoint>("point");
    QTest::addColumn<QString>("phrase");
    // Multiplicity 2 has a word of its own without a number; from the rows with 3 and 4 on, the
    // number is spoken.
    QTest::newRow("double root") << stop(0.3, 0, {PointKind::touch}, 0, 2) << "x 軸に接する点 (重解)";
    QTest::newRow("fourfold") << stop(-0.25, 0, {PointKind::touch, PointKind::minimum}, 0, 4)
                              << "x 軸に接する点 (4 重解)、極小";
    // Stationary and inflection together merge into one phrase, an inflection with slope 0.
    // Stationary alone, in the next row, is worded as a point that is no extremum.
    QTest::newRow("triple, stationary inflection")
        << stop(0, 0, {PointKind::root, PointKind::y_intercept, PointKind::stationary, PointKind::inflection},
                0, 3)
        << "x 軸との交点 (3 重解)、y 軸との交点、変曲点 (傾き 0)";
    QTest::newRow("stationary alone") << stop(1, 2, {PointKind::stationary}) << "傾き 0 の点 (極値ではない)";
    CurvePoint pole = stop(1.570796, NAN, {PointKind::pole});
    // The pole sides hold signs, 1 for positive and -1 for negative infinity. The jump sides
    // further down hold the limits themselves, which are spoken as numbers.
    pole.pole_left = 1, pole.pole_right = -1;
    QTest::newRow("pole") << pole << "漸近線 x = 1.5708 (左で正の無限大、右で負の無限大)";
    CurvePoint guarded = stop(0, 0, {PointKind::pole});
    guarded.pole_left = -1, guarded.pole_right = 1, guarded.guard_zero = true;
    QTest::newRow("guarded pole") << guarded
                                  << "漸近線 x = 0 (左で負の無限大、右で正の無限大) (x = 0 では 0 と定める)";
    CurvePoint jump = stop(0, 0, {PointKind::jump});
    jump.jump_left = -1, jump.jump_right = 1, jump.guard_zero = true;
    QTest::newRow("jump") << jump << "不連続点 (左から -1、右から 1) (x = 0 では 0 と定める)";
    // The domain edge is given first but the root is spoken first: the phrase has a fixed order of
    // kinds.
    CurvePoint edge = stop(0, 0, {PointKind::domain_edge, PointKind::root});
    edge.undefined_side = -1;
    QTest::newRow("edge and root") << edge << "x 軸との交点、定義域の端 (左は定義されない)";
    CurvePoint up = stop(3.141592, 0, {PointKind::root});
    up.crossing = 1;
    QTest::newRow("crossing") << up << "x 軸との交点 (上向きに交わる)";
    CurvePoint flat = stop(-0.5, 2, {PointKind::flat});
    // An interval stop runs from x to x_end. Its phrase already contains both ends, and for a flat
    // stretch the constant y as well.
    flat.x_end = 0.5;
    QTest::newRow("flat") << flat << "一定の区間 x = -0.5 から 0.5, y = 2";
    CurvePoint fast = stop(-0.1, NAN, {PointKind::oscillation});
    fast.x_end = 0.1, fast.count = 30;
    QTest::newRow("oscillation") << fast << "振動が速く数えきれない区間 x = -0.1 から 0.1 (約 30 点)";
}

void PointPhrasesTest::kindPhrases() {
    QFETCH(CurvePoint, point);
    QFETCH(QString, phrase);
    QCOMPARE(kinds_phrase(point, TraceCurve::main, kZoom1), phrase);
}

void PointPhrasesTest::rootSaysZero() {
    // tan x at the catalogue's pi: the function's last bits are not 0 there.
    CurvePoints c;
    c.points = {stop(-3.141592, 1.2246467991473532e-16, {PointKind::root}, 1, 0)};
    QCOMPARE(stop_text(c, 0, TraceCurve::main, PlotMapping{200, 200, 0.25, 400, 400}, -4, 4),
             QString("x 軸との交点、x = -3.14159, y = 0, 傾き 1、1 点中 1 点目"));
    // Even the full-precision row must read 0. Rounding alone would not do it, since fifteen
    // digits of 1.2246e-16 are still not zero, so the root kind has to decide.
    QCOMPARE(point_row(c.points[0], TraceCurve::main, kZoom1, true)[2], QString("0"));
}

void PointPhrasesTest::derivativeCurve() {
    CurvePoints d;
    CurvePoint p = stop(-0.57735, 0, {PointKind::root}, -3.4641, 1);
    // The kinds that the main curve has at the same x go in a field of their own and are spoken in
    // parentheses: a root of the derivative is here the main curve's maximum.
    p.main_kinds = kind_bit(PointKind::maximum);
    d.points = {p, stop(0, -1, {PointKind::minimum, PointKind::y_intercept})};
    QCOMPARE(
        stop_text(d, 0, TraceCurve::derivative, kZoom1, -1, 1),
        QString("導関数、x 軸との交点 (主関数の極大)、x = -0.57735, y' = 0, 傾き -3.4641、2 点中 1 点目"));
    QCOMPARE(points_summary(d, TraceCurve::derivative),
             QString("導関数、特徴点 2 個: x 軸との交点 1、極小 1、y 軸との交点 1"));
}

void PointPhrasesTest::summaries() {
    CurvePoints c = cubic();
    // The total counts stops and the list counts kinds, so 3 + 1 + 1 + 1 + 1 = 7 exceeds 5: the
    // origin alone counts as root, inflection and y-intercept.
    QCOMPARE(points_summary(c, TraceCurve::main),
             QString("特徴点 5 個: x 軸との交点 3、極大 1、極小 1、変曲点 1、y 軸との交点 1"));
    c.roots_left = 1, c.roots_right = 1;
    QVERIFY(points_summary(c, TraceCurve::main).endsWith("、表示範囲の外に x 軸との交点 2 個 (左 1、右 1)"));
    CurvePoints zero;
    // A curve that is zero throughout has no separate stops, so its sentence must replace the "no
    // points" wording. The same holds for the search text in nothingFound().
    zero.whole = CurvePoints::Whole::zero;
    QCOMPARE(points_summary(zero, TraceCurve::main), QString("y = 0 (すべての x で x 軸と重なります)"));
    CurvePoints none;
    none.roots_right = 2;
    QCOMPARE(points_summary(none, TraceCurve::main),
             QString("この範囲に特徴点はありません、表示範囲の外に x 軸との交点 2 個 (左 0、右 2)"));
}

void PointPhrasesTest::nothingFound() {
    const CurvePoints c = cubic();
    QCOMPARE(no_point_text(c, PointGroup::breaks, false), QString("その種類の点はありません"));
    QCOMPARE(no_point_text(CurvePoints{}, PointGroup::axis, true),
             QString("この範囲に x 軸との交点はありません"));
    // The flag is the direction of the search, true for right and false for left.
    QCOMPARE(no_further_text(PointGroup::any, true), QString("これより右に特徴点はありません"));
    QCOMPARE(no_further_text(PointGroup::extremum, false), QString("これより左に極大・極小はありません"));
    CurvePoints zero;
    zero.whole = CurvePoints::Whole::zero;
    QCOMPARE(no_point_text(zero, PointGroup::axis, false), QString("y = 0 (すべての x で x 軸と重なります)"));
}

void PointPhrasesTest::digits_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("pixel");
    QTest::addColumn<double>("uncertainty");
    QTest::addColumn<QString>("text");
    QTest::newRow("six significant") << 0.38490017945975052 << 0.005 << 0.0 << "0.3849";
    QTest::newRow("deep zoom takes the pixel's digits") << 0.123456789 << 1e-7 << 0.0 << "0.1234568";
    // Uncertainty outranks both the pixel and the six-digit minimum: 1e-5 leaves five decimals,
    // 0.12346, though the pixel of 1e-12 would ask for far more.
    QTest::newRow("never beyond the uncertainty") << 0.123456789 << 1e-12 << 1e-5 << "0.12346";
    QTest::newRow("tiny but not zero") << 1e-20 << 0.005 << 0.0 << "1E-20";
    // A pixel of 0.005 would call for over 300 digits here; the limit of fifteen cuts them.
    QTest::newRow("huge") << 1.7976931348623157e308 << 0.005 << 0.0 << "1.79769313486232E+308";
    QTest::newRow("fifteen at most") << 1.0 / 3 << 1e-30 << 0.0 << "0.333333333333333";
    QTest::newRow("zero has no sign") << -0.0 << 0.005 << 0.0 << "0";
}

void PointPhrasesTest::digits() {
    QFETCH(double, value);
    QFETCH(double, pixel);
    QFETCH(double, uncertainty);
    QFETCH(QString, text);
    QCOMPARE(point_number(value, pixel, uncertainty), text);
}

void PointPhrasesTest::walkOrder() {
    const CurvePoints c = cubic();
    const double inf = INFINITY;
    // Starting from an infinity finds the outermost stop on that side. The result is an index into
    // all the points, not a position within the group, and -1 means none.
    QCOMPARE(next_stop(c, PointGroup::any, -inf, true), 0);
    QCOMPARE(next_stop(c, PointGroup::any, -1, true), 1);  // strictly beyond the stop it stands on
    QCOMPARE(next_stop(c, PointGroup::extremum, 0, false), 1);
    // The only inflection is at 0, where the search starts, and the start itself does not count.
    QCOMPARE(next_stop(c, PointGroup::inflection, 0, true), -1);
    QCOMPARE(next_stop(c, PointGroup::axis, inf, false), 4);
    QCOMPARE(next_stop(c, PointGroup::intercept, -inf, true), 2);
}

void PointPhrasesTest::listRows() {
    CurvePoint p = cubic().points[1];
    QCOMPARE(point_row(p, TraceCurve::main, kZoom1, false), QStringList({"極大", "-0.57735", "0.3849", ""}));
    // The full-precision row gives fifteen digits even though the bracket around x is 1e-8 wide on
    // each side, so it does not follow the uncertainty limit.
    QCOMPARE(point_row(p, TraceCurve::main, kZoom1, true),
             QStringList({"極大", "-0.577350269189626", "0.384900179459751", ""}));
    CurvePoint pole = stop(0, NAN, {PointKind::pole});
    QCOMPARE(point_row(pole, TraceCurve::main, kZoom1, false)[2], QString("定義されない"));
    // An undefined y is put in words for reading, but left empty in the full-precision row.
    QCOMPARE(point_row(pole, TraceCurve::main, kZoom1, true)[2], QString());
}

void PointPhrasesTest::ordinalBisection() {
    // Two neighbouring doubles at any span, the whole range included, where
    // the ordinals' difference exceeds a signed 64-bit integer.
    for (const auto& [a, b] :
         {std::pair{0.0, 2.0}, std::pair{-DBL_MAX, DBL_MAX}, std::pair{-1e-300, 1e300}}) {
        // The predicate must hold at the lower end and fail at the upper. Bisection then ends on
        // the last double where it holds and the first where it fails, which the next line checks
        // to be neighbours.
        const auto [l, r] = bisect_ordinal(a, b, [](double x) { return x < 0.3; });
        QCOMPARE(std::nextafter(l, INFINITY), r);
        QVERIFY(l < 0.3 && r >= 0.3);
    }
    QCOMPARE(ordinal(-0.0), ordinal(0.0));
    QCOMPARE(from_ordinal(ordinal(-2.5)), -2.5);
    // Both zeros share one ordinal, so the smallest positive and negative doubles are 2 apart, not
    // 3.
    QCOMPARE(ordinal(std::nextafter(0.0, 1.0)) - ordinal(std::nextafter(0.0, -1.0)), std::int64_t{2});
}

void PointPhrasesTest::shortestDecimal_data() {
    QTest::addColumn<double>("lo");
    QTest::addColumn<double>("hi");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("want");
    QTest::newRow("0.3 from its neighbour") << 0.2999999 << 0.3000001 << 0.30000000000000004 << 0.3;
    // Fewest digits win over closeness: 0.36 lies in the interval itself, but 0.3 needs one digit
    // less.
    QTest::newRow("the shorter one across x") << 0.29 << 0.37 << 0.36 << 0.3;
    QTest::newRow("zero when inside") << -1.3e-26 << 1e-20 << -1.3e-26 << 0.0;
    QTest::newRow("x alone when nothing shorter") << 1.0 / 3 << 1.0 / 3 << 1.0 / 3 << 1.0 / 3;
    QTest::newRow("huge") << 1e300 << 1.0000001e300 << 1.00000005e300 << 1e300;
    // With x outside the interval there is nothing to shorten, and 3 comes back although 1 and 2
    // would fit.
    QTest::newRow("x outside is kept") << 1.0 << 2.0 << 3.0 << 3.0;
}

void PointPhrasesTest::shortestDecimal() {
    QFETCH(double, lo);
    QFETCH(double, hi);
    QFETCH(double, x);
    QFETCH(double, want);
    QCOMPARE(shortest_decimal_in(lo, hi, x), want);
}

void PointPhrasesTest::kindSounds() {
    // Short, and each family its own sound at the same pitch.
    const std::vector<std::int16_t> root = point_pcm(PointKind::root, 440),
                                    max = point_pcm(PointKind::maximum, 440),
                                    min = point_pcm(PointKind::minimum, 440),
                                    pole = point_pcm(PointKind::pole, 0),
                                    edge = point_pcm(PointKind::domain_edge, 440);
    for (const auto* s : {&root, &max, &min, &pole, &edge}) {
        QVERIFY(!s->empty());
        // At most 0.08 seconds of samples, so 80 ms a sound.
        QVERIFY(s->size() <= size_t(0.08 * kSoundRate));
    }
    QVERIFY(root != max && max != min && min != pole && pole != edge);
    // The origin has three kinds but makes one sound, and the root takes precedence over the
    // y-intercept and the inflection.
    QCOMPARE(sounding_kind(cubic().points[2]), PointKind::root);
}

// The guiless main creates a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(PointPhrasesTest)
#include "tst_point_phrases.moc"
