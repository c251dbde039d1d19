// The points of interest where a student meets them: real keys on the
// focused surface of both programs and the words the screen reader is given,
// a box that keeps its own keys, the points of the picture shown rather than
// of the boxes or the panel as edited since, the list window with its copy
// and Enter, and the marks over the picture, in the PNG and the SVG.
#include "graph/core/point_sound.h"
#include "graph/widgets/audio_out.h"
#include "graph/widgets/graph_view.h"
#include "graph/widgets/point_list.h"
#include "graph/widgets/point_marks.h"
#include "nestplot/core/catalogue.h"
#include "nestplot/windows/con_frm.h"
#include "nestplot/windows/nestplot_app.h"
#include "quintplot/windows/quintplot_app.h"
#include "tests/support/program_fixture.h"

#include <QAccessible>
#include <QClipboard>
#include <QPainter>
#include <QTableWidget>
#include <QtTest>

#include <set>

using namespace tavolan;

namespace {

QString description_of(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Description) : QString();
}

// What the trace plays, in place of the sound device.
struct Tones : AudioOut {
    std::vector<std::vector<std::int16_t>>* log;
    explicit Tones(std::vector<std::vector<std::int16_t>>* l) : log(l) {}
    void play_curve(std::unique_ptr<CurvePlay>) override {}
    void play_tone(std::vector<std::int16_t> pcm) override { log->push_back(std::move(pcm)); }
    void stop() override {}
    bool playing() const override { return false; }
};

// quintplot with y = x^3 - x plotted at zoom 1, the surface in the focus.
struct Cubic : testing::ProgramFixture<quint::QuintplotApp> {
    std::vector<std::vector<std::int16_t>> tones;
    Cubic() : ProgramFixture(testing::Shown::Active) {
        if (!ok()) return;
        form->coef_txt[1]->write(QStringLiteral("-1"));
        go();
        graph().trace().set_audio_out(std::make_unique<Tones>(&tones));
        surface().setFocus(Qt::TabFocusReason);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(&surface(), k, m); }
    QString said() const { return description_of(&surface()); }
};

// nestplot with slot 1 of the given kind and constant over [-4, 4].
struct Nest : testing::ProgramFixture<nest::NestplotApp> {
    Nest(int kind, const QString& constant, int samples_bar = 3) : ProgramFixture(testing::Shown::Active) {
        if (!ok()) return;
        panel().f8lst[1]->write_index(kind);
        panel().n8txt[1]->write(constant);
        form->stepshsb->setValue(samples_bar);
        graph().zoom_vsb->setValue(-2);
        form->go_btn_click();
        surface().setFocus(Qt::TabFocusReason);
    }
    nest::con_frm& panel() { return *app->con.peek(); }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(&surface(), k, m); }
    QString said() const { return description_of(&surface()); }
    std::vector<double> xs() { return xs_of(graph().points().get(TraceCurve::main)); }
    static std::vector<double> xs_of(const CurvePoints& p) {
        std::vector<double> out;
        for (const CurvePoint& c : p.points) out.push_back(c.x);
        return out;
    }
};

// The colours of an image's pixels.
std::set<QRgb> colours(const QImage& image) {
    std::set<QRgb> out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) out.insert(image.pixel(x, y));
    return out;
}

}  // namespace

class PointsTest : public QObject {
    Q_OBJECT
private slots:
    void cubicByKey_data();
    void cubicByKey();
    void stepsNamePassedPoints();
    void kindSoundAtStop();
    void boxesKeepTheirKeys();
    void pointsOfThePictureShown();
    void listCopiesAndEnters();
    void listFollowsItsWindow();
    void marksOverPictureAndExports();
    void marksCrispAtEveryRatio_data();
    void marksCrispAtEveryRatio();
    void nestplotTangent();
    void nestplotSameForEverySampleCount();
    void nestplotPanelEditAfterPass();
};

void PointsTest::cubicByKey_data() {
    QTest::addColumn<QList<int>>("keys");  // key | modifiers
    QTest::addColumn<QString>("said");
    const int ctrl = int(Qt::ControlModifier), shift = int(Qt::ShiftModifier);
    const int right = Qt::Key_Right | ctrl, left = Qt::Key_Left | ctrl;
    QTest::newRow("first") << QList<int>{right} << "x 軸との交点、x = -1, y = 0, 傾き 2、左端、5 点中 1 点目";
    QTest::newRow("second") << QList<int>{right, right} << "極大、x = -0.57735, y = 0.3849、5 点中 2 点目";
    QTest::newRow("third") << QList<int>{right, right, right}
                           << "x 軸との交点、y 軸との交点、変曲点、x = 0, y = 0, 傾き -1、5 点中 3 点目";
    QTest::newRow("fifth") << QList<int>{right, right, right, right, right}
                           << "x 軸との交点、x = 1, y = 0, 傾き 2、右端、5 点中 5 点目";
    QTest::newRow("past the last") << QList<int>{right, right, right, right, right, right}
                                   << "これより右に特徴点はありません";
    QTest::newRow("back from the right")
        << QList<int>{left} << "x 軸との交点、x = 1, y = 0, 傾き 2、右端、5 点中 5 点目";
    QTest::newRow("M finds the minimum after the maximum")
        << QList<int>{Qt::Key_M, Qt::Key_M} << "極小、x = 0.57735, y = -0.3849、5 点中 4 点目";
    QTest::newRow("Shift+Z backwards") << QList<int>{Qt::Key_Y, Qt::Key_Z | shift}
                                       << "x 軸との交点、x = -1, y = 0, 傾き 2、左端、5 点中 1 点目";
    QTest::newRow("I") << QList<int>{Qt::Key_I}
                       << "x 軸との交点、y 軸との交点、変曲点、x = 0, y = 0, 傾き -1、5 点中 3 点目";
    QTest::newRow("no second inflection")
        << QList<int>{Qt::Key_I, Qt::Key_I} << "これより右に変曲点はありません";
    QTest::newRow("D: no breaks") << QList<int>{Qt::Key_D} << "その種類の点はありません";
    QTest::newRow("S") << QList<int>{Qt::Key_S}
                       << "特徴点 5 個: x 軸との交点 3、極大 1、極小 1、変曲点 1、y 軸との交点 1";
    QTest::newRow("derivative curve")
        << QList<int>{Qt::Key_Down, Qt::Key_Home, right}
        << "導関数、x 軸との交点 (主関数の極大)、x = -0.57735, y' = 0, 傾き -3.4641、3 点中 1 点目";
}

void PointsTest::cubicByKey() {
    QFETCH(QList<int>, keys);
    QFETCH(QString, said);
    Cubic c;
    QVERIFY2(c.ok(), c.error());
    for (int k : keys)
        c.key(Qt::Key(k & ~Qt::KeyboardModifierMask), Qt::KeyboardModifiers(k & Qt::KeyboardModifierMask));
    QCOMPARE(c.said(), said);
}

void PointsTest::stepsNamePassedPoints() {
    Cubic c;
    QVERIFY2(c.ok(), c.error());
    c.key(Qt::Key_M);  // the maximum at -0.57735
    QCOMPARE(c.graph().trace().stop(), 1);
    c.key(Qt::Key_Right);  // off the stop to the first sample beyond it
    QCOMPARE(c.graph().trace().stop(), -1);
    const SampleStore& s = c.graph().samples;
    const int i = c.graph().trace().cursor().index();
    QVERIFY(s.sample_x[i] > -1 / std::sqrt(3.0) && s.sample_x[i - 1] <= -1 / std::sqrt(3.0) + 1e-9);
    QVERIFY(!c.said().contains("通過"));
    for (int k = 0; k < 2; ++k) c.key(Qt::Key_Right, Qt::ShiftModifier);
    QVERIFY2(!c.said().contains("通過"), qPrintable(c.said()));
    c.key(Qt::Key_Right, Qt::ShiftModifier);  // over x = 0
    QVERIFY2(c.said().endsWith("、x 軸との交点を通過"), qPrintable(c.said()));
    for (int k = 0; k < 3; ++k) c.key(Qt::Key_Right, Qt::ShiftModifier);  // over the minimum at 0.57735
    QVERIFY2(c.said().endsWith("、極小を通過"), qPrintable(c.said()));
    c.key(Qt::Key_End);  // a jump, not a step: it names nothing
    QVERIFY2(!c.said().contains("通過"), qPrintable(c.said()));
}

void PointsTest::kindSoundAtStop() {
    Cubic c;
    QVERIFY2(c.ok(), c.error());
    c.key(Qt::Key_M);
    QCOMPARE(c.tones.size(), size_t(1));
    const PlotMapping m = c.graph().drawn().mapping();
    QCOMPARE(c.tones.back(), point_pcm(PointKind::maximum, pitch_of(2 / (3 * std::sqrt(3.0)), m)));
    c.key(Qt::Key_Z);
    QCOMPARE(c.tones.back(), point_pcm(PointKind::root, pitch_of(0, m)));
}

void PointsTest::boxesKeepTheirKeys() {
    Cubic c;
    QVERIFY2(c.ok(), c.error());
    TextBox* box = c.form->coef_txt[2];
    box->setFocus();
    box->setText(QStringLiteral("12 34"));
    box->setCursorPosition(0);
    QTest::keyClick(box, Qt::Key_Right, Qt::ControlModifier);  // a move by word
    QVERIFY(box->cursorPosition() > 0);
    QTest::keyClick(box, Qt::Key_Z);
    QVERIFY(box->text().contains('z'));
    QVERIFY(c.graph().trace().stop() < 0);
    QVERIFY(!c.graph().trace().cursor().active());
}

void PointsTest::pointsOfThePictureShown() {
    Cubic c;
    QVERIFY2(c.ok(), c.error());
    // A box edited and left (its check runs) without a new picture.
    c.form->coef_txt[1]->setFocus();
    c.form->coef_txt[1]->write(QStringLiteral("5"));
    c.surface().setFocus(Qt::TabFocusReason);
    QCOMPARE(c.form->coefficients[1], 5.0);
    c.key(Qt::Key_S);
    QCOMPARE(c.said(), QString("特徴点 5 個: x 軸との交点 3、極大 1、極小 1、変曲点 1、y 軸との交点 1"));
    // Go takes the new coefficients: x^3 + 5x has one root and no extremum.
    c.go();
    c.surface().setFocus(Qt::TabFocusReason);
    c.key(Qt::Key_M);
    QCOMPARE(c.said(), QString("この範囲に極大・極小はありません"));
}

void PointsTest::listCopiesAndEnters() {
    Cubic c;
    QVERIFY2(c.ok(), c.error());
    QTest::keyClick(c.form, Qt::Key_L, Qt::ControlModifier);
    auto* list = c.form->findChild<PointList*>();
    QVERIFY(list && list->isVisible());
    QTableWidget* t = list->table();
    QCOMPARE(t->rowCount(), 5);
    QCOMPARE(t->item(1, 0)->text(), QString("極大"));
    QCOMPARE(t->item(1, 1)->text(), QString("-0.57735"));
    QCOMPARE(t->horizontalHeaderItem(3)->text(), QString("傾き"));

    t->setFocus();
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(t, Qt::Key_C, Qt::ControlModifier);  // no row selected: all of them
    const QStringList rows = QGuiApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(rows.size(), 6);
    QCOMPARE(rows[0], QString("種類\tx\ty\t傾き"));
    QCOMPARE(rows[1], QString("x 軸との交点\t-1\t0\t2"));
    QCOMPARE(rows[2], QString("極大\t-0.57735027\t0.384900179459751\t"));
    t->selectRow(3);
    QTest::keyClick(t, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QString("種類\tx\ty\t傾き\n極小\t0.57735027\t-0.384900179459751\t\n"));

    t->setCurrentCell(1, 0);
    QTest::keyClick(t, Qt::Key_Return);
    QCOMPARE(c.graph().trace().stop(), 1);
    QCOMPARE(c.said(), QString("極大、x = -0.57735, y = 0.3849、5 点中 2 点目"));
    QCOMPARE(QApplication::focusWidget(), &c.surface());

    list->activateWindow();
    t->setFocus();
    QTest::keyClick(t, Qt::Key_Escape);
    QVERIFY(!list->isVisible());
}

void PointsTest::listFollowsItsWindow() {
    auto c = std::make_unique<Cubic>();
    QVERIFY2(c->ok(), c->error());
    QTest::keyClick(c->form, Qt::Key_L, Qt::ControlModifier);
    QPointer<PointList> list = c->form->findChild<PointList*>();
    QVERIFY(list && list->isVisible());
    // A new picture lays it out anew.
    c->form->coef_txt[1]->write(QStringLiteral("0"));
    c->go();
    QCOMPARE(list->table()->rowCount(), 1);  // x^3: one stop, the triple root at 0
    QCOMPARE(list->table()->item(0, 0)->text(),
             QString("x 軸との交点 (3 重解)、y 軸との交点、変曲点 (傾き 0)"));
    c->form->hide();
    QVERIFY(!list->isVisible());
    c.reset();
    QVERIFY(list.isNull());
}

void PointsTest::marksOverPictureAndExports() {
    Cubic c;
    QVERIFY2(c.ok(), c.error());
    GraphOverlay& o = c.graph().overlay();
    QVERIFY(!o.marks_shown());
    const QImage before = c.surface().image().copy();
    QTest::keyClick(c.form, Qt::Key_M, Qt::ControlModifier);
    QVERIFY(o.marks_shown());
    QCOMPARE(o.marks().size(), size_t(5));
    QCOMPARE(c.surface().image(), before);  // never drawn into the picture
    const QImage composed = o.composed_image();
    QVERIFY(composed != before);
    // The maximum's triangle stands over its dot, the picture beside stays.
    const PlotMapping m = c.graph().drawn().mapping();
    const int px = int(std::floor(m.px(-1 / std::sqrt(3.0)))),
              py = int(std::floor(m.py(2 / (3 * std::sqrt(3.0)))));
    int changed = 0;
    for (int y = py - 8; y <= py + 8; ++y)
        for (int x = px - 8; x <= px + 8; ++x) changed += composed.pixel(x, y) != before.pixel(x, y);
    QVERIFY(changed > 10);
    QCOMPARE(composed.pixel(px + 40, 20), before.pixel(px + 40, 20));

    const QByteArray svg = c.graph().picture().svg();
    QCOMPARE(svg.count("<g><title>"), 5);
    QVERIFY(svg.contains(QString("<title>極大、x = -0.57735, y = 0.3849、5 点中 2 点目</title>").toUtf8()));
    QVERIFY(svg.contains("<desc>"));
    QTest::keyClick(c.form, Qt::Key_M, Qt::ControlModifier);
    QVERIFY(!o.marks_shown());
    QCOMPARE(o.composed_image(), before);
    QVERIFY(!c.graph().picture().svg().contains("<desc>"));
}

void PointsTest::marksCrispAtEveryRatio_data() {
    QTest::addColumn<double>("ratio");
    QTest::newRow("1") << 1.0;
    QTest::newRow("1.5") << 1.5;
    QTest::newRow("2") << 2.0;
}

void PointsTest::marksCrispAtEveryRatio() {
    // Painted on a clear image, marks apart from each other hold three
    // colours only: nothing blended at an edge.
    QFETCH(double, ratio);
    std::vector<PointMark> marks;
    double x = -0.8;
    for (PointKind k : {PointKind::root, PointKind::touch, PointKind::maximum, PointKind::minimum,
                        PointKind::inflection, PointKind::pole, PointKind::jump}) {
        CurvePoint p;
        p.x = p.x_lo = p.x_hi = x, p.y = 0.3, p.kinds = kind_bit(k);
        marks.push_back({p, QString()});
        x += 0.2;
    }
    QImage image(int(400 * ratio), int(400 * ratio), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    paint_marks(painter, marks, PlotMapping{200, 200, 1, 400, 400}, 0x000000, false);
    painter.end();
    const std::set<QRgb> seen = colours(image);
    QCOMPARE(seen.size(), size_t(3));
}

void PointsTest::nestplotTangent() {
    Nest n(nest::kTan, QStringLiteral("1"));
    QVERIFY2(n.ok(), n.error());
    n.key(Qt::Key_D);
    QVERIFY2(n.said().startsWith("漸近線 x = -1.5708 (左で正の無限大、右で負の無限大)"),
             qPrintable(n.said()));
    n.key(Qt::Key_Z);
    QVERIFY2(n.said().startsWith("x 軸との交点 (上向きに交わる)、y 軸との交点、x = 0, y = 0, 傾き 1、"),
             qPrintable(n.said()));
    n.key(Qt::Key_S);
    QVERIFY2(n.said().contains("x 軸との交点 3") && n.said().contains("漸近線 2"), qPrintable(n.said()));
}

void PointsTest::nestplotSameForEverySampleCount() {
    std::vector<double> first;
    for (int bar : {2, 3, 4}) {
        Nest n(nest::kSin, QStringLiteral("1"), bar);
        QVERIFY2(n.ok(), n.error());
        const std::vector<double> xs = n.xs();
        QVERIFY(!xs.empty());
        if (first.empty()) first = xs;
        QCOMPARE(xs, first);
    }
}

void PointsTest::nestplotPanelEditAfterPass() {
    Nest n(nest::kSin, QStringLiteral("1"));
    QVERIFY2(n.ok(), n.error());
    n.key(Qt::Key_S);
    const QString before = n.said();
    n.panel().f8lst[1]->write_index(nest::kCos);                                    // edited, not plotted
    n.graph().points().new_pass(n.graph().points().lo(), n.graph().points().hi());  // forget what was kept
    n.key(Qt::Key_S);
    QCOMPARE(n.said(), before);
}

QTEST_MAIN(PointsTest)
#include "tst_points.moc"
