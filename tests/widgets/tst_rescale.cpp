// Layout rescaling of both main windows by a click on their background.
#include "graph/widgets/layout_rescale.h"
#include "nestplot/windows/nestplot_app.h"
#include "quintplot/windows/quintplot_app.h"
#include "tests/support/program_fixture.h"
#include "tests/support/test_support.h"
#include "toolkit/core/number_text.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace tavolan;

namespace {

// Resizes the window so that its outer size becomes the given one, whatever
// frame the platform adds; false if it never does.
bool set_outer_size(Window& w, QSize outer) {
    const QSize frame = w.outer_size() - w.size();
    w.resize(outer - frame);
    return QTest::qWaitFor([&] { return w.outer_size() == outer; });
}

std::vector<QRect> geometries(QWidget& w) {
    std::vector<QRect> g;
    for (QWidget* c : w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) g.push_back(c->geometry());
    return g;
}

// A click on the window's own background, at the first point where no control
// lies; when the controls stretched before a shrink cover all of the window,
// the handler is run as that click would run it.
void background_click(Window& w) {
    for (int y = 0; y < w.height(); ++y)
        for (int x = 0; x < w.width(); ++x)
            if (!w.childAt(x, y)) {
                QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(x, y));
                return;
            }
    w.form_click();
}

using Quint = testing::ProgramFixture<quint::QuintplotApp>;

}  // namespace

class RescaleTest : public QObject {
    Q_OBJECT
private slots:
    void labelClickIsNoBackgroundClick();
    void pressReleasedElsewhereIsNoClick();
    void doubleClickRescalesOnce();
    void clickWithoutResizeMovesNothing();
    void panThenClick();
    void doublingWidthDoublesHorizontalScale();
    void shrinkThenRestore();
    void randomSequenceKeepsControls();
    void nestplotRescales();
};

void RescaleTest::labelClickIsNoBackgroundClick() {
    Quint q;
    QVERIFY2(q.ok(), q.error());
    QTest::mouseClick(q.form->go_btn, Qt::LeftButton);
    QTest::mouseClick(q.form->graph->Picture1, Qt::LeftButton, {}, QPoint(300, 100));
    const QSize outer = q.form->outer_size();
    QVERIFY(set_outer_size(*q.form, outer + QSize(60, 40)));  // a rescale would be seen too
    const QImage picture = q.form->graph->Picture1->image();
    const auto places = geometries(*q.form);
    QList<QLabel*> labels{q.form->title_lbl, q.form->graph->zoom_lbl, q.form->graph->centralx_lbl,
                          q.form->graph->centraly_lbl};
    for (QLabel* l : q.form->coef_lbl) labels << l;
    for (QLabel* label : labels) {
        QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(q.form->graph->Picture1->image(), picture);
        QCOMPARE(q.form->graph->centralx_txt->text(), QStringLiteral("0.5"));
        QCOMPARE(q.form->graph->centraly_txt->text(), QStringLiteral("0.5"));
        QCOMPARE(geometries(*q.form), places);
    }
}

void RescaleTest::pressReleasedElsewhereIsNoClick() {
    Quint q;
    QVERIFY2(q.ok(), q.error());
    const auto places = geometries(*q.form);
    QVERIFY(set_outer_size(*q.form, q.form->outer_size() * 2));
    const QPoint background(404, 300);
    QVERIFY(!q.form->childAt(background));
    // Released over a control, then outside the window: no click either time.
    QTest::mousePress(q.form, Qt::LeftButton, {}, background);
    QTest::mouseRelease(q.form, Qt::LeftButton, {}, q.form->go_btn->geometry().center());
    QTest::mousePress(q.form, Qt::LeftButton, {}, background);
    QTest::mouseRelease(q.form, Qt::LeftButton, {}, QPoint(-20, -20));
    // A press on a label released on the background is none.
    QTest::mousePress(q.form->title_lbl, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseRelease(q.form, Qt::LeftButton, {}, background);
    QCOMPARE(geometries(*q.form), places);
    QTest::mouseClick(q.form, Qt::LeftButton, {}, background);
    QVERIFY(geometries(*q.form) != places);
}

void RescaleTest::doubleClickRescalesOnce() {
    Quint q;
    QVERIFY2(q.ok(), q.error());
    QTest::mouseClick(q.form->go_btn, Qt::LeftButton);
    const QPoint background(404, 300);
    Surface* surface = q.form->graph->Picture1;
    const quint64 before = surface->drawings();
    QTest::mouseClick(q.form, Qt::LeftButton, {}, background);
    const quint64 per_click = surface->drawings() - before;
    QVERIFY(per_click > 0);
    const quint64 start = surface->drawings();
    // A double-click as the window system delivers it: press, release, the
    // second press as a double-click, release.
    QTest::mousePress(q.form, Qt::LeftButton, {}, background);
    QTest::mouseRelease(q.form, Qt::LeftButton, {}, background);
    QTest::mouseDClick(q.form, Qt::LeftButton, {}, background);
    QTest::mouseRelease(q.form, Qt::LeftButton, {}, background);
    QCOMPARE(surface->drawings() - start, per_click);
}

void RescaleTest::clickWithoutResizeMovesNothing() {
    Quint q;
    QVERIFY2(q.ok(), q.error());
    QTest::mouseClick(q.form->go_btn, Qt::LeftButton);
    const auto before = geometries(*q.form);
    q.form->graph->view.origin_x = 123;  // the click puts the origin back at the centre
    background_click(*q.form);
    QCOMPARE(geometries(*q.form), before);
    TAVOLAN_COMPARE_EXACT(q.form->graph->view.origin_x, 200.0);
    QCOMPARE(q.pixel(200, 10), 0xC0C0C0u);
    QCOMPARE(q.pixel(301, 175), 0xFF0000u);
}

void RescaleTest::panThenClick() {
    Quint q;
    QVERIFY2(q.ok(), q.error());
    QTest::mouseClick(q.form->go_btn, Qt::LeftButton);
    QTest::mouseClick(q.form->graph->Picture1, Qt::LeftButton, {}, QPoint(300, 100));
    QCOMPARE(q.pixel(100, 10), 0xC0C0C0u);
    background_click(*q.form);
    // The origin is drawn at (200.5, 200.5) while the readouts still come from
    // the unchanged home.
    QCOMPARE(q.pixel(200, 10), 0xC0C0C0u);
    QCOMPARE(q.pixel(10, 200), 0xC0C0C0u);
    QCOMPARE(q.pixel(100, 10), 0u);
    QCOMPARE(q.form->graph->centralx_txt->text(), QStringLiteral("0.5"));
    QCOMPARE(q.form->graph->centraly_txt->text(), QStringLiteral("0.5"));
    // The stored samples cover x from -0.5 to 1.5: x = 1 (y = 1) is at (400, 0).
    QCOMPARE(q.pixel(399, 1), 0xFF0000u);
}

void RescaleTest::doublingWidthDoublesHorizontalScale() {
    Quint q;
    QVERIFY2(q.ok(), q.error());
    const QSize outer = q.form->outer_size();
    QVERIFY(set_outer_size(*q.form, QSize(outer.width() * 2, outer.height())));
    background_click(*q.form);
    TAVOLAN_COMPARE_EXACT(q.form->graph->W(), 800.0);
    TAVOLAN_COMPARE_EXACT(q.form->graph->H(), 400.0);
    QCOMPARE(q.form->graph->Picture1->image().size(), QSize(800, 400));
    TAVOLAN_COMPARE_EXACT(q.form->graph->view.origin_x, 400.0);
    // At start-up home is (200, 200): with W = 800 the X readout reads 0.5.
    QCOMPARE(q.form->graph->centralx_txt->text(), QStringLiteral("0.5"));
    QCOMPARE(q.form->graph->centraly_txt->text(), QStringLiteral("0"));
    // One function unit: 400 pixels across, 200 up.
    TAVOLAN_COMPARE_EXACT(
        q.form->graph->view.map_x(1, q.form->graph->W()) - q.form->graph->view.map_x(0, 800), 400.0);
    TAVOLAN_COMPARE_EXACT(q.form->graph->view.map_y(0, 400) - q.form->graph->view.map_y(1, 400), 200.0);
    QCOMPARE(q.form->coef_txt[3]->geometry(), QRect(832, 304, 114, 33));
}

void RescaleTest::shrinkThenRestore() {
    Quint q;
    QVERIFY2(q.ok(), q.error());
    const auto before = geometries(*q.form);
    const QSize outer = q.form->outer_size();
    QVERIFY(set_outer_size(*q.form, QSize(outer.width() * 2 / 3, outer.height() * 3 / 5)));
    background_click(*q.form);
    QVERIFY(geometries(*q.form) != before);
    QVERIFY(set_outer_size(*q.form, outer));
    background_click(*q.form);
    QCOMPARE(geometries(*q.form), before);
}

void RescaleTest::randomSequenceKeepsControls() {
    Quint q;
    QVERIFY2(q.ok(), q.error());
    QRandomGenerator rng(20261222);
    const QSize outer = q.form->outer_size();
    for (int i = 0; i < 60; ++i) {
        const QSize next(rng.bounded(120, 1600), rng.bounded(100, 1200));
        QVERIFY(set_outer_size(*q.form, next));
        // The click lands wherever the background is now: the window's corner.
        q.form->form_click();
        for (QWidget* c : q.form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(c->width() >= 1 && c->height() >= 1, qPrintable(c->objectName()));
    }
    QVERIFY(set_outer_size(*q.form, outer));
    q.form->form_click();
    QCOMPARE(q.form->go_btn->geometry(), QRect(504, 224, 33, 233));
    QCOMPARE(q.form->graph->Picture1->geometry(), QRect(0, 0, 400, 400));
}

void RescaleTest::nestplotRescales() {
    testing::ProgramFixture<nest::NestplotApp> f;
    QVERIFY2(f.ok(), f.error());
    nest::Form1& form = *f.form;
    form.go_btn_click();
    const auto before = geometries(form);
    const QSize outer = form.outer_size();
    QVERIFY(set_outer_size(form, QSize(outer.width() * 3 / 2, outer.height() * 3 / 2)));
    background_click(form);
    QCOMPARE(form.graph->Picture1->geometry().size(), QSize(600, 600));
    QCOMPARE(form.graph->Picture1->image().size(), QSize(600, 600));
    // The whole surface is drawable: the y axis reaches the bottom row.
    QCOMPARE(form.graph->Picture1->image().pixel(300, 599) & 0xFFFFFF, 0xC0C0C0u);
    QVERIFY(set_outer_size(form, outer));
    background_click(form);
    QCOMPARE(geometries(form), before);
}

QTEST_MAIN(RescaleTest)
#include "tst_rescale.moc"
