// The graph view's arithmetic and plot rules, without windows.
#include "graph/core/plot_mapping.h"
#include "graph/core/plot_rules.h"
#include "graph/core/sample_store.h"
#include "graph/core/viewport.h"
#include "tests/support/test_support.h"
#include "toolkit/core/number_text.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <vector>

using namespace tavolan;

namespace {

// One drawing call, in the order made. A circle leaves x2 and y2 at 0; coordinates are floats, so
// expected values are compared as floats too.
struct Op {
    bool is_line;
    float x1, y1, x2, y2;
    Colour colour;
};

// Records what a plot pass draws.
struct Recorder {
    std::vector<Op> ops;
    void circle(float x, float y, Colour c) { ops.push_back({false, x, y, 0, 0, c}); }
    void line(float x1, float y1, float x2, float y2, Colour c) { ops.push_back({true, x1, y1, x2, y2, c}); }
    int dots() const {
        return int(std::count_if(ops.begin(), ops.end(), [](const Op& o) { return !o.is_line; }));
    }
    int lines() const { return int(ops.size()) - dots(); }
};

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A 400 by 400 surface at zoom 1 with the origin at pixel (200, 200), so one unit is 200 pixels.
// The pixel figures in the tests below follow from this.
Viewport centred() {
    Viewport v;
    v.init(400, 400);
    v.compute_centre(400, 400);
    return v;
}

}  // namespace

class GraphTest : public QObject {
    Q_OBJECT
private slots:
    void zoomReadout_data();
    void zoomReadout();
    void panExample();
    void clickAtCentreMovesNothing();
    void zoomKeepsCentreOnWideSurface();
    void plotWindow_data();
    void plotWindow();
    void samplingGridAccumulates();
    void quintZeroRule();
    void quintAllZeroAndConstant();
    void nestJoining_data();
    void nestJoining();
    void nestDotPosition();
};

void GraphTest::zoomReadout_data() {
    QTest::addColumn<int>("bar");
    QTest::addColumn<QString>("afterBar");
    QTest::addColumn<QString>("afterGo");
    const char* bar_texts[] = {"0.001",  "0.002", "0.0039", "0.0078", "0.0156", "0.0313",
                               "0.0625", "0.125", "0.25",   "0.5",    "1"};
    // The readout after the bar is rounded to four places, but Go cuts the zoom to two: 0.015625
    // shows as 0.0156 and then 0.01, not 0.02. From exponent -7 down (0.0078125) nothing is left
    // and the text is 0.
    const char* go_texts[] = {"0", "0", "0", "0", "0.01", "0.03", "0.06", "0.12", "0.25", "0.5", "1"};
    for (int bar = -10; bar <= 0; ++bar)
        QTest::newRow(qPrintable(QString::number(bar))) << bar << bar_texts[bar + 10] << go_texts[bar + 10];
    for (int bar = 1; bar <= 10; ++bar) {
        const QString t = QString::number(1 << bar);
        QTest::newRow(qPrintable(t)) << bar << t << t;
    }
}

void GraphTest::zoomReadout() {
    QFETCH(int, bar);
    QFETCH(QString, afterBar);
    QFETCH(QString, afterGo);
    Viewport v = centred();
    v.set_zoom_exponent(bar, 400, 400);
    QCOMPARE(format_readout4(v.zoom), afterBar);
    QCOMPARE(format_qnumber(zoom_after_go(v.zoom)), afterGo);
}

void GraphTest::panExample() {
    Viewport v = centred();
    // The clicked point moves to the middle of the surface: x goes from 200 to 200 + 200 - 300 =
    // 100, y from 200 to 200 + 200 - 100 = 300. At zoom 1 home equals the origin. The centre in
    // units is (200 - 100) / 200 = 0.5, read after compute_centre has brought it up to date.
    v.pan(300, 100, 400, 400);
    TAVOLAN_COMPARE_EXACT(v.origin_x, 100.0);
    TAVOLAN_COMPARE_EXACT(v.origin_y, 300.0);
    TAVOLAN_COMPARE_EXACT(v.home_x, 100.0);
    TAVOLAN_COMPARE_EXACT(v.home_y, 300.0);
    v.compute_centre(400, 400);
    QCOMPARE(format_readout4(v.centre_x), QStringLiteral("0.5"));
    QCOMPARE(format_readout4(v.centre_y), QStringLiteral("0.5"));

    // Doubling the zoom doubles the centre's distance from the origin: 200 - 0.5 * 2 * 200 = 0
    // across and 200 + 200 = 400 down, as pixel y grows downwards.
    v.set_zoom_exponent(1, 400, 400);
    TAVOLAN_COMPARE_EXACT(v.zoom, 2.0);
    TAVOLAN_COMPARE_EXACT(v.origin_x, 0.0);
    TAVOLAN_COMPARE_EXACT(v.origin_y, 400.0);
    v.compute_centre(400, 400);
    TAVOLAN_COMPARE_EXACT(v.centre_x, 0.5);  // zooming keeps the view centre
    TAVOLAN_COMPARE_EXACT(v.map_x(0.5, 400), 200.5);
    TAVOLAN_COMPARE_EXACT(v.map_y(0.5, 400), 200.5);

    // Panning at zoom 2 keeps the relations: home is the zoom-1 origin.
    v.pan(250.7f, 200, 400, 400);
    // The click's fraction is dropped: 0 + 200 - 250 = -50, where rounding 250.7 would give -51.
    // Home becomes -25 + 100 = 75, which is where the same centre, now 0.625, puts the origin at
    // zoom 1.
    TAVOLAN_COMPARE_EXACT(v.origin_x, -50.0);
    TAVOLAN_COMPARE_EXACT(v.home_x, -50.0 / 2 + (1 - 0.5) * 200);
}

void GraphTest::clickAtCentreMovesNothing() {
    Viewport v = centred();
    v.set_zoom_exponent(3, 400, 400);
    const Viewport before = v;
    v.pan(200, 200, 400, 400);
    TAVOLAN_COMPARE_EXACT(v.origin_x, before.origin_x);
    TAVOLAN_COMPARE_EXACT(v.origin_y, before.origin_y);
    TAVOLAN_COMPARE_EXACT(v.home_x, before.home_x);
    TAVOLAN_COMPARE_EXACT(v.home_y, before.home_y);
}

// After a rescale the surface is no longer square: x and y each keep their
// own half size when the zoom moves the origin.
void GraphTest::zoomKeepsCentreOnWideSurface() {
    Viewport v;
    v.init(800, 400);
    // The origin starts at (400, 200) and moves to (300, 250). That is 100 of 400 pixels across
    // and 50 of 200 down, so both centres are 0.25 although the shifts differ.
    v.pan(500, 150, 800, 400);  // the point (0.25, 0.25) to the centre
    // The exponents follow one another on the same viewport, up, down and back to 0, so a drift in
    // any step would carry into the next and show.
    for (int bar : {1, 3, -2, 0}) {
        v.set_zoom_exponent(bar, 800, 400);
        const PlotMapping m = PlotMapping::of(v, 800, 400);
        TAVOLAN_COMPARE_EXACT(m.centre_x(), 0.25);
        TAVOLAN_COMPARE_EXACT(m.centre_y(), 0.25);
    }
}

void GraphTest::plotWindow_data() {
    QTest::addColumn<double>("px");
    QTest::addColumn<double>("py");
    QTest::addColumn<bool>("inside");
    QTest::newRow("centre") << 200.0 << 200.0 << true;
    QTest::newRow("lower bounds") << -200.0 << -200.0 << true;
    // The window reaches half a surface beyond each edge, bounds included: for 400 pixels that is
    // -200 to 600. A dot just off the surface therefore still counts as inside.
    QTest::newRow("upper bounds") << 600.0 << 600.0 << true;
    QTest::newRow("left of it") << -200.5 << 0.0 << false;
    QTest::newRow("below it") << 0.0 << 600.5 << false;
    QTest::newRow("origin -250 removes both axes") << -249.5 << 200.5 << false;
    QTest::newRow("nan") << kNaN << 0.0 << false;
    QTest::newRow("inf") << 0.0 << kInf << false;
    QTest::newRow("-inf") << -kInf << 0.0 << false;
}

void GraphTest::plotWindow() {
    QFETCH(double, px);
    QFETCH(double, py);
    QFETCH(bool, inside);
    QCOMPARE(in_plot_window(px, py, 400, 400), inside);
}

void GraphTest::samplingGridAccumulates() {
    Viewport v = centred();
    SampleStore s;
    int firsts = 0;
    std::vector<double> xs;
    sample_grid(
        s, v, 100,
        [&](double x0, double dx) {
            ++firsts;
            // Over the span -1 to 1, 100 samples give a step of 2 / 100 = 0.02. The start itself
            // is no sample: index 1 is at -0.98 and index 100 at about 1, so slot 0 of the store
            // is not checked.
            TAVOLAN_COMPARE_EXACT(x0, -1.0);
            TAVOLAN_COMPARE_EXACT(dx, 0.02);
        },
        [&](int, double x, double) { xs.push_back(x); });
    QCOMPARE(firsts, 1);
    QCOMPARE(s.sample_count, 100);
    QCOMPARE(int(xs.size()), 100);
    double acc = -1.0;
    for (int i = 1; i <= 100; ++i) {
        acc += 0.02;
        // The comparison has to be exact: QCOMPARE allows doubles a small tolerance, which would
        // let the running sum and the product pass as equal.
        TAVOLAN_COMPARE_EXACT(s.sample_x[i], acc);  // accumulated, not x0 + i*dx
    }
    QVERIFY(std::abs(s.sample_x[100] - 1.0) < 1e-12);
}

void GraphTest::quintZeroRule() {
    // At centre 0 and zoom 1 the sample nearest x = 0 is not exactly 0 after
    // accumulation, so it is plotted.
    Viewport v = centred();
    SampleStore s;
    sample_grid(
        s, v, kMaxSamples, [](double, double) {},
        [&](int k, double x, double) {
            s.sample_y[k] = x;
            s.sample_dy[k] = 1;
        });
    QVERIFY(s.sample_x[5000] != 0.0);
    QVERIFY(std::abs(s.sample_x[5000]) < 1e-12);
    Recorder r;
    exact_dot(r, v, 400, 400, 255, s.sample_x[5000], s.sample_y[5000]);
    QCOMPARE(r.dots(), 1);
    // None of these four adds a dot: x exactly 0, y exactly 0, not a number, and a value that maps
    // far outside the plot window. The count stays at the one dot drawn above.
    exact_dot(r, v, 400, 400, 255, 0.0, 1.0);
    exact_dot(r, v, 400, 400, 255, 0.5, 0.0);
    exact_dot(r, v, 400, 400, 255, 0.5, kNaN);
    exact_dot(r, v, 400, 400, 255, 0.5, 1e308);
    QCOMPARE(r.dots(), 1);
    // Unrounded position: the dot is at the mapping itself.
    TAVOLAN_COMPARE_EXACT(r.ops[0].x1, float(v.map_x(s.sample_x[5000], 400)));
}

void GraphTest::quintAllZeroAndConstant() {
    Viewport v = centred();
    SampleStore s;
    sample_grid(
        s, v, kMaxSamples, [](double, double) {},
        [&](int k, double, double) {
            s.sample_y[k] = 0;
            s.sample_dy[k] = 0;
        });
    Recorder r;
    plot_exact_dots(r, s, v, 400, 400, 255, 131071);
    QCOMPARE(r.dots(), 0);

    // Only the main curve changes; the derivative is still 0 everywhere and must add nothing, or
    // the count would exceed one dot per sample. Each dot lies at 200 - 0.5 * 200 + 0.5 = 100.5.
    for (int k = 1; k <= kMaxSamples; ++k) s.sample_y[k] = 0.5;
    plot_exact_dots(r, s, v, 400, 400, 255, 131071);
    QCOMPARE(r.dots(), kMaxSamples);
    for (const Op& o : r.ops) {
        TAVOLAN_COMPARE_EXACT(o.y1, 100.5f);
        QCOMPARE(o.colour, Colour(255));
    }
}

void GraphTest::nestJoining_data() {
    QTest::addColumn<QVector<double>>("xs");
    QTest::addColumn<QVector<double>>("ys");
    QTest::addColumn<bool>("join");
    QTest::addColumn<int>("dots");
    QTest::addColumn<int>("lines");
    using V = QVector<double>;
    QTest::newRow("three dots, two lines") << V{0.1, 0.2, 0.3} << V{0.1, 0.1, 0.1} << true << 3 << 2;
    QTest::newRow("unchecked draws no line") << V{0.1, 0.2, 0.3} << V{0.1, 0.1, 0.1} << false << 3 << 0;
    // The second sample maps to about 200 - 50 * 200, far outside the window, and forgets the
    // previous dot. The third starts afresh, so the only line joins the third and fourth.
    QTest::newRow("leaving and coming back is not joined")
        << V{0.1, 0.2, 0.3, 0.4} << V{0.1, 50.0, 0.1, 0.1} << true << 3 << 1;
    QTest::newRow("nan breaks the line") << V{0.1, 0.2, 0.3} << V{0.1, kNaN, 0.1} << true << 2 << 0;
    QTest::newRow("infinity breaks the line") << V{0.1, 0.2, 0.3} << V{0.1, -kInf, 0.1} << true << 2 << 0;
    // Unlike a NaN, a zero product does not break the curve for good: the sample gets its dot but
    // no line, and one line is still drawn in the row.
    QTest::newRow("x*y = 0 draws a dot without a line")
        << V{0.1, 0.2, 0.3} << V{0.1, 0.0, 0.1} << true << 3 << 1;
    // Column 0: x = -0.9975 maps to px 0.5, qx = floor(1.0) = 1; -1.0025 gives qx 0.
    QTest::newRow("a dot in column 0 is not joined to the next")
        << V{-1.0025, -0.99} << V{0.1, 0.1} << true << 2 << 0;
    // A marker of 0 stands for no previous dot, so a dot that really lands on pixel 0 cannot be
    // joined from. Here y = 1.0025 gives floor(200 - 200.5 + 1) = 0.
    QTest::newRow("a dot in row 0 is not joined to the next")
        << V{0.1, 0.2} << V{1.0025, 0.1} << true << 2 << 0;
}

void GraphTest::nestJoining() {
    QFETCH(QVector<double>, xs);
    QFETCH(QVector<double>, ys);
    QFETCH(bool, join);
    QFETCH(int, dots);
    QFETCH(int, lines);
    Viewport v = centred();
    Recorder r;
    PenMarkers pen;
    // One pen serves the whole row, since it carries the previous dot from call to call; the
    // samples must go in from first to last.
    for (int i = 0; i < xs.size(); ++i) rounded_joined_dot(r, pen, v, 400, 400, 255, join, 1, xs[i], ys[i]);
    QCOMPARE(r.dots(), dots);
    QCOMPARE(r.lines(), lines);
}

void GraphTest::nestDotPosition() {
    // The half pixel is added twice: qx = floor(origin + x*zoom*W/2 + 1).
    Viewport v = centred();
    Recorder r;
    PenMarkers pen;
    // Across, 200 + 100 + 1 = 301; down, 200 - 100 + 1 = 101. The dot is recorded before any line,
    // and the pen keeps the same position under curve index 1.
    rounded_joined_dot(r, pen, v, 400, 400, 255, true, 1, 0.5, 0.5);
    TAVOLAN_COMPARE_EXACT(r.ops[0].x1, 301.0f);
    TAVOLAN_COMPARE_EXACT(r.ops[0].y1, 101.0f);
    TAVOLAN_COMPARE_EXACT(pen.last_px[1], 301.0);
    QCOMPARE(pen.last_py[1], 101);
    TAVOLAN_COMPARE_EXACT(pen.last_px[0], 0.0);  // the other curve's marker is its own

    // The pass starts every curve without a previous dot.
    SampleStore s;
    s.sample_count = 2;
    s.sample_x[1] = 0.1;
    s.sample_y[1] = 0.1;
    s.sample_dy[1] = 0.2;
    s.sample_x[2] = 0.2;
    s.sample_y[2] = 0.1;
    s.sample_dy[2] = 0.2;
    Recorder pass;
    // The pen still holds the dot at (301, 101) from above. If the pass did not clear it, the
    // first dot of that curve would be joined to it and there would be three lines instead of two.
    plot_rounded_joined_dots(pass, pen, s, v, 400, 400, 255, 131071, true);
    QCOMPARE(pass.dots(), 4);
    QCOMPARE(pass.lines(), 2);
    // Interleaved sample by sample, main curve first; each curve joins its own dots.
    QCOMPARE(pass.ops[0].colour, Colour(255));
    QCOMPARE(pass.ops[1].colour, Colour(131071));
    // The second sample gives dot, line, dot, line at indexes 2 to 5, so the lines are at 3 and 5,
    // each in its own curve's colour.
    QVERIFY(pass.ops[3].is_line && pass.ops[3].colour == Colour(255));
    QVERIFY(pass.ops[5].is_line && pass.ops[5].colour == Colour(131071));
}

QTEST_GUILESS_MAIN(GraphTest)
#include "tst_graph.moc"
