// The 増減表 cell by cell for the curves a class draws, from the real solvers
// and each program's arithmetic, the table of values' bounds and bad input,
// and the tangent's equation.
#include "graph/core/change_table.h"
#include "nestplot/core/function_points.h"
#include "nestplot/core/pass_function.h"
#include "quintplot/core/polynomial_points.h"

#include <QtTest>

#include <cmath>

using namespace tavolan;

namespace {

// quintplot's arithmetic, as its window hands it over.
CurveArithmetic quint_arithmetic(const quint::Coefficients& c) {
    // Differentiates term by term: the coefficient of x^i, times i, moves down to x^(i-1), and
    // d[5] stays 0. The quintic x^3 - x, {0, -1, 0, 1, 0, 0}, gives d = {-1, 0, 3, 0, 0, 0}.
    // Taking derivative_at of d then yields y'' (here 6x) without a separate second-derivative
    // routine.
    quint::Coefficients d{};
    for (int i = 1; i <= 5; ++i) d[size_t(i - 1)] = i * c[size_t(i)];
    return {[c](double x) { return quint::polynomial_at(c, x); },
            [c](double x) { return quint::derivative_at(c, x); },
            [d](double x) { return quint::derivative_at(d, x); }, false};
}

PlotMapping mapping(double zoom) {
    return {200, 200, zoom, 400, 400};
}

// The zoom sets the interval, -1/zoom to 1/zoom, so 0.5 spans -2 to 2. The same ends must go to
// the point search and to the table, or the end columns would not fit the points between them.
QString quint_table(const quint::Coefficients& c, double zoom, bool second) {
    const double lo = -1 / zoom, hi = 1 / zoom;
    return change_table(quint::polynomial_points(c, lo, hi), lo, hi, quint_arithmetic(c), mapping(zoom),
                        second)
        .tsv();
}

// nestplot's slot 1 of a kind over the view at zoom, the pass's arithmetic.
QString nest_table(int kind, const char* constant, double zoom) {
    nest::ComposedFunction model;
    // y = (g1 + 0) / (0.5 + 0.5) with g1 the kind of slot 1 applied to x.
    for (int k = 1; k <= 8; ++k) model.slot[size_t(k)] = {nest::kConstant, "0"};
    // This must follow the loop, which fills every slot with the constant 0 and would wipe it out.
    model.slot[1] = {kind, constant};
    model.slot[2] = {nest::kIdentity, "1"};
    model.slot[5] = model.slot[6] = model.slot[7] = model.slot[8] = {nest::kConstant, "0.5"};
    model.op1 = nest::kPlus, model.op2 = nest::kPlus, model.op4 = nest::kOver;
    const nest::PassFunction f(model);
    Viewport v;
    v.init(400, 400);
    v.zoom = zoom;
    // The slope is a backward difference over this step, which shrinks as the zoom grows: 0.0002
    // at zoom 1, 0.0008 at zoom 0.25.
    const double dx = 1 / (zoom * 10000 / 2.0);
    const CurveArithmetic a{[f](double x) { return f(x); },
                            [f, dx](double x) { return (f(x) - f(x - dx)) / dx; }, nullptr, true};
    // The y'' row is asked for although the arithmetic has no second derivative (nullptr). The
    // expected texts hold no such row, so these cases also check that it is left out.
    return change_table(nest::function_points(f, v), -1 / zoom, 1 / zoom, a, mapping(zoom), true).tsv();
}

}  // namespace

// Qt Test runs each _data slot first and then calls the slot of the same name once for every row
// it added.
class ChangeTableTest : public QObject {
    Q_OBJECT
private slots:
    void quintplot_data();
    void quintplot();
    void nestplot_data();
    void nestplot();
    void flatStepsNeitherRiseNorFall();
    void valueRows();
    void tangent_data();
    void tangent();
};

void ChangeTableTest::quintplot_data() {
    // Coefficients run from the constant term up to x^5. The values streamed into a row must keep
    // the order and types of these columns.
    QTest::addColumn<quint::Coefficients>("c");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<bool>("second");
    QTest::addColumn<QString>("tsv");
    // y' = 3x^2 - 1 vanishes at ±0.57735, where y is ∓0.3849, and is 2 at both ends, hence the
    // plus signs there.
    QTest::newRow("x^3 - x") << quint::Coefficients{0, -1, 0, 1, 0, 0} << 1.0 << false
                             << "\t左端\t区間\t極大\t区間\t極小\t区間\t右端\n"
                                "x\t-1\t…\t-0.57735\t…\t0.57735\t…\t1\n"
                                "y'\t+\t+\t0\t−\t0\t+\t+\n"
                                "y\t0\t↗\t極大 0.3849\t↘\t極小 -0.3849\t↗\t0\n";
    // y'' = 6x changes sign at 0, which adds a column inside the falling stretch and splits it in
    // two. y' is -1 there, so its cell holds a minus sign and not 0.
    QTest::newRow("x^3 - x with y''") << quint::Coefficients{0, -1, 0, 1, 0, 0} << 1.0 << true
                                      << "\t左端\t区間\t極大\t区間\t変曲点\t区間\t極小\t区間\t右端\n"
                                         "x\t-1\t…\t-0.57735\t…\t0\t…\t0.57735\t…\t1\n"
                                         "y'\t+\t+\t0\t−\t−\t−\t0\t+\t+\n"
                                         "y\t0\t↗\t極大 0.3849\t↘\t0\t↘\t極小 -0.3849\t↗\t0\n"
                                         "y''\t−\t∩\t−\t∩\t0 (変曲点)\t∪\t+\t∪\t+\n";
    // y' = 3x^2 touches 0 but is positive on both sides, so the column is headed as slope 0 and
    // the curve rises through it.
    QTest::newRow("x^3: slope 0, no extremum") << quint::Coefficients{0, 0, 0, 1, 0, 0} << 1.0 << false
                                               << "\t左端\t区間\t傾き 0\t区間\t右端\n"
                                                  "x\t-1\t…\t0\t…\t1\n"
                                                  "y'\t+\t+\t0\t+\t+\n"
                                                  "y\t-1\t↗\t0\t↗\t1\n";
    // y'' = 12x^2 is 0 at the minimum without changing sign, so its cell is a bare 0 with no
    // inflection mark.
    QTest::newRow("x^4") << quint::Coefficients{0, 0, 0, 0, 1, 0} << 1.0 << true
                         << "\t左端\t区間\t極小\t区間\t右端\n"
                            "x\t-1\t…\t0\t…\t1\n"
                            "y'\t−\t−\t0\t+\t+\n"
                            "y\t1\t↘\t極小 0\t↗\t1\n"
                            "y''\t+\t∪\t0\t∪\t+\n";
    // Multiplied out this is x^3 - 3x + 2. Zoom 0.5 widens the view to ±2, so both extrema, at -1
    // and 1, lie inside it.
    QTest::newRow("(x-1)^2 (x+2)") << quint::Coefficients{2, -3, 0, 1, 0, 0} << 0.5 << false
                                   << "\t左端\t区間\t極大\t区間\t極小\t区間\t右端\n"
                                      "x\t-2\t…\t-1\t…\t1\t…\t2\n"
                                      "y'\t+\t+\t0\t−\t0\t+\t+\n"
                                      "y\t0\t↗\t極大 4\t↘\t極小 0\t↗\t4\n";
    // A constant has no table, only one sentence, even when the y'' row is asked for.
    QTest::newRow("zero") << quint::Coefficients{} << 1.0 << true
                          << "y = 0 は定数なので、増加も減少もしません (y' = 0)\n";
    QTest::newRow("constant") << quint::Coefficients{3, 0, 0, 0, 0, 0} << 1.0 << false
                              << "y = 3 は定数なので、増加も減少もしません (y' = 0)\n";
}

void ChangeTableTest::quintplot() {
    QFETCH(quint::Coefficients, c);
    QFETCH(double, zoom);
    QFETCH(bool, second);
    QFETCH(QString, tsv);
    QCOMPARE(quint_table(c, zoom, second), tsv);
}

void ChangeTableTest::nestplot_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("constant");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QString>("tsv");
    // The view reaches ±4, so only the poles at ±π/2 fall inside; the next ones lie at ±4.712. At
    // a pole the y' cell stays empty and the y cell says undefined.
    QTest::newRow("tan x: the poles split the row")
        << int(nest::kTan) << "1" << 0.25
        << "\t左端\t区間\t漸近線\t区間\t漸近線\t区間\t右端\n"
           "x\t-4\t…\t-1.5708\t…\t1.5708\t…\t4\n"
           "y'\t+\t+\t\t+\t\t+\t+\n"
           "y\t-1.15782\t↗\t定義されない\t↗\t定義されない\t↗\t1.15782\n";
    // y' is negative on both sides of 0, yet the pole keeps the two falling stretches apart.
    QTest::newRow("1/x: one pole") << int(nest::kPower) << "-1" << 1.0
                                   << "\t左端\t区間\t漸近線\t区間\t右端\n"
                                      "x\t-1\t…\t0\t…\t1\n"
                                      "y'\t−\t−\t\t−\t−\n"
                                      "y\t-1\t↘\t定義されない\t↘\t1\n";
}

void ChangeTableTest::nestplot() {
    QFETCH(int, kind);
    QFETCH(QString, constant);
    QFETCH(double, zoom);
    QFETCH(QString, tsv);
    QCOMPARE(nest_table(kind, constant.toUtf8().constData(), zoom), tsv);
}

void ChangeTableTest::flatStepsNeitherRiseNorFall() {
    // x/|x|: a jump at 0 between two constant stretches.
    CurvePoints pts;
    // The point is built by hand, so this case tests the table alone, without a solver. The
    // one-sided values -1 and 1 differ from the value 0 at the jump itself, which is the one the y
    // row shows.
    CurvePoint jump;
    jump.kinds = kind_bit(PointKind::jump);
    jump.jump_left = -1, jump.jump_right = 1, jump.y = 0, jump.guard_zero = true;
    pts.points = {jump};
    const CurveArithmetic f{[](double x) { return x < 0   ? -1.0
                                                  : x > 0 ? 1.0
                                                          : 0.0; },
                            [](double) { return 0.0; }, nullptr, true};
    QCOMPARE(change_table(pts, -1, 1, f, mapping(1), false).tsv(),
             QString("\t左端\t区間\t不連続点\t区間\t右端\n"
                     "x\t-1\t…\t0\t…\t1\n"
                     "y'\t0\t0\t0\t0\t0\n"
                     "y\t-1\t→\t0\t→\t1\n"));
}

void ChangeTableTest::valueRows() {
    // Rows hold x, y and y' of x^3 - x. Row 1 is x = -1 + 0.5 = -0.5, giving y = -0.125 + 0.5 =
    // 0.375 and y' = 0.75 - 1 = -0.25.
    const CurveArithmetic f = quint_arithmetic({0, -1, 0, 1, 0, 0});
    const ValueRows v = value_rows(-1, 0.5, 5, f);
    QCOMPARE(v.error, QString());
    QCOMPARE(v.rows.size(), size_t(5));
    QCOMPARE(v.rows[1], QStringList({"-0.5", "0.375", "-0.25"}));
    QCOMPARE(v.rows[4], QStringList({"1", "0", "2"}));
    // 1000 rows is the largest count accepted; 1001 is refused below.
    QCOMPARE(value_rows(0, 1, 1000, f).rows.size(), size_t(1000));
    // Refused in turn: a count too large, zero or fractional, a step of 0, a start that is no
    // number, an infinite step, and finite values whose sum overflows, as 1e308 + 1e308 exceeds
    // the largest double.
    for (const auto& [start, step, count] :
         {std::tuple{0.0, 1.0, 1001.0}, std::tuple{0.0, 1.0, 0.0}, std::tuple{0.0, 1.0, 2.5},
          std::tuple{0.0, 0.0, 3.0}, std::tuple{double(NAN), 1.0, 3.0},
          std::tuple{0.0, double(INFINITY), 3.0}, std::tuple{1e308, 1e308, 3.0}}) {
        const ValueRows bad = value_rows(start, step, count, f);
        QVERIFY(bad.rows.empty());
        QVERIFY(!bad.error.isEmpty());
    }
}

void ChangeTableTest::tangent_data() {
    QTest::addColumn<double>("x0");
    QTest::addColumn<double>("y0");
    QTest::addColumn<double>("s");
    QTest::addColumn<QString>("text");
    // The constant term is y0 - s * x0 = 0.125 - 0.75 * 0.5 = -0.25. The rows below cover the
    // shortened forms: a zero slope or zero constant drops its term, and a slope of 1 or -1 is
    // written without the digit.
    QTest::newRow("x^3 at 0.5") << 0.5 << 0.125 << 0.75 << "接線 y = 0.75x - 0.25";
    QTest::newRow("flat") << 0.0 << 2.0 << 0.0 << "接線 y = 2";
    QTest::newRow("through 0") << 1.0 << 1.0 << 1.0 << "接線 y = x";
    QTest::newRow("falling") << 0.0 << 1.0 << -1.0 << "接線 y = -x + 1";
    // Without a finite y0 there is no point to touch, so a message replaces the equation.
    QTest::newRow("no value") << 0.0 << double(NAN) << 1.0 << "接線はありません";
}

void ChangeTableTest::tangent() {
    QFETCH(double, x0);
    QFETCH(double, y0);
    QFETCH(double, s);
    QFETCH(QString, text);
    QCOMPARE(tangent_equation(x0, y0, s), text);
}

// Runs without a GUI application object, so the test needs no display.
QTEST_GUILESS_MAIN(ChangeTableTest)
#include "tst_change_table.moc"
