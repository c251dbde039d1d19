// What the picture tells about itself: the coordinates under the mouse in its
// tooltip, computed by the inverse of the drawing's mapping, and the
// description a screen reader reads, both following the picture as drawn.
#include "graph/core/plot_mapping.h"
#include "graph/widgets/graph_view.h"
#include "quintplot/windows/quintplot_app.h"
#include "tests/support/program_fixture.h"
#include "tests/support/test_support.h"
#include "toolkit/widgets/translations.h"

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QtTest>

#include <cmath>

using namespace tavolan;

namespace {

struct Quint : testing::ProgramFixture<quint::QuintplotApp> {
    Quint() : ProgramFixture(testing::Shown::Active) {}
    DrawnPicture& drawn() const { return graph().drawn(); }
    SurfaceTip& tip() const { return graph().tip(); }
    void set_coefficients(const QList<double>& c) {  // c5 .. c0
        for (int i = 0; i < 6; ++i) form->coef_txt[5 - i]->setText(QString::number(c[i]));
    }
    QString coordinates(QPointF pos) const { return tip().text(pos).section(QLatin1Char('\n'), 0, 0); }
};

}  // namespace

class TooltipTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void inverseMapping_data();
    void inverseMapping();
    void surfaceShowsEveryDrawing();
    void tooltipDescribesDrawnPicture_data();
    void tooltipDescribesDrawnPicture();
    void tooltipEventAndContextMenu();
    void tooltipInsideSurface_data();
    void tooltipInsideSurface();
    void descriptionFollowsPlots();
};

void TooltipTest::initTestCase() {
    // As the program does before its first window.
    QVERIFY(install_translations());
}

// The inverse against the forward mapping, on views reached the way the user
// reaches them: start-up, pans, the zoom bar at both ends, and a stretched
// surface after a layout rescale (which moves the origin without home).
void TooltipTest::inverseMapping_data() {
    QTest::addColumn<double>("w");
    QTest::addColumn<double>("h");
    QTest::addColumn<QPointF>("pan");
    QTest::addColumn<int>("bar");
    QTest::addColumn<bool>("rescaled");
    QTest::newRow("start-up") << 400.0 << 400.0 << QPointF(200, 200) << 0 << false;
    QTest::newRow("panned") << 400.0 << 400.0 << QPointF(300, 100) << 0 << false;
    QTest::newRow("zoomed in") << 400.0 << 400.0 << QPointF(200, 200) << 10 << false;
    QTest::newRow("zoomed out") << 400.0 << 400.0 << QPointF(200, 200) << -10 << false;
    QTest::newRow("panned, zoomed") << 400.0 << 400.0 << QPointF(17, 389) << 3 << false;
    QTest::newRow("panned, zoomed out") << 400.0 << 400.0 << QPointF(399, 0) << -4 << false;
    QTest::newRow("stretched") << 617.0 << 259.0 << QPointF(40, 250) << 2 << true;
}

void TooltipTest::inverseMapping() {
    QFETCH(double, w);
    QFETCH(double, h);
    QFETCH(QPointF, pan);
    QFETCH(int, bar);
    QFETCH(bool, rescaled);
    Viewport v;
    v.init(w, h);
    v.pan(float(pan.x()), float(pan.y()), w, h);
    v.set_zoom_exponent(bar, w, h);
    v.compute_centre(w, h);
    if (rescaled) v.origin_x = w / 2, v.origin_y = h / 2;
    const PlotMapping m = PlotMapping::of(v, w, h);
    const double unit = v.zoom * std::max(w, h) / 2;  // pixels per function unit
    for (int i = -300; i <= int(w) + 300; i += 7) {
        // A pixel's centre maps back onto itself...
        QVERIFY(std::abs(v.map_x(m.x_of_pixel(i), w) - (i + 0.5)) < 1e-9);
        QVERIFY(std::abs(v.map_y(m.y_of_pixel(i), h) - (i + 0.5)) < 1e-9);
        // ...and a function point onto itself, to a tiny part of a pixel.
        const double x = m.centre_x() + (i - w / 2) / unit * 1.37;
        QVERIFY(std::abs(m.x_at(v.map_x(x, w)) - x) * unit < 1e-9);
        QVERIFY(std::abs(m.y_at(v.map_y(x, h)) - x) * unit < 1e-9);
    }
    // The surface centre is the readouts' centre, but where a rescale put the origin.
    QCOMPARE(m.centre_x() + 1.0, (rescaled ? 0.0 : v.centre_x) + 1.0);
    QCOMPARE(m.centre_y() + 1.0, (rescaled ? 0.0 : v.centre_y) + 1.0);
}

// What the tooltip relies on to tell when the picture was drawn: a clear gives
// the image a new cache key, and any drawing queues a repaint request to the
// surface itself.
void TooltipTest::surfaceShowsEveryDrawing() {
    struct Counter : QObject {
        int meta_calls = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            meta_calls += e->type() == QEvent::MetaCall;
            return false;
        }
    } counter;
    QWidget host;
    Surface s(&host);
    s.resize(40, 40);
    s.installEventFilter(&counter);
    const qint64 key = s.image().cacheKey();
    s.clear();
    QVERIFY(s.image().cacheKey() != key);
    QCoreApplication::sendPostedEvents(&s, QEvent::MetaCall);
    QCOMPARE(counter.meta_calls, 1);
    s.circle(10, 10, 0x0000FF);
    s.line(0, 0, 39, 39, 0x00FF00);
    QCoreApplication::sendPostedEvents(&s, QEvent::MetaCall);
    QCOMPARE(counter.meta_calls, 2);
}

// After the zoom bar moves without a redraw, the tooltip still describes the
// picture on the surface; the next drawing brings it to the new view. With
// all coefficients 0 a Go at another zoom draws the very same pixels, which
// must not hide that the view has changed.
void TooltipTest::tooltipDescribesDrawnPicture_data() {
    QTest::addColumn<QList<double>>("coefficients");
    QTest::addColumn<bool>("events_between");
    QTest::newRow("cubic") << QList<double>{0, 0, 1, 0, 0, 0} << true;
    QTest::newRow("cubic, zoom right after Go") << QList<double>{0, 0, 1, 0, 0, 0} << false;
    QTest::newRow("all zero") << QList<double>{0, 0, 0, 0, 0, 0} << true;
    QTest::newRow("all zero, zoom right after Go") << QList<double>{0, 0, 0, 0, 0, 0} << false;
}

void TooltipTest::tooltipDescribesDrawnPicture() {
    QFETCH(QList<double>, coefficients);
    QFETCH(bool, events_between);
    Quint q;
    QVERIFY2(q.ok(), q.error());
    auto settle = [&] {
        if (events_between) QCoreApplication::processEvents();
    };
    q.set_coefficients(coefficients);
    q.go();
    // Asking would settle what the picture shows; the other rows let the zoom
    // bar move first.
    if (events_between) QCOMPARE(q.coordinates({300.2, 250.9}), QStringLiteral("x = 0.5, y = -0.25"));

    q.graph().zoom_vsb->setValue(1);
    settle();
    q.graph().zoom_vsb->setValue(2);
    settle();
    QCOMPARE(q.coordinates({300, 250}), QStringLiteral("x = 0.5, y = -0.25"));
    TAVOLAN_COMPARE_EXACT(q.drawn().mapping().zoom, 1.0);

    q.go();  // same centre, readouts unchanged, zoom 4 now drawn
    settle();
    QCOMPARE(q.coordinates({300, 250}), QStringLiteral("x = 0.125, y = -0.062"));

    // A pan draws at once: the clicked point is the new centre.
    QTest::mouseClick(q.graph().Picture1, Qt::LeftButton, {}, QPoint(300, 100));
    settle();
    QCOMPARE(q.coordinates({200, 200}), QStringLiteral("x = 0.125, y = 0.125"));
    q.graph().zoom_vsb->setValue(-3);
    settle();
    QCOMPARE(q.coordinates({200, 200}), QStringLiteral("x = 0.125, y = 0.125"));
    QCOMPARE(q.coordinates({0, 399}), QStringLiteral("x = -0.125, y = -0.124"));

    // A layout rescale redraws on the stretched surface, at the zoom the bar holds now.
    q.form->resize(q.form->width() * 2, q.form->height());
    QTest::mouseClick(q.form, Qt::LeftButton, {}, QPoint(q.form->width() - 3, q.form->height() - 3));
    settle();
    const double w = q.graph().W(), h = q.graph().H();
    QVERIFY(w > 700);
    QCOMPARE(q.drawn().mapping(), PlotMapping::of(q.graph().view, w, h));
    TAVOLAN_COMPARE_EXACT(q.drawn().mapping().zoom, 0.125);
}

void TooltipTest::tooltipEventAndContextMenu() {
    Quint q;
    QVERIFY2(q.ok(), q.error());
    q.go();
    Surface* s = q.graph().Picture1;
    const QPoint at(300, 250);
    QHelpEvent help(QEvent::ToolTip, at, s->mapToGlobal(at));
    QApplication::sendEvent(s, &help);
    QCOMPARE(QToolTip::text(), QStringLiteral("x = 0.5, y = -0.25\nF1: キーとマウスの操作"));
    QToolTip::hideText();

    // Every button still pans on a press, and none opens a menu.
    QCOMPARE(s->contextMenuPolicy(), Qt::PreventContextMenu);
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton, Qt::LeftButton}) {
        q.go();
        QTest::mousePress(s, button, {}, QPoint(300, 100));
        QTest::mouseRelease(s, button, {}, QPoint(300, 100));
        QCOMPARE(q.graph().centralx_txt->text(), QStringLiteral("0.5"));
        QVERIFY(!QApplication::activePopupWidget());
    }
}

// Wherever the pointer rests over the surface, with or without Shift, the
// tooltip lies inside the surface and leaves the pointer's pixel free; the
// test runs again at scale 2, where Qt's own placement wrapped it over the
// readouts.
void TooltipTest::tooltipInsideSurface_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("shift");
    for (const QPoint at : {QPoint(0, 0), QPoint(200, 200), QPoint(399, 0), QPoint(0, 399), QPoint(399, 399),
                            QPoint(399, 200), QPoint(200, 399), QPoint(385, 385)}) {
        const QByteArray name = QByteArray::number(at.x()) + "," + QByteArray::number(at.y());
        QTest::newRow(name) << at << false;
        QTest::newRow(name + " with Shift") << at << true;
    }
}

void TooltipTest::tooltipInsideSurface() {
    QFETCH(QPoint, at);
    QFETCH(bool, shift);
    Quint q;
    QVERIFY2(q.ok(), q.error());
    q.go();
    Surface* s = q.graph().Picture1;
    if (shift) {
        QMouseEvent move(QEvent::MouseMove, at, s->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::ShiftModifier);
        QApplication::sendEvent(s, &move);
    } else {
        QHelpEvent help(QEvent::ToolTip, at, s->mapToGlobal(at));
        QApplication::sendEvent(s, &help);
    }
    QWidget* tip = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String("qtooltip_label")) tip = w;
    QVERIFY(tip);
    const QRect area(s->mapToGlobal(QPoint(0, 0)), s->size());
    const QRect placed = tip->frameGeometry();
    QVERIFY2(area.contains(placed), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                   .arg(placed.x())
                                                   .arg(placed.y())
                                                   .arg(placed.width())
                                                   .arg(placed.height())));
    QVERIFY(!placed.contains(s->mapToGlobal(at)));
    // Every line as the program broke it, none wrapped by the label.
    const int lines = QToolTip::text().count(QLatin1Char('\n')) + 1;
    QVERIFY2(tip->height() < (lines + 1) * tip->fontMetrics().height(), qPrintable(QToolTip::text()));
    QToolTip::hideText();
}

void TooltipTest::descriptionFollowsPlots() {
    Quint q;
    QVERIFY2(q.ok(), q.error());
    Surface* s = q.graph().Picture1;
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(s);
    QVERIFY(a);
    QCOMPARE(a->role(), QAccessible::Chart);
    QCOMPARE(a->text(QAccessible::Name), QStringLiteral("描画面"));
    QCOMPARE(q.drawn().description(), QStringLiteral("グラフはまだ描かれていません。"));

    q.go();
    const QString cubic = QStringLiteral("y = 1(x^ 3)+ 0 のグラフ、中心 (0, 0)、拡大率 1");
    QCOMPARE(q.drawn().description(), cubic);
    QCOMPARE(a->text(QAccessible::Description), cubic);

    // Typed but not yet plotted changes nothing; the zoom bar alone neither.
    q.set_coefficients({0, 0, 0, 0, -2, 0.5});
    q.graph().zoom_vsb->setValue(-1);
    QCOMPARE(q.drawn().description(), cubic);

    QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(300, 100));  // samples the last checked coefficients
    QCoreApplication::processEvents();
    QCOMPARE(a->text(QAccessible::Description),
             QStringLiteral("y = 1(x^ 3)+ 0 のグラフ、中心 (1, 1)、拡大率 2 の -1 乗"));
    q.go();
    QCoreApplication::processEvents();
    QCOMPARE(a->text(QAccessible::Description),
             QStringLiteral("y = -2(x^ 1)+ 0.5(x^ 0) のグラフ、中心 (0, 0)、拡大率 2 の -1 乗"));
}

QTEST_MAIN(TooltipTest)
#include "tst_tooltip.moc"
