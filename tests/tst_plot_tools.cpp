// What the graph view offers beyond the drawing itself, through real events on
// both programs: the trace marker and the Shift trace, the grid overlay, zoom
// at the pointer, Enter for Go, full-width input and vector export.
#include <QApplication>
#include <QtTest>
#include <memory>

#include "graph_extras.h"
#include "grid_layout.h"
#include "nestplot_app.h"
#include "number_text.h"
#include "overlay.h"
#include "quintplot_app.h"

using namespace tavolan;

namespace {

struct Quint {
    std::unique_ptr<quint::QuintplotApp> app = std::make_unique<quint::QuintplotApp>();
    QStringList warnings;
    quint::Form1* form = nullptr;
    Quint() {
        app->set_warning_sink([this](const QString& t) { warnings << t; });
        app->set_end_action([] {});
        form = &app->start();
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }
    GraphView& graph() const { return *form->graph; }
    GraphExtras& extras() const { return *graph_extras(*form->graph); }
    GraphOverlay& overlay() const { return *graph_overlay(*form->graph); }
    Surface& surface() const { return *form->graph->Picture1; }
    void go() { QTest::mouseClick(form->go_btn, Qt::LeftButton); }
};

}  // namespace

class PlotToolsTest : public QObject {
    Q_OBJECT
private slots:
    void markerStandsOnDotsAndLeavesImage();
};

// The cross stands on the pixel of the marked dot on either curve, is never
// drawn into the surface's image, and shows over it.
void PlotToolsTest::markerStandsOnDotsAndLeavesImage() {
    Quint q;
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

QTEST_MAIN(PlotToolsTest)
#include "tst_plot_tools.moc"
