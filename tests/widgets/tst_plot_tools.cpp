// What the graph view offers beyond the drawing itself, through real events on
// both programs: the trace marker and the Shift trace, the grid overlay, zoom
// at the pointer, Enter for Go and vector export.
#include "graph/core/grid_layout.h"
#include "graph/core/pointer_text.h"
#include "graph/widgets/graph_overlay.h"
#include "graph/widgets/graph_view.h"
#include "graph/widgets/key_help.h"
#include "graph/widgets/keyboard_trace.h"
#include "graph/widgets/svg_export.h"
#include "nestplot/windows/nestplot_app.h"
#include "quintplot/windows/quintplot_app.h"
#include "tests/support/program_fixture.h"
#include "tests/support/run_tool.h"
#include "tests/support/test_support.h"
#include "toolkit/core/number_text.h"
#include "toolkit/widgets/screen_reader.h"
#include "tuner/widgets/colortune_form.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

using namespace tavolan;
using testing::type_text;

namespace {

struct Quint : testing::ProgramFixture<quint::QuintplotApp> {
    DrawnPicture& drawn() const { return graph().drawn(); }
    SurfaceTip& tip() const { return graph().tip(); }
    PictureExport& picture() const { return graph().picture(); }
    GraphOverlay& overlay() const { return graph().overlay(); }
    void type(TextBox* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        type_text(box, text);
    }
};

struct Nest : testing::ProgramFixture<nest::NestplotApp> {
    Nest() : ProgramFixture(testing::Shown::AsStarted) {}
    DrawnPicture& drawn() const { return graph().drawn(); }
    SurfaceTip& tip() const { return graph().tip(); }
    PictureExport& picture() const { return graph().picture(); }
    GraphOverlay& overlay() const { return graph().overlay(); }
    nest::con_frm& panel() { return *app->con.peek(); }
};

// One of the two programs, as a test row chooses.
struct EitherProgram {
    explicit EitherProgram(bool nest) {
        if (nest)
            n = std::make_unique<Nest>();
        else
            q = std::make_unique<Quint>();
    }
    bool ok() const { return n ? n->ok() : q->ok(); }
    const char* error() const { return n ? n->error() : q->error(); }
    GraphView& graph() const { return n ? n->graph() : q->graph(); }
    void go() { n ? n->go() : q->go(); }
    std::unique_ptr<Quint> q;
    std::unique_ptr<Nest> n;
};

void wheel(QWidget* w, QPointF pos, int dy, Qt::KeyboardModifiers mods = {}) {
    QWheelEvent e(pos, w->mapToGlobal(pos), QPoint(), QPoint(0, dy), Qt::NoButton, mods, Qt::NoScrollPhase,
                  false);
    QApplication::sendEvent(w, &e);
}

// The function point the picture shows at the centre of the pixel under pos.
QPointF point_at(DrawnPicture& drawn, QPointF pos) {
    const PlotMapping m = drawn.mapping();
    return {m.x_of_pixel(int(std::floor(pos.x()))), m.y_of_pixel(int(std::floor(pos.y())))};
}

using testing::same_pixels;

// Every pixel lit in a (anything but the background) has a lit pixel of b
// within one pixel, in a colour near its own.
int unmatched_pixels(const QImage& a, const QImage& b, QRgb background) {
    // Antialiased edges are the colour at part strength: compare hues, not levels.
    auto near = [](QRgb p, QRgb q) {
        const double mp = std::max({qRed(p), qGreen(p), qBlue(p), 1}),
                     mq = std::max({qRed(q), qGreen(q), qBlue(q), 1});
        return std::abs(qRed(p) / mp - qRed(q) / mq) + std::abs(qGreen(p) / mp - qGreen(q) / mq) +
                   std::abs(qBlue(p) / mp - qBlue(q) / mq) <
               0.5;
    };
    int misses = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            if (!(std::abs(qRed(p) - qRed(background)) + std::abs(qGreen(p) - qGreen(background)) +
                      std::abs(qBlue(p) - qBlue(background)) >
                  120))
                continue;
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    const int u = x + dx, v = y + dy;
                    if (u >= 0 && v >= 0 && u < b.width() && v < b.height() && near(b.pixel(u, v), p))
                        found = true;
                }
            misses += !found;
        }
    return misses;
}

}  // namespace

class PlotToolsTest : public QObject {
    Q_OBJECT
private slots:
    void markerStandsOnDotsAndLeavesImage();
    void wheelKeepsPointUnderPointer_data();
    void wheelKeepsPointUnderPointer();
    void wheelStopsAtBarLimits();
    void fineDeltasAddUp();
    void keysZoomAboutCentre();
    void enterRunsGo();
    void coordinateText_data();
    void coordinateText();
    void tooltipAtDeepZoomReadsNonZero();
    void shiftTraceShowsNearestSample();
    void shiftAloneTogglesTrace();
    void clickRecentres_data();
    void clickRecentres();
    void gridNumbersOnTheirPixels();
    void gridNumbersInsideEdges_data();
    void gridNumbersInsideEdges();
    void gridStep_data();
    void gridStep();
    void svgMatchesPng_data();
    void svgMatchesPng();
    void saveFormatFollowsName();
    void f1ListsKeysOfItsWindow();
    void f1OpensOnTheFirstRow();
    void equationKeyBringsItsWindowForward();
    void rewrittenBoxIsSpoken();
    void f1ShowsEveryRowWhole();
    void keyListGoesWithItsWindow_data();
    void keyListGoesWithItsWindow();
    void mainWindowDeletedWithSurfaceFocused_data();
    void mainWindowDeletedWithSurfaceFocused();
};

// The cross stands on the pixel of the marked dot on either curve, is never
// drawn into the surface's image, and shows over it.
void PlotToolsTest::markerStandsOnDotsAndLeavesImage() {
    Quint q;
    QVERIFY2(q.ok(), q.error());
    q.go();
    const SampleStore& s = q.graph().samples;
    const int i = 6000;  // x = 0.2 at 10000 samples
    const QImage before = q.surface().image().copy();
    q.overlay().show_marker(TraceCurve::main, i);
    q.overlay().show_marker(TraceCurve::derivative, i);
    const std::optional<QPoint> main = q.overlay().marker_pixel(TraceCurve::main);
    const std::optional<QPoint> deriv = q.overlay().marker_pixel(TraceCurve::derivative);
    QVERIFY(main && deriv);
    const Viewport& v = q.graph().view;
    QCOMPARE(main->x(), int(std::floor(v.map_x(s.sample_x[i], 400))));
    QCOMPARE(main->y(), int(std::floor(v.map_y(s.sample_y[i], 400))));
    QCOMPARE(deriv->y(), int(std::floor(v.map_y(s.sample_dy[i], 400))));
    QCoreApplication::processEvents();
    QCOMPARE(q.surface().image(), before);
    const QImage shown = q.overlay().composed_image(true);
    QVERIFY(shown.pixel(main->x() + 5, main->y()) != before.pixel(main->x() + 5, main->y()));
    q.overlay().hide_markers();
    QCOMPARE(q.overlay().marker_sample(TraceCurve::main), -1);
    QCOMPARE(q.overlay().composed_image(true), before);
    // An index beyond the samples shows nothing.
    q.overlay().show_marker(TraceCurve::main, s.sample_count + 1);
    QVERIFY(!q.overlay().marker_pixel(TraceCurve::main));
}

// One notch at a point: the point keeps its place within a pixel, and bar,
// readouts, samples and picture all follow the new zoom.
void PlotToolsTest::wheelKeepsPointUnderPointer_data() {
    QTest::addColumn<bool>("nest");
    QTest::addColumn<QPointF>("pos");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("bar");
    QTest::addColumn<Qt::KeyboardModifiers>("mods");
    QTest::newRow("quintplot in") << false << QPointF(300.3, 120.7) << 120 << 1 << Qt::KeyboardModifiers();
    QTest::newRow("quintplot out, Ctrl")
        << false << QPointF(37, 351) << -120 << -1 << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("quintplot three notches")
        << false << QPointF(250, 260) << 360 << 3 << Qt::KeyboardModifiers();
    QTest::newRow("nestplot in") << true << QPointF(120.5, 80.2) << 120 << 1 << Qt::KeyboardModifiers();
}

void PlotToolsTest::wheelKeepsPointUnderPointer() {
    QFETCH(bool, nest);
    QFETCH(QPointF, pos);
    QFETCH(int, delta);
    QFETCH(int, bar);
    QFETCH(Qt::KeyboardModifiers, mods);
    EitherProgram p(nest);
    QVERIFY2(p.ok(), p.error());
    GraphView& g = p.graph();
    DrawnPicture& drawn = g.drawn();
    p.go();
    QCoreApplication::processEvents();
    const QPointF before = point_at(drawn, pos);
    const QImage picture = g.Picture1->image().copy();

    wheel(g.Picture1, pos, delta, mods);
    const double zoom = std::ldexp(1.0, bar);
    QCOMPARE(g.zoom_vsb->value(), bar);
    QCOMPARE(g.zoom_txt->text(), format_readout4(zoom));
    const PlotMapping m = drawn.mapping();
    TAVOLAN_COMPARE_EXACT(m.zoom, zoom);
    const QPointF after = point_at(drawn, pos);
    const double pixel = 2 / (zoom * 400);
    QVERIFY2(
        std::abs(after.x() - before.x()) <= pixel && std::abs(after.y() - before.y()) <= pixel,
        qPrintable(
            QStringLiteral("%1,%2 -> %3,%4").arg(before.x()).arg(before.y()).arg(after.x()).arg(after.y())));
    // Readouts and samples describe the new picture.
    QCOMPARE(g.centralx_txt->text(), format_readout4(m.centre_x()));
    QCOMPARE(g.centraly_txt->text(), format_readout4(m.centre_y()));
    const SampleStore& s = g.samples;
    QVERIFY(std::abs(s.sample_x[0] - (m.centre_x() - 1 / zoom)) < 1e-9);
    QVERIFY(std::abs(s.sample_x[s.sample_count] - (m.centre_x() + 1 / zoom)) < 1e-6);
    QVERIFY(!same_pixels(g.Picture1->image(), picture));
    // The dot of the sample nearest the pointer's x lies where the plot pass puts it.
    const int i = nearest_sample(s, after.x());
    double px = g.view.map_x(s.sample_x[i], 400), py = g.view.map_y(s.sample_y[i], 400);
    if (nest) px = std::floor(px + 0.5), py = std::floor(py + 0.5);
    if (py >= 1 && py < 399) QCOMPARE(g.Picture1->image().pixel(int(px) + 1, int(py)) & 0xFFFFFF, 0xFF0000u);
}

void PlotToolsTest::wheelStopsAtBarLimits() {
    Quint q;
    QVERIFY2(q.ok(), q.error());
    q.go();
    for (int k = 0; k < 12; ++k) wheel(q.graph().Picture1, {100, 100}, 120);
    QCOMPARE(q.graph().zoom_vsb->value(), 10);
    const quint64 drawings = q.surface().drawings();
    const QString x = q.graph().centralx_txt->text();
    wheel(q.graph().Picture1, {100, 100}, 120);  // past the limit: nothing at all
    QCOMPARE(q.surface().drawings(), drawings);
    QCOMPARE(q.graph().centralx_txt->text(), x);
    QVERIFY(q.warnings.isEmpty());
    // The way back starts at once, not after the notches spent at the limit.
    wheel(q.graph().Picture1, {100, 100}, -120);
    QCOMPARE(q.graph().zoom_vsb->value(), 9);
    QTest::keyClick(q.form, Qt::Key_0, Qt::ControlModifier);
    for (int k = 0; k < 12; ++k) QTest::keyClick(q.form, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(q.graph().zoom_vsb->value(), -10);
    TAVOLAN_COMPARE_EXACT(q.drawn().mapping().zoom, std::ldexp(1.0, -10));
}

void PlotToolsTest::fineDeltasAddUp() {
    Quint q;
    QVERIFY2(q.ok(), q.error());
    q.go();
    const quint64 drawings = q.surface().drawings();
    for (int k = 0; k < 3; ++k) wheel(q.graph().Picture1, {300, 300}, 30);
    QCOMPARE(q.graph().zoom_vsb->value(), 0);
    QCOMPARE(q.surface().drawings(), drawings);  // no redraw before a whole notch
    wheel(q.graph().Picture1, {300, 300}, 30);
    QCOMPARE(q.graph().zoom_vsb->value(), 1);
    TAVOLAN_COMPARE_EXACT(q.drawn().mapping().zoom, 2.0);
    // A delta at the end of the int range on top of a kept part goes all the
    // way, in its own direction.
    wheel(q.graph().Picture1, {300, 300}, 90);
    wheel(q.graph().Picture1, {300, 300}, std::numeric_limits<int>::max());
    QCOMPARE(q.graph().zoom_vsb->value(), 10);
    wheel(q.graph().Picture1, {300, 300}, -90);
    wheel(q.graph().Picture1, {300, 300}, std::numeric_limits<int>::min());
    QCOMPARE(q.graph().zoom_vsb->value(), -10);
}

// Ctrl+Plus and Ctrl+Minus keep the centre; Ctrl+0 goes back to zoom 1, also
// after the bar alone had moved.
void PlotToolsTest::keysZoomAboutCentre() {
    Quint q;
    QVERIFY2(q.ok(), q.error());
    q.go();
    QTest::mouseClick(q.graph().Picture1, Qt::LeftButton, {}, QPoint(300, 100));  // centre (0.5, 0.5)
    QTest::keyClick(q.form, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(q.graph().zoom_vsb->value(), 1);
    QCOMPARE(q.graph().centralx_txt->text(), QStringLiteral("0.5"));
    QCOMPARE(q.graph().centraly_txt->text(), QStringLiteral("0.5"));
    TAVOLAN_COMPARE_EXACT(q.drawn().mapping().centre_x(), 0.5);
    QTest::keyClick(q.form, Qt::Key_Equal, Qt::ControlModifier);
    QTest::keyClick(q.form, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(q.graph().zoom_vsb->value(), 1);
    TAVOLAN_COMPARE_EXACT(q.drawn().mapping().zoom, 2.0);
    q.graph().zoom_vsb->setValue(0);  // the bar alone: the picture stays at zoom 2
    TAVOLAN_COMPARE_EXACT(q.drawn().mapping().zoom, 2.0);
    QTest::keyClick(q.form, Qt::Key_0, Qt::ControlModifier);
    TAVOLAN_COMPARE_EXACT(q.drawn().mapping().zoom, 1.0);
    QCOMPARE(q.graph().zoom_txt->text(), QStringLiteral("1"));
    QCOMPARE(q.graph().centralx_txt->text(), QStringLiteral("0.5"));
}

// Return in a coefficient box or a slot constant gives the picture of the Go button.
void PlotToolsTest::enterRunsGo() {
    QImage by_button, by_enter;
    {
        Quint q;
        QVERIFY2(q.ok(), q.error());
        q.type(q.form->coef_txt[1], QStringLiteral("-0.5"));
        q.go();
        by_button = q.surface().image().copy();
    }
    {
        Quint q;
        QVERIFY2(q.ok(), q.error());
        q.type(q.form->coef_txt[1], QStringLiteral("-0.5"));
        QTest::keyClick(q.form->coef_txt[1], Qt::Key_Return);
        by_enter = q.surface().image().copy();
        QCOMPARE(q.form->Displayequation_txt->text(), QStringLiteral(" y   = 1(x^ 3)+-0.5(x^ 1)+ 0"));
        // The box's check runs first: out of range warns and writes 0, then Go plots.
        q.type(q.form->coef_txt[4], QStringLiteral("300"));
        QTest::keyClick(q.form->coef_txt[4], Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(q.warnings, QStringList{QStringLiteral(" 4乗項の係数の値は-100から100までです。")});
        QCOMPARE(q.form->coef_txt[4]->text(), QStringLiteral("0"));
    }
    QVERIFY(same_pixels(by_enter, by_button));

    QImage nest_button, nest_enter;
    {
        Nest n;
        QVERIFY2(n.ok(), n.error());
        n.panel().n8txt[5]->setText(QStringLiteral("2"));
        n.panel().go_btn[1]->click();
        nest_button = n.surface().image().copy();
    }
    {
        Nest n;
        QVERIFY2(n.ok(), n.error());
        TextBox* box = n.panel().n8txt[5];
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("2"));
        QTest::keyClick(box, Qt::Key_Return);
        nest_enter = n.surface().image().copy();
        QVERIFY(!n.panel().isVisible());  // as after the panel's Go
    }
    QVERIFY(same_pixels(nest_enter, nest_button));
}

void PlotToolsTest::coordinateText_data() {
    QTest::addColumn<double>("v");
    QTest::addColumn<double>("step");
    QTest::addColumn<QString>("text");
    // 10^-d no wider than a pixel, at every zoom: the exact value rounded.
    QTest::newRow("zoom 1: three decimals") << 0.5025 << 0.005 << "0.502";
    QTest::newRow("zoom 1/8") << -0.12375 << 0.04 << "-0.12";
    QTest::newRow("zoom 2^-10: a pixel 5 wide, no decimals") << -1023.7952 << 5.12 << "-1024";
    QTest::newRow("zoom 2^-10 at 1e9") << -1073097707.746 << 5.12 << "-1073097708";
    QTest::newRow("zoom 1024") << 4.8828125e-5 << 1 / 204800.0 << "4.9E-05";
    QTest::newRow("zoom 1024 off centre") << 0.50244140625 << 1 / 204800.0 << "0.502441";
    QTest::newRow("zoom 1024 at zero") << 0.0 << 1 / 204800.0 << "0";
    QTest::newRow("far out: 15 digits at most") << 123456789.123456789 << 1e-9 << "123456789.123457";
    QTest::newRow("huge") << 1e300 << 1e-6 << "1E+300";
    // Beyond 1.8e304 a value times 10^4 overflows; none of these is infinite.
    QTest::newRow("1e305") << 1e305 << 5.12 << "1E+305";
    QTest::newRow("largest double") << std::numeric_limits<double>::max() << 1e-6 << "1.79769313486232E+308";
    QTest::newRow("lowest double") << std::numeric_limits<double>::lowest() << 0.005
                                   << "-1.79769313486232E+308";
    QTest::newRow("smallest subnormal") << std::numeric_limits<double>::denorm_min() << 1 / 204800.0 << "0";
}

void PlotToolsTest::coordinateText() {
    QFETCH(double, v);
    QFETCH(double, step);
    QFETCH(QString, text);
    QCOMPARE(pointer_coordinate_text(v, step), text);
}

// At zoom 1024, ten pixels off the centre reads a non-zero number, and
// neighbouring pixels read differently.
void PlotToolsTest::tooltipAtDeepZoomReadsNonZero() {
    Quint q;
    QVERIFY2(q.ok(), q.error());
    q.go();
    QTest::keyClick(q.form, Qt::Key_0, Qt::ControlModifier);
    for (int k = 0; k < 10; ++k) QTest::keyClick(q.form, Qt::Key_Plus, Qt::ControlModifier);
    TAVOLAN_COMPARE_EXACT(q.drawn().mapping().zoom, 1024.0);
    const QString at = q.tip().text({210, 190}).section(QLatin1Char('\n'), 0, 0);
    QCOMPARE(at, QStringLiteral("x = 4.9E-05, y = 4.9E-05"));
    QStringList row;
    for (int x = 195; x < 206; ++x) row << q.tip().text({double(x), 200}).section(QLatin1Char(','), 0, 0);
    row.removeDuplicates();
    QCOMPARE(row.size(), 11);
}

// With Shift the tooltip snaps to the nearest sample and tells its x, y and
// dy/dx as stored; the markers stand on both curves and go with Shift.
void PlotToolsTest::shiftTraceShowsNearestSample() {
    Nest n;  // nestplot: the derivative is the program's difference quotient
    QVERIFY2(n.ok(), n.error());
    n.go();
    QCoreApplication::processEvents();
    const SampleStore& s = n.graph().samples;
    const QPointF pos(250.6, 120);
    const double x = n.drawn().mapping().x_of_pixel(250);
    const int i = nearest_sample(s, x);
    QVERIFY(i >= 1 && i <= s.sample_count);
    QVERIFY(std::abs(s.sample_x[i] - x) <= (s.sample_x[2] - s.sample_x[1]) / 2 + 1e-12);
    const QImage before = n.surface().image().copy();

    QMouseEvent move(QEvent::MouseMove, pos, n.surface().mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                     Qt::ShiftModifier);
    QApplication::sendEvent(&n.surface(), &move);
    // The stored x is 0.250000000000001: its numbers are said as the keyboard
    // trace says them, to the digits a pixel needs.
    QVERIFY(s.sample_x[i] != 0.25);
    QCOMPARE(QToolTip::text().section(QLatin1Char('\n'), 0, 0), QStringLiteral("x = 0.25, y = 1, dy/dx = 0"));
    QCOMPARE(n.overlay().marker_sample(TraceCurve::main), i);
    QCOMPARE(n.overlay().marker_sample(TraceCurve::derivative), i);
    const std::optional<QPoint> on_main = n.overlay().marker_pixel(TraceCurve::main);
    QVERIFY(on_main);
    QCOMPARE(on_main->x(), int(std::floor(n.graph().view.map_x(s.sample_x[i], 400) + 0.5)));
    QCOMPARE(on_main->y(), int(std::floor(n.graph().view.map_y(s.sample_y[i], 400) + 0.5)));
    QCoreApplication::processEvents();
    QVERIFY(same_pixels(n.surface().image(), before));  // nothing drawn into the image

    QMouseEvent plain(QEvent::MouseMove, pos, n.surface().mapToGlobal(pos), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(&n.surface(), &plain);
    QCOMPARE(n.overlay().marker_sample(TraceCurve::main), -1);
    QCOMPARE(QToolTip::text().section(QLatin1Char('\n'), 0, 0), n.tip().text(pos).section('\n', 0, 0));
    QVERIFY(QToolTip::text().endsWith(kPictureKeys));
    QToolTip::hideText();
}

// Shift pressed and let go with the pointer resting over the surface, while
// another control has the keyboard, puts the markers on the sample under the
// pointer and takes them away again, without a move of the mouse.
void PlotToolsTest::shiftAloneTogglesTrace() {
    Nest n;
    QVERIFY2(n.ok(), n.error());
    QVERIFY(testing::activate(n.form));
    n.go();
    QCoreApplication::processEvents();
    const QPoint pos(250, 120);
    QTest::mouseMove(&n.surface(), pos);
    QTRY_VERIFY(n.surface().underMouse());
    QCOMPARE(n.surface().mapFromGlobal(QCursor::pos()), pos);
    QCOMPARE(n.overlay().marker_sample(TraceCurve::main), -1);
    QWidget* keys = QApplication::focusWidget();
    QVERIFY(keys && keys != &n.surface());
    const int i = nearest_sample(n.graph().samples, n.drawn().mapping().x_of_pixel(pos.x()));
    QVERIFY(i >= 1);

    QTest::keyPress(keys, Qt::Key_Shift);
    QCOMPARE(n.overlay().marker_sample(TraceCurve::main), i);
    QCOMPARE(n.overlay().marker_sample(TraceCurve::derivative), i);
    QTest::keyRelease(keys, Qt::Key_Shift);
    QCOMPARE(n.overlay().marker_sample(TraceCurve::main), -1);
    QCOMPARE(n.overlay().marker_sample(TraceCurve::derivative), -1);
}

void PlotToolsTest::clickRecentres_data() {
    QTest::addColumn<bool>("nest");
    QTest::newRow("quintplot") << false;
    QTest::newRow("nestplot") << true;
}

// A click on the surface makes the point under it the centre, in both
// programs: the readouts say it and the picture is drawn about it.
void PlotToolsTest::clickRecentres() {
    QFETCH(bool, nest);
    EitherProgram p(nest);
    QVERIFY2(p.ok(), p.error());
    GraphView& g = p.graph();
    p.go();
    QTest::mouseClick(g.Picture1, Qt::LeftButton, {}, QPoint(260, 180));
    QCOMPARE(g.centralx_txt->text(), QStringLiteral("0.3"));
    QCOMPARE(g.centraly_txt->text(), QStringLiteral("0.1"));
    QCOMPARE(point_at(g.drawn(), {200, 200}), QPointF(0.3, 0.1));
}

// After a pan and a zoom the grid lines light the columns and rows of their
// values, the numbers stand beside them, and Ctrl+G takes everything away.
void PlotToolsTest::gridNumbersOnTheirPixels() {
    Quint q;
    QVERIFY2(q.ok(), q.error());
    q.go();
    QTest::mouseClick(q.graph().Picture1, Qt::LeftButton, {}, QPoint(260, 180));  // centre (0.3, 0.1)
    wheel(q.graph().Picture1, {200, 200}, 120);                                   // zoom 2 about it
    QCoreApplication::processEvents();
    const QImage plain = q.overlay().composed_image();
    QVERIFY(same_pixels(plain, q.surface().image()));
    QTest::keyClick(q.form, Qt::Key_G, Qt::ControlModifier);
    QVERIFY(q.overlay().grid_shown());
    const PlotMapping m = q.drawn().mapping();
    const GridLayout g = q.overlay().grid();
    TAVOLAN_COMPARE_EXACT(g.step_x, 0.1);  // 40 pixels at 400 pixels per unit
    QVERIFY(!g.xs.empty() && !g.ys.empty());
    const QImage shown = q.overlay().composed_image();
    for (const GridLine& l : g.xs) {
        QCOMPARE(l.pixel, int(std::floor(q.graph().view.map_x(l.value, 400))));
        QCOMPARE(l.label, format_qnumber(l.value));
        QVERIFY(std::abs(m.x_of_pixel(l.pixel) - l.value) <= 1 / 400.0);
    }
    const GridLine& one =
        *std::find_if(g.xs.begin(), g.xs.end(), [](const GridLine& l) { return l.label == "0.4"; });
    // A line pixel in an empty stretch of its column differs from the picture; its neighbours do not.
    int row = 5;
    QVERIFY(shown.pixel(one.pixel, row) != plain.pixel(one.pixel, row));
    QCOMPARE(shown.pixel(one.pixel + 1, row), plain.pixel(one.pixel + 1, row));
    for (const GridLine& l : g.ys) QCOMPARE(l.pixel, int(std::floor(q.graph().view.map_y(l.value, 400))));
    // The lines are the pixels of one-pixel cosmetic lines through the pixel
    // centres, crossings blended twice; the numbers' boxes aside.
    QImage lines = plain.copy();
    {
        QPainter painter(&lines);
        QColor ink = overlay_ink(q.surface().back_colour());
        ink.setAlpha(80);
        painter.setPen(QPen(ink, 0));
        for (const GridLine& l : g.xs)
            painter.drawLine(QPointF(l.pixel + 0.5, 0), QPointF(l.pixel + 0.5, 400));
        for (const GridLine& l : g.ys)
            painter.drawLine(QPointF(0, l.pixel + 0.5), QPointF(400, l.pixel + 0.5));
    }
    QRegion numbers;
    for (const auto& [text, rect] : grid_label_rects(g, m, QFontMetrics(overlay_label_font())))
        numbers += rect;
    int line_pixels = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x) {
            if (numbers.contains(QPoint(x, y))) continue;
            line_pixels += lines.pixel(x, y) != plain.pixel(x, y);
            if (shown.pixel(x, y) != lines.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("pixel %1, %2: %3 for %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(shown.pixel(x, y), 0, 16)
                                     .arg(lines.pixel(x, y), 0, 16)));
        }
    QVERIFY(line_pixels > 400);
    // The numbers: the x axis is at row 240 here, the label "0.4" just right of its line under it.
    QCOMPARE(g.label_row, 240);
    QCOMPARE(g.label_row, int(std::floor(m.origin_y + 0.5)));
    bool found = false;
    for (const auto& [text, rect] : grid_label_rects(g, m, QFontMetrics(overlay_label_font()))) {
        if (text != QLatin1String("0.4")) continue;  // the x axis's numbers come first
        found = true;
        QCOMPARE(rect.left(), one.pixel + 2);
        QCOMPARE(rect.top(), g.label_row + 2);
        int changed = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                changed += shown.pixel(x, y) != plain.pixel(x, y);
        QVERIFY(changed > 10);
        break;
    }
    QVERIFY(found);
    // Export and copy take what the screen shows; the surface's image never changes.
    QVERIFY(same_pixels(q.surface().image(), plain));
    QTest::keyClick(q.form, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(same_pixels(QGuiApplication::clipboard()->image(), shown));
    // Zoomed again, the grid and its numbers follow the new picture.
    wheel(q.graph().Picture1, {200, 200}, 120);
    QCoreApplication::processEvents();
    const PlotMapping m2 = q.drawn().mapping();
    const GridLayout g2 = q.overlay().grid();
    QVERIFY(g2.step_x != g.step_x);
    const QImage plain2 = q.surface().image();
    const QImage shown2 = q.overlay().composed_image();
    for (const auto& [text, rect] : grid_label_rects(g2, m2, QFontMetrics(overlay_label_font()))) {
        int changed = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                changed += shown2.pixel(x, y) != plain2.pixel(x, y);
        QVERIFY2(changed > 10, qPrintable(text));
    }
    QTest::keyClick(q.form, Qt::Key_G, Qt::ControlModifier);
    QVERIFY(!q.overlay().grid_shown());
    QVERIFY(same_pixels(q.overlay().composed_image(), plain2));
    // On a light background the ink turns dark.
    QCOMPARE(overlay_ink(0xFFFFFF), QColor(0, 0, 0));
    QCOMPARE(overlay_ink(0x000000), QColor(255, 255, 255));
}

void PlotToolsTest::gridNumbersInsideEdges_data() {
    QTest::addColumn<double>("origin_x");
    QTest::addColumn<double>("origin_y");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QString>("edge_label");
    QTest::addColumn<bool>("shown");
    // The line of 1.05 at column 390 (its number would end at 414), that of
    // 0.25 at row 3 (its number would start above the surface).
    QTest::newRow("moved in at the right") << -450.5 << 202.5 << 4.0 << "1.05" << true;
    QTest::newRow("moved in at the top") << -450.5 << 202.5 << 4.0 << "0.25" << true;
    // The line of 0.015 at column 398: moved in, it would cover "0.01" (the
    // rows show y about 10).
    QTest::newRow("left out beside its neighbour") << 277.5 << 80200.0 << 40.0 << "0.015" << false;
}

// A number that would run past an edge ends at the edge, or is left out when
// it would then cover its neighbour; none is cut.
void PlotToolsTest::gridNumbersInsideEdges() {
    QFETCH(double, origin_x);
    QFETCH(double, origin_y);
    QFETCH(double, zoom);
    QFETCH(QString, edge_label);
    QFETCH(bool, shown);
    const PlotMapping m{origin_x, origin_y, zoom, 400, 400};
    const GridLayout g = grid_layout(m);
    const QFontMetrics fm(overlay_label_font());
    const auto labels = grid_label_rects(g, m, fm);
    bool found = false;
    for (size_t i = 0; i < labels.size(); ++i) {
        const auto& [text, rect] = labels[i];
        QVERIFY2(QRect(0, 0, 400, 400).contains(rect), qPrintable(text));
        QCOMPARE(rect.width(), fm.horizontalAdvance(text) + 2);
        for (size_t j = 0; j < i; ++j) QVERIFY2(!labels[j].second.intersects(rect), qPrintable(text));
        if (text != edge_label) continue;
        found = true;
        QVERIFY(rect.right() == 399 || rect.top() == 0);
    }
    QCOMPARE(found, shown);
}

void PlotToolsTest::gridStep_data() {
    QTest::addColumn<double>("pixels_per_unit");
    QTest::addColumn<double>("step");
    QTest::newRow("zoom 1") << 200.0 << 0.2;
    QTest::newRow("zoom 2") << 400.0 << 0.1;
    QTest::newRow("zoom 1024") << 204800.0 << 0.0002;
    QTest::newRow("zoom 1/1024") << 200 / 1024.0 << 500.0;
    QTest::newRow("exactly 40") << 40.0 << 1.0;
    QTest::newRow("zero") << 0.0 << 1.0;
}

void PlotToolsTest::gridStep() {
    QFETCH(double, pixels_per_unit);
    QFETCH(double, step);
    QVERIFY(std::abs(grid_step(pixels_per_unit) - step) <= step * 1e-12);
}

// The SVG rendered back at 400 x 400 lights the PNG's dots and lines within a
// pixel, and nothing the PNG leaves dark; the curves overlap in places, so
// the colour on top is checked there too.
void PlotToolsTest::svgMatchesPng_data() {
    QTest::addColumn<bool>("nest");
    QTest::addColumn<bool>("grid");
    QTest::newRow("quintplot") << false << false;
    QTest::newRow("quintplot panned and zoomed") << false << true;
    QTest::newRow("nestplot joined") << true << false;
}

void PlotToolsTest::svgMatchesPng() {
    QFETCH(bool, nest);
    QFETCH(bool, grid);
    const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
    if (rsvg.isEmpty()) QSKIP("rsvg-convert (librsvg2-bin) is not installed");
    EitherProgram p(nest);
    QVERIFY2(p.ok(), p.error());
    GraphView& g = p.graph();
    if (nest) {
        p.n->form->linechk->setChecked(true);
        p.n->go();
    } else {
        p.q->go();
        if (grid) {
            QTest::mouseClick(g.Picture1, Qt::LeftButton, {}, QPoint(260, 180));
            wheel(g.Picture1, {150, 90}, 240);
        }
    }
    GraphOverlay& overlay = g.overlay();
    overlay.set_grid_shown(grid);
    const QImage png = overlay.composed_image();
    QTemporaryDir dir;
    const QString svg_path = dir.filePath(QStringLiteral("graph.svg")),
                  out = dir.filePath(QStringLiteral("back.png"));
    QFile f(svg_path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(g.picture().svg());
    f.close();
    const testing::ToolRun rendered =
        testing::run_tool(rsvg,
                          {QStringLiteral("-w"), QStringLiteral("400"), QStringLiteral("-h"),
                           QStringLiteral("400"), svg_path, QStringLiteral("-o"), out},
                          60000);
    QVERIFY2(rendered.code == 0, qPrintable(rendered.output));
    QImage back(out);
    QCOMPARE(back.size(), QSize(400, 400));
    back = back.convertToFormat(QImage::Format_RGB32);
    const QRgb black = qRgb(0, 0, 0);
    // Text is shaped by two different renderers: the numbers' boxes are left out.
    QImage a = png, b = back;
    if (grid) {
        const PlotMapping m = g.drawn().mapping();
        for (const auto& [text, rect] :
             grid_label_rects(overlay.grid(), m, QFontMetrics(overlay_label_font()))) {
            QPainter pa(&a), pb(&b);
            pa.fillRect(rect.adjusted(-2, -2, 2, 2), Qt::black);
            pb.fillRect(rect.adjusted(-2, -2, 2, 2), Qt::black);
        }
    }
    QCOMPARE(unmatched_pixels(a, b, black), 0);
    QCOMPARE(unmatched_pixels(b, a, black), 0);
    // The dots are zero-length segments of a few paths, not an element each;
    // quintplot's default picture (18171 dots) stays small.
    const QByteArray doc = g.picture().svg();
    QVERIFY(doc.contains("<svg"));
    QCOMPARE(doc.count("<ellipse") + doc.count("<circle"), 0);
    QVERIFY2(doc.count("h0") > 100, doc.left(2000).constData());
    QVERIFY2(doc.count("<path") < 20, doc.left(2000).constData());
    if (!nest && !grid) QVERIFY2(doc.size() <= 510000, QByteArray::number(doc.size()).constData());
}

// The format follows the name's extension; the dialog's SVG filter adds it.
void PlotToolsTest::saveFormatFollowsName() {
    Quint q;
    QVERIFY2(q.ok(), q.error());
    q.go();
    QTemporaryDir dir;
    QString chosen;
    q.picture().set_save_dialog([&](QWidget*, const QString&) { return chosen; });
    chosen = dir.filePath(QStringLiteral("graph.svg"));
    QVERIFY(q.picture().save_picture());
    QFile svg(chosen);
    QVERIFY(svg.open(QIODevice::ReadOnly));
    QVERIFY(svg.read(400).contains("<svg"));
    chosen = dir.filePath(QStringLiteral("graph.png"));
    QVERIFY(q.picture().save_picture());
    QVERIFY(same_pixels(QImage(chosen), q.surface().image()));
    QVERIFY(q.warnings.isEmpty());
}

namespace {

QStringList key_list_column(KeyHelp& help, int column) {
    QStringList cells;
    for (int r = 0; r < help.table()->rowCount(); ++r) cells << help.table()->item(r, column)->text();
    return cells;
}

template <class Fixture>
KeyHelp* press_f1(Fixture& f) {
    if (!testing::activate(f.form)) return nullptr;
    QTest::keyClick(f.form, Qt::Key_F1);
    return f.form->template findChild<KeyHelp*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace

// F1 lists every key and mouse action of its window, in Japanese, and
// Escape closes the list again.
void PlotToolsTest::f1ListsKeysOfItsWindow() {
    Quint q;
    QVERIFY2(q.ok(), q.error());
    KeyHelp* help = press_f1(q);
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QVERIFY(help->isWindow());
    QVERIFY(help->windowTitle().contains(QStringLiteral("キー操作")));
    const QStringList keys = key_list_column(*help, 0);
    for (const char* key : {"Alt+G", "Return (係数の欄)", "Ctrl+S", "Ctrl+Shift+C", "Ctrl+G", "Ctrl+P",
                            "Ctrl+0", "Home, End", "Down, Up", "F1"})
        QVERIFY2(keys.contains(QString::fromUtf8(key)), key);
    QVERIFY(!key_list_column(*help, 1).contains(QString()));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(help->table(), &escape);
    QVERIFY(!help->isVisible());
    QCOMPARE(press_f1(q), help);  // the same list again, not a second one
    QVERIFY(help->isVisible());

    Nest n;
    QVERIFY2(n.ok(), n.error());
    KeyHelp* nest_help = press_f1(n);
    QVERIFY(nest_help);
    QVERIFY(key_list_column(*nest_help, 0).contains(QStringLiteral("Alt+Q")));
    QVERIFY(key_list_column(*nest_help, 0).contains(QStringLiteral("Return (パネルの定数の欄)")));
}

// Every opening of F1 starts on the first row, with the keyboard in the list,
// wherever the row was left at the last close.
void PlotToolsTest::f1OpensOnTheFirstRow() {
    Quint q;
    QVERIFY2(q.ok(), q.error());
    KeyHelp* help = press_f1(q);
    QVERIFY(help);
    QTRY_COMPARE(help->table()->currentRow(), 0);
    QTest::keyClick(help->table(), Qt::Key_Down);
    QTest::keyClick(help->table(), Qt::Key_Down);
    QCOMPARE(help->table()->currentRow(), 2);
    QTest::keyClick(help->table(), Qt::Key_Escape);
    QVERIFY(!help->isVisible());
    QCOMPARE(press_f1(q), help);
    QVERIFY(help->isVisible());
    // The row becomes current as the list gets the keys, so that it is spoken.
    QTRY_COMPARE(help->table()->currentRow(), 0);
    QCOMPARE(QApplication::focusWidget(), help->table());
    const QStringList keys = key_list_column(*help, 0);
    QVERIFY(keys.contains(QStringLiteral("Enter (描画面)")));
    QVERIFY(!keys.contains(QStringLiteral("Ctrl+Shift+Q (この窓とパネル)")));  // nestplot's alone
}

// Ctrl+Shift+Q in nestplot's main window and panel brings the equation
// window forward when it is open, and says so when it is not.
void PlotToolsTest::equationKeyBringsItsWindowForward() {
    Nest n;
    QVERIFY2(n.ok(), n.error());
    nest::equ_frm& equ = n.app->equ.get();
    equ.show();
    for (QWidget* from : std::initializer_list<QWidget*>{n.form, &n.panel()}) {
        QVERIFY(testing::activate(from));
        QTest::keyClick(from, Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(QTest::qWaitForWindowActive(&equ));
        QCOMPARE(QApplication::activeWindow(), &equ);
    }
    equ.hide();
    QVERIFY(testing::activate(n.form));
    QTest::keyClick(n.form, Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QApplication::activeWindow(), n.form);
    QVERIFY(!equ.isVisible());
    QCOMPARE(last_announcement(n.form), nest::kNoEquationWindow);
    QVERIFY(key_list_column(*press_f1(n), 0).contains(QStringLiteral("Ctrl+Shift+Q (この窓とパネル)")));
}

// A check that rewrites a box after its warning says the box's new value.
void PlotToolsTest::rewrittenBoxIsSpoken() {
    Quint q;
    QVERIFY2(q.ok(), q.error());
    QVERIFY(testing::activate(q.form));
    q.type(q.form->coef_txt[3], QStringLiteral("500"));
    q.go();
    QCOMPARE(q.warnings.size(), 1);
    QCOMPARE(q.form->coef_txt[3]->text(), QStringLiteral("0"));
    QCOMPARE(last_announcement(q.form), QStringLiteral("係数 x^3 は 0 になりました"));

    // A log base of 1 met while arrowing through the slot's list.
    Nest n;
    QVERIFY2(n.ok(), n.error());
    nest::con_frm& panel = n.panel();
    QVERIFY(testing::activate(&panel));
    panel.n8txt[1]->write(QStringLiteral("1"));
    panel.f8lst[1]->write_index(nest::kLog - 1);
    panel.f8lst[1]->setFocus();
    QTest::keyClick(panel.f8lst[1], Qt::Key_Down);
    QCOMPARE(panel.f8lst[1]->currentRow(), int(nest::kLog));
    QCOMPARE(panel.n8txt[1]->text(), QStringLiteral("10"));
    QCOMPARE(n.warnings.size(), 1);
    QCOMPARE(last_announcement(&panel), QStringLiteral("定数 1 は 10 になりました"));
}

namespace {

// Every row and column of the list lies whole inside its view, so no scroll
// bar hides a row.
void expect_every_row_whole(KeyHelp* help) {
    QVERIFY(help && help->isVisible());
    QTableWidget* table = help->table();
    QTRY_COMPARE(table->verticalScrollBar()->maximum(), 0);
    QCOMPARE(table->horizontalScrollBar()->maximum(), 0);
    const QRect view = table->viewport()->rect();
    for (int r = 0; r < table->rowCount(); ++r)
        for (int c = 0; c < table->columnCount(); ++c) {
            const QRect cell = table->visualRect(table->model()->index(r, c));
            QVERIFY2(view.contains(cell), qPrintable(table->item(r, c)->text()));
        }
}

}  // namespace

void PlotToolsTest::f1ShowsEveryRowWhole() {
    Quint q;
    QVERIFY2(q.ok(), q.error());
    expect_every_row_whole(press_f1(q));
    Nest n;
    QVERIFY2(n.ok(), n.error());
    expect_every_row_whole(press_f1(n));
}

// The list belongs to its main window: unloading the window takes it away,
// and an open list never keeps the program running.
void PlotToolsTest::keyListGoesWithItsWindow_data() {
    QTest::addColumn<bool>("close_box");  // else Exit
    QTest::newRow("close box") << true;
    QTest::newRow("Exit") << false;
}

void PlotToolsTest::keyListGoesWithItsWindow() {
    QFETCH(bool, close_box);
    Quint q;
    QVERIFY2(q.ok(), q.error());
    QPointer<KeyHelp> help = press_f1(q);
    QVERIFY(help && help->isVisible());
    QVERIFY(!help->testAttribute(Qt::WA_QuitOnClose));
    if (close_box)
        q.form->close();
    else
        QTest::mouseClick(q.form->exit_btn, Qt::LeftButton);
    QVERIFY(!help || !help->isVisible());
    QVERIFY(q.app->ended());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!help);
}

// How a main window goes while its surface has the keyboard focus.
enum class Going {
    Closed,        // its close box: hidden, then its deferred delete
    Deleted,       // the window object deleted while it is shown
    SurfaceFirst,  // the surface deleted before its window and the view
};

// The graph view watches the surface through an event filter, and the
// surface's own destruction sends it FocusAboutToChange and FocusOut when it
// still has the focus, which must reach none of the view's helpers once the
// view is gone, nor once the surface is on its way out. A hidden
// window keeps its focus widget when a popup is open (the application's
// focus then stays where the popup found it), as a compositor's late
// deactivation does too: here a text box's context menu in another window
// (quintplot: the tuner, nestplot: the panel), opened by a right click that
// leaves the focus in the active main window. The surface first gets the
// keyboard trace's point, or the Shift trace's marker and its tooltip.
template <class Fixture>
void delete_with_surface_focused(Fixture& f, QLineEdit* other_box, const QString& shown, Going going) {
    QVERIFY(testing::activate(f.form));
    f.go();
    QCoreApplication::processEvents();
    Surface& surface = f.surface();
    surface.setFocus();
    QVERIFY(surface.hasFocus());
    if (shown == QLatin1String("keyboard trace")) {
        QTest::keyClick(&surface, Qt::Key_Right);
        QVERIFY(f.graph().trace().marker_visible());
    } else if (shown == QLatin1String("shift trace")) {
        const QPointF pos(200.5, 200.5);
        QMouseEvent move(QEvent::MouseMove, pos, surface.mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                         Qt::ShiftModifier);
        QApplication::sendEvent(&surface, &move);
        QVERIFY(f.graph().overlay().marker_sample(TraceCurve::main) > 0);
        QVERIFY(QToolTip::isVisible());
    }
    // The right button's press, then the context menu event the window system makes of it.
    QTest::mouseClick(other_box, Qt::RightButton, {}, QPoint(4, 4));
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(4, 4), other_box->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(other_box, &menu);
    QVERIFY(QApplication::activePopupWidget());
    QVERIFY(surface.hasFocus());

    QPointer<QWidget> form = f.form;
    if (going == Going::Closed) {
        f.form->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } else if (going == Going::Deleted) {
        delete f.form;
    } else {
        delete &surface;
        QVERIFY(!f.graph().watches_surface());
        QTest::keyClick(f.form, Qt::Key_Shift);
        delete f.form;
    }
    QVERIFY(form.isNull());
    // Shift still reaches the application's filters, and the menu and the tooltip go.
    if (QWidget* popup = QApplication::activePopupWidget()) {
        QTest::keyClick(popup, Qt::Key_Shift);
        popup->close();
    }
    QToolTip::hideText();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void PlotToolsTest::mainWindowDeletedWithSurfaceFocused_data() {
    QTest::addColumn<bool>("nestplot");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<Going>("going");
    for (bool nest : {false, true})
        for (const char* shown : {"focus", "keyboard trace", "shift trace"})
            for (Going going : {Going::Closed, Going::Deleted, Going::SurfaceFirst})
                QTest::addRow("%s, %s, %s", nest ? "nestplot" : "quintplot", shown,
                              going == Going::Closed    ? "closed"
                              : going == Going::Deleted ? "deleted"
                                                        : "surface first")
                    << nest << QString::fromLatin1(shown) << going;
}

void PlotToolsTest::mainWindowDeletedWithSurfaceFocused() {
    QFETCH(bool, nestplot);
    QFETCH(QString, shown);
    QFETCH(Going, going);
    if (nestplot) {
        Nest n;
        QVERIFY2(n.ok(), n.error());
        delete_with_surface_focused(n, n.panel().n8txt[1], shown, going);
    } else {
        Quint q;
        QVERIFY2(q.ok(), q.error());
        q.app->show_tuner();
        delete_with_surface_focused(q, q.app->tuner.peek()->Text3, shown, going);
    }
}

QTEST_MAIN(PlotToolsTest)
#include "tst_plot_tools.moc"
