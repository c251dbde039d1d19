// quintplot's points of interest: the solver against known polynomials (the
// stops written out, x bit for bit), the derivative curve, and an exact
// rational oracle's roots of a few hundred typed polynomials.
#include "quintplot/core/polynomial_points.h"
#include "toolkit/core/number_text.h"

#include <QFile>
#include <QtTest>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

using namespace tavolan;
using namespace tavolan::quint;

// Runs typed quintics through polynomial_points and derivative_points and holds the stops they
// return to known answers. A row carries its coefficients as text; coefficients() turns that into
// an array, the solver is called with a view [lo, hi], and describe() flattens the result to one
// line that is compared with the expected text. The hand-written tables pin positions, kinds,
// values, slopes and the counts of roots left and right of the view. The oracle test instead reads
// its rows from a file and solves each polynomial twice, over the whole double range and over [-1,
// 1], so that the second run's outside counts can be checked against the file's roots.
class PolynomialPointsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs slots by name: solver() runs once for each row that solver_data() adds, and
    // QFETCH finds a column by its name and type, so both must match the addColumn calls.
    void solver_data();
    void solver();
    void values_data();
    void values();
    void derivative_data();
    void derivative();
    void oracle_data();
    void oracle();
};

namespace {

// As a view, -kMax to kMax takes in every finite double, so no root that is a finite double can
// lie outside it.
constexpr double kMax = std::numeric_limits<double>::max();

// "c5 c4 c3 c2 c1 c0" as the boxes stand, each read as typed.
Coefficients coefficients(const QString& text) {
    const QStringList cells = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    Coefficients c{};
    // The text starts with the highest power but c[k] belongs to x^k, so cell i goes to index 5 -
    // i: "0 0 1 0 -1 0" sets c[3] = 1 and c[1] = -1. Missing cells leave the lowest powers 0, and
    // cells past the sixth are ignored.
    for (int i = 0; i < 6 && i < cells.size(); ++i) c[size_t(5 - i)] = parse_number(cells[i]);
    return c;
}

// The shortest text that reads back as the same double.
QString shortest(double v) {
    // The shortest form of a double needs at most 24 characters, so 32 suffice. to_chars writes no
    // terminating zero, which is why the length comes from r.ptr.
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return QString::fromLatin1(buf, int(r.ptr - buf));
}

// The names are indexed by PointKind's numeric value, so a change in that enum's order must be
// made here too. Names come out in enum order, whatever order the solver set the bits in.
QString kind_names(std::uint32_t kinds, int multiplicity) {
    static const char* const names[] = {"root", "touch", "yint", "max", "min", "stat", "infl"};
    QStringList out;
    for (int k = 0; k < 7; ++k) {
        if (!(kinds & kind_bit(PointKind(k)))) continue;
        QString name = QLatin1String(names[k]);
        // Only root and touch, the first two kinds, carry a multiplicity, and a simple root shows
        // none: a triple root at an inflection reads "root*3 yint stat infl" when it lies at 0.
        if (k <= int(PointKind::touch) && multiplicity > 1) name += QStringLiteral("*%1").arg(multiplicity);
        out << name;
    }
    return out.join(QLatin1Char(' '));
}

// "x kinds" per stop, "|" between; the derivative's stops add "main(kinds)".
QString describe(const CurvePoints& r, bool axis_only = false) {
    QStringList stops;
    for (const CurvePoint& p : r.points) {
        // The filter drops whole stops, not kinds: a root that is also an inflection keeps both
        // names, as in "3 root infl".
        if (axis_only && !p.has(PointKind::root) && !p.has(PointKind::touch)) continue;
        QString s = shortest(p.x) + QLatin1Char(' ') + kind_names(p.kinds, p.multiplicity);
        // Multiplicity 0 is passed to keep a "*n" out of the main curve's kinds.
        if (p.main_kinds) s += QStringLiteral(" main(%1)").arg(kind_names(p.main_kinds, 0));
        stops << s;
    }
    return stops.join(QStringLiteral(" | "));
}

bool sorted_in_view(const CurvePoints& r, double lo, double hi) {
    for (size_t i = 0; i < r.points.size(); ++i) {
        const CurvePoint& p = r.points[i];
        // Written as negated ranges so that a NaN x, for which every comparison is false, fails
        // instead of slipping through.
        if (!(p.x >= lo && p.x <= hi) || !(p.x_lo <= p.x && p.x <= p.x_hi)) return false;
        // Strictly ascending: two stops at the same x fail, so kinds that coincide have to be
        // merged into one stop.
        if (i > 0 && !(r.points[i - 1].x < p.x)) return false;
    }
    return true;
}

}  // namespace

// Extrema and inflections off the roots are expected at short decimals: the maximum of x^3 - x is
// at -0.57735027, and as shortest() drops no digits, that is the entire stored x, not a shortened
// print of -1/sqrt(3).
void PolynomialPointsTest::solver_data() {
    QTest::addColumn<QString>("c");
    QTest::addColumn<double>("lo");
    QTest::addColumn<double>("hi");
    QTest::addColumn<bool>("axisOnly");
    QTest::addColumn<QString>("stops");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");

    // The largest double below 1, 1 - 2^-53, puts a view's edge one step inside a root at 1.
    const double below1 = std::nextafter(1.0, 0.0);
    // clang-format off
    QTest::newRow("x^3 - x") << "0 0 1 0 -1 0" << -1.0 << 1.0 << false
        << "-1 root | -0.57735027 max | 0 root yint infl | 0.57735027 min | 1 root" << 0 << 0;
    QTest::newRow("x^3") << "0 0 1 0 0 0" << -2.0 << 2.0 << false << "0 root*3 yint stat infl" << 0 << 0;
    QTest::newRow("(x-1)^2 (x+2)") << "0 0 1 0 -3 2" << -3.0 << 3.0 << false
        << "-2 root | -1 max | 0 yint infl | 1 touch*2 min" << 0 << 0;
    // Every coefficient is a sum of powers of two, so the doubles hold the fourth power exactly.
    // An even multiplicity reads as a touch, an odd one as a root.
    QTest::newRow("(x+0.25)^4") << "0 1 1 0.375 0.0625 0.00390625" << -2.0 << 2.0 << false
        << "-0.25 touch*4 min | 0 yint" << 0 << 0;
    QTest::newRow("(x-1)^5") << "1 -5 10 -10 5 -1" << -2.0 << 3.0 << false << "0 yint | 1 root*5 stat infl" << 0 << 0;
    QTest::newRow("five dyadic roots") << "1 0.375 -2.25 -0.2890625 0.7734375 -0.087890625" << -2.0 << 2.0 << true
        << "-1.5 root | -0.75 root | 0.125 root | 0.5 root | 1.25 root" << 0 << 0;
    // The roots are symmetric about 3, which makes 3 an inflection too. The y-intercept at 0 is in
    // view but is left out by axisOnly.
    QTest::newRow("roots 1 to 5") << "1 -15 85 -225 274 -120" << 0.0 << 6.0 << true
        << "1 root | 2 root | 3 root infl | 4 root | 5 root" << 0 << 0;
    QTest::newRow("x^2 (x-1) (x+0.5): 0 a double root") << "0 1 -0.5 -0.5 0 0" << -1.0 << 2.0 << true
        << "-0.5 root | 0 touch*2 yint max | 1 root" << 0 << 0;
    // 0.2 and 0.01 have no exact double, and the stored values do not form a perfect square.
    // Worked on as they are, they would give two close roots or none; the row demands the one
    // double root that the decimals describe.
    QTest::newRow("typed (x-0.1)^2") << "0 0 0 1 -0.2 0.01" << -1.0 << 1.0 << false << "0 yint | 0.1 touch*2 min" << 0 << 0;
    QTest::newRow("typed (x-0.3)^2") << "0 0 0 1 -0.6 0.09" << -1.0 << 1.0 << false << "0 yint | 0.3 touch*2 min" << 0 << 0;
    QTest::newRow("typed (x-0.7)^3") << "0 0 1 -2.1 1.47 -0.343" << -1.0 << 1.0 << false
        << "0 yint | 0.7 root*3 stat infl" << 0 << 0;
    // The minimum is 1e-20 above the axis, and the next row's roots are 2e-10 apart. Together they
    // rule out a fixed tolerance that would take either for a touch.
    QTest::newRow("x^2 + 1e-20: no touch") << "0 0 0 1 0 1E-20" << -1.0 << 1.0 << false << "0 yint min" << 0 << 0;
    QTest::newRow("x^2 - 1e-20: two roots") << "0 0 0 1 0 -1E-20" << -1.0 << 1.0 << false
        << "-1e-10 root | 0 yint min | 1e-10 root" << 0 << 0;
    QTest::newRow("zero") << "0 0 0 0 0 0" << -1.0 << 1.0 << false << "" << 0 << 0;
    QTest::newRow("constant") << "0 0 0 0 0 3" << -1.0 << 1.0 << false << "0 yint" << 0 << 0;
    QTest::newRow("constant, 0 out of view") << "0 0 0 0 0 3" << 1.0 << 2.0 << false << "" << 0 << 0;
    QTest::newRow("line") << "0 0 0 0 2 3" << -2.0 << 2.0 << false << "-1.5 root | 0 yint" << 0 << 0;
    // The roots solve x^4 = 1e300, so x = 1e75. There x^5 alone is 1e375, beyond double, though
    // the term 1e-300 x^5 is only 1e75.
    QTest::newRow("1e-300 x^5 - x") << "1E-300 0 0 0 -1 0" << -1e80 << 1e80 << true
        << "-1e+75 root | 0 root yint infl | 1e+75 root" << 0 << 0;
    QTest::newRow("1e-300 x^5 - x, at zoom 1") << "1E-300 0 0 0 -1 0" << -1.0 << 1.0 << false
        << "0 root yint infl" << 1 << 1;
    // 1e-320 is subnormal and is stored as 2024 * 2^-1074, about 9.99989e-321. The fifth root of
    // its reciprocal is 1.0000022e64, which is why the expected x is not a plain -1e64.
    QTest::newRow("1e-320 x^5 + 1") << "1E-320 0 0 0 0 1" << -1e80 << 1e80 << false
        << "-1.0000022265783363e+64 root | 0 yint stat infl" << 0 << 0;
    QTest::newRow("roots where p overflows double") << "5E-324 0 -10 5 -1 0" << -1e300 << 1e300 << true
        << "-1.4226814587507305e+162 root | 0 root yint | 1.4226814587507305e+162 root" << 0 << 0;
    // The two coefficients are stored as 1 and -2 times the smallest subnormal, so x^5 = 2 and x =
    // 2^(1/5).
    QTest::newRow("subnormal x^5 - subnormal") << "5E-324 0 0 0 0 -1E-323" << -2.0 << 2.0 << true
        << "1.148698354997035 root" << 0 << 0;
    QTest::newRow("roots on both edges: in") << "0 0 0 1 0 -1" << -1.0 << 1.0 << true << "-1 root | 1 root" << 0 << 0;
    // With the edges one double inside -1 and 1, both roots move from the stops to the outside
    // counts. The rows before and after fix that an edge itself belongs to the view.
    QTest::newRow("roots just outside both edges") << "0 0 0 1 0 -1" << -below1 << below1 << true << "" << 1 << 1;
    QTest::newRow("root on the left edge only") << "0 0 0 1 0 -1" << -1.0 << below1 << true << "-1 root" << 0 << 1;
    // clang-format on
}

void PolynomialPointsTest::solver() {
    QFETCH(QString, c);
    QFETCH(double, lo);
    QFETCH(double, hi);
    QFETCH(bool, axisOnly);
    QFETCH(QString, stops);
    QFETCH(int, left);
    QFETCH(int, right);
    const CurvePoints r = polynomial_points(coefficients(c), lo, hi);
    // Equal text means equal x to the bit, the sign of zero included, since -0 would print as
    // "-0".
    QCOMPARE(describe(r, axisOnly), stops);
    QCOMPARE(r.roots_left, left);
    QCOMPARE(r.roots_right, right);
    QVERIFY(sorted_in_view(r, lo, hi));
}

void PolynomialPointsTest::values_data() {
    QTest::addColumn<QString>("c");
    // An index into the stops found in [-1, 1], not in solver_data's wider views: for (x-1)^2
    // (x+2) the root at -2 is outside, so the touch at 1 is stop 2. -1 expects no stops.
    QTest::addColumn<int>("stop");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("slope");  // NaN: none
    QTest::addColumn<int>("whole");
    QTest::addColumn<double>("constant");

    const int ordinary = int(CurvePoints::Whole::ordinary);
    const double none = NAN;
    // The height of x^3 - x at x = -1/sqrt(3), about 0.3849.
    const double max_y = 2 / (3 * std::sqrt(3.0));
    QTest::newRow("x^3 - x, root") << "0 0 1 0 -1 0" << 0 << 0.0 << 2.0 << ordinary << 0.0;
    QTest::newRow("x^3 - x, maximum") << "0 0 1 0 -1 0" << 1 << max_y << none << ordinary << 0.0;
    QTest::newRow("x^3 - x, at 0") << "0 0 1 0 -1 0" << 2 << 0.0 << -1.0 << ordinary << 0.0;
    QTest::newRow("x^3 - x, minimum") << "0 0 1 0 -1 0" << 3 << -max_y << none << ordinary << 0.0;
    QTest::newRow("double root: slope exactly 0") << "0 0 1 0 -3 2" << 2 << 0.0 << 0.0 << ordinary << 0.0;
    QTest::newRow("typed double root: y exactly 0")
        << "0 0 0 1 -0.6 0.09" << 1 << 0.0 << 0.0 << ordinary << 0.0;
    QTest::newRow("x^2 + 1e-20: y is not 0") << "0 0 0 1 0 1E-20" << 0 << 1e-20 << 0.0 << ordinary << 0.0;
    QTest::newRow("line: y-intercept") << "0 0 0 0 2 3" << 0 << 3.0 << 2.0 << ordinary << 0.0;
    QTest::newRow("constant") << "0 0 0 0 0 -2.5" << 0 << -2.5 << 0.0 << int(CurvePoints::Whole::constant)
                              << -2.5;
    QTest::newRow("zero") << "0 0 0 0 0 0" << -1 << 0.0 << 0.0 << int(CurvePoints::Whole::zero) << 0.0;
}

void PolynomialPointsTest::values() {
    QFETCH(QString, c);
    QFETCH(int, stop);
    QFETCH(double, y);
    QFETCH(double, slope);
    QFETCH(int, whole);
    QFETCH(double, constant);
    const CurvePoints r = polynomial_points(coefficients(c), -1, 1);
    QCOMPARE(int(r.whole), whole);
    // Plain == because QCOMPARE compares doubles with a tolerance.
    QVERIFY(r.constant_value == constant);
    if (stop < 0) {
        QVERIFY(r.points.empty());
        return;
    }
    QVERIFY(int(r.points.size()) > stop);
    const CurvePoint& p = r.points[size_t(stop)];
    // An extremum's value is good to its last bits; every other one exactly.
    if (p.has(PointKind::maximum) || p.has(PointKind::minimum))
        QVERIFY2(std::fabs(p.y - y) <= 4e-16 * std::fabs(y), qPrintable(shortest(p.y)));
    else
        QVERIFY2(p.y == y, qPrintable(shortest(p.y)));
    // NaN is unequal to itself, so an expected "no slope" needs its own test.
    QVERIFY2(std::isnan(slope) ? std::isnan(p.slope) : p.slope == slope, qPrintable(shortest(p.slope)));
}

// In the stops, the kinds in front describe the derivative and main(...) the polynomial at the
// same x: for x^3 - x the derivative 3x^2 - 1 has a root where the polynomial has its maximum. As
// roots these positions are expected to full precision, unlike the short decimals in solver_data.
void PolynomialPointsTest::derivative_data() {
    QTest::addColumn<QString>("c");
    QTest::addColumn<double>("lo");  // the view is [lo, 1]
    QTest::addColumn<QString>("stops");
    QTest::addColumn<int>("whole");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");

    const int ordinary = int(CurvePoints::Whole::ordinary);
    // clang-format off
    QTest::newRow("x^3 - x") << "0 0 1 0 -1 0" << -1.0
        << "-0.5773502691896257 root main(max) | 0 yint min main(root infl) | 0.5773502691896257 root main(min)" << ordinary << 0 << 0;
    QTest::newRow("x^3") << "0 0 1 0 0 0" << -1.0 << "0 touch*2 yint min main(root stat infl)" << ordinary << 0 << 0;
    QTest::newRow("x^4 - x^2") << "0 1 0 -1 0 0" << -1.0
        << "-0.7071067811865476 root main(min) | -0.4082483 max main(infl) | 0 root yint infl main(touch max)"
           " | 0.4082483 min main(infl) | 0.7071067811865476 root main(min)" << ordinary << 0 << 0;
    QTest::newRow("typed (x-0.7)^3") << "0 0 1 -2.1 1.47 -0.343" << -1.0 << "0 yint | 0.7 touch*2 min main(root stat infl)" << ordinary << 0 << 0;
    QTest::newRow("line: a constant derivative") << "0 0 0 0 2 3" << -1.0 << "0 yint" << int(CurvePoints::Whole::constant) << 0 << 0;
    QTest::newRow("constant: the zero derivative") << "0 0 0 0 0 3" << -1.0 << "" << int(CurvePoints::Whole::zero) << 0 << 0;
    QTest::newRow("x^3 - x, the left root outside") << "0 0 1 0 -1 0" << 0.5 << "0.5773502691896257 root main(min)"
        << ordinary << 1 << 0;
    // The derivative 4x^3 - 2x has its roots at -0.7071, 0 and 0.7071, all left of 0.75, hence 3
    // on the left.
    QTest::newRow("x^4 - x^2, all outside") << "0 1 0 -1 0 0" << 0.75 << "" << ordinary << 3 << 0;
    // clang-format on
}

void PolynomialPointsTest::derivative() {
    QFETCH(QString, c);
    QFETCH(QString, stops);
    QFETCH(int, whole);
    QFETCH(double, lo);
    QFETCH(int, left);
    QFETCH(int, right);
    const CurvePoints r = derivative_points(coefficients(c), lo, 1);
    QCOMPARE(describe(r), stops);
    QCOMPARE(int(r.whole), whole);
    QCOMPARE(r.roots_left, left);
    QCOMPARE(r.roots_right, right);
    QVERIFY(sorted_in_view(r, lo, 1));
}

// The oracle's file: the class, the coefficients c5 .. c0 as typed, then each
// distinct real root as x/multiplicity, with ! where x is the root exactly.
void PolynomialPointsTest::oracle_data() {
    QTest::addColumn<QString>("c");
    QTest::addColumn<QString>("roots");
    QFile f(QStringLiteral(TAVOLAN_POLYNOMIAL_ORACLE));
    QVERIFY2(f.open(QIODevice::ReadOnly), TAVOLAN_POLYNOMIAL_ORACLE);
    int n = 0;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const QStringList cells = line.split(QLatin1Char('\t'));
        // The running number keeps row names distinct even if a class and polynomial occur twice.
        // value(2) yields an empty string for a polynomial without real roots, whose trailing tab
        // trimmed() has removed.
        QTest::newRow(qPrintable(QStringLiteral("%1 %2: %3").arg(++n).arg(cells[0], cells[1])))
            << cells[1] << cells.value(2);
    }
    // Guards against a cut-off file, which would otherwise pass with few rows or none.
    QVERIFY(n >= 300);
}

void PolynomialPointsTest::oracle() {
    QFETCH(QString, c);
    QFETCH(QString, roots);
    const Coefficients k = coefficients(c);
    const CurvePoints all = polynomial_points(k, -kMax, kMax);
    QStringList axis;
    for (const CurvePoint& p : all.points)
        if (p.has(PointKind::root) || p.has(PointKind::touch)) axis << QString();
    const QStringList want = roots.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Must come before the loop below: a mismatch returns here, so want[i++] cannot run past the
    // end.
    QCOMPARE(axis.size(), want.size());

    int want_left = 0, want_right = 0, i = 0;
    for (const CurvePoint& p : all.points) {
        if (!p.has(PointKind::root) && !p.has(PointKind::touch)) continue;
        const QString& w = want[i++];
        const bool exact = w.endsWith(QLatin1Char('!'));
        // A cell such as "0.5/2!" splits into x = 0.5 and multiplicity 2. The copy is needed
        // because remove() edits in place and w is const.
        const QStringList parts = QString(w).remove(QLatin1Char('!')).split(QLatin1Char('/'));
        const double x = parse_number(parts[0]);
        const QString where =
            QStringLiteral("%1 found %2 [%3, %4]").arg(w, shortest(p.x), shortest(p.x_lo), shortest(p.x_hi));
        QVERIFY2(p.multiplicity == parts[1].toInt(), qPrintable(where));
        // Only a simple root that is exactly a double must match to the bit; a multiple root takes
        // the interval check even when marked exact.
        if (exact && p.multiplicity == 1) {
            QVERIFY2(p.x == x, qPrintable(where));
        } else {
            // The solver's own bracket is widened to at least two doubles on each side of p.x; a
            // bracket already wider stays as it is. For p.x = 1 that is at least 1 - 2^-52 to 1 +
            // 2^-51.
            const double lo = std::min(p.x_lo, std::nextafter(std::nextafter(p.x, -kMax), -kMax));
            const double hi = std::max(p.x_hi, std::nextafter(std::nextafter(p.x, kMax), kMax));
            QVERIFY2(lo <= x && x <= hi, qPrintable(where));
        }
        // Counted from the oracle's x, once per distinct root whatever its multiplicity. The
        // comparisons are strict because a root at -1 or 1 is in the view.
        want_left += x < -1;
        want_right += x > 1;
    }
    QCOMPARE(all.roots_left + all.roots_right, 0);
    const CurvePoints near = polynomial_points(k, -1, 1);
    QCOMPARE(near.roots_left, want_left);
    QCOMPARE(near.roots_right, want_right);
}

// Runs the slots under a QCoreApplication, so no display is needed. The .moc include has to follow
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(PolynomialPointsTest)
#include "tst_polynomial_points.moc"
