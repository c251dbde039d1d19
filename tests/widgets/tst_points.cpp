// The points of interest where a student meets them: real keys on the
// focused surface of both programs and the words the screen reader is given,
// a box that keeps its own keys, the points of the picture shown rather than
// of the boxes or the panel as edited since, the list window with its copy
// and Enter, and the marks over the picture, in the PNG and the SVG.
#include "graph/core/point_sound.h"
#include "graph/widgets/audio_out.h"
#include "graph/widgets/change_window.h"
#include "graph/widgets/graph_view.h"
#include "graph/widgets/point_list.h"
#include "graph/widgets/point_marks.h"
#include "nestplot/core/catalogue.h"
#include "nestplot/windows/con_frm.h"
#include "nestplot/windows/nestplot_app.h"
#include "quintplot/core/polynomial.h"
#include "quintplot/windows/quintplot_app.h"
#include "tests/support/program_fixture.h"
#include "toolkit/core/number_text.h"
#include "toolkit/widgets/screen_reader.h"

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QPainter>
#include <QTableWidget>
#include <QtTest>

#include <set>

using namespace tavolan;

namespace {

// Reads the accessible description, which is where the tests look for the words given to the
// screen reader. A widget with no accessible interface yields an empty string, so a comparison
// fails instead of dereferencing null.
QString description_of(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Description) : QString();
}

// What the trace plays, in place of the sound device.
struct Tones : AudioOut {
    // Not owned: it points at the vector of the fixture that made this sink, and play_tone appends
    // to it, so the newest tone is at the back.
    std::vector<std::vector<std::int16_t>>* log;
    explicit Tones(std::vector<std::vector<std::int16_t>>* l) : log(l) {}
    // Reports success though nothing starts; playing() stays false, so a curve never seems to be
    // under way.
    bool play_curve(std::unique_ptr<CurvePlay>) override { return true; }
    void play_tone(std::vector<std::int16_t> pcm) override { log->push_back(std::move(pcm)); }
    void stop() override {}
    bool playing() const override { return false; }
};

// quintplot with y = x^3 - x plotted at zoom 1, the surface in the focus.
struct Cubic : testing::ProgramFixture<quint::QuintplotApp> {
    // Filled through Tones, one entry for each tone played.
    std::vector<std::vector<std::int16_t>> tones;
    // On a failed start the constructor returns before it touches the form, so a test has to check
    // ok() first. Only coefficient 1 is written; the x^3 term is the one the program starts with.
    // The sink is installed after go(), and the focus is set last, once the picture is there.
    Cubic() : ProgramFixture(testing::Shown::Active) {
        if (!ok()) return;
        form->coef_txt[1]->write(QStringLiteral("-1"));
        go();
        graph().trace().set_audio_out(std::make_unique<Tones>(&tones));
        surface().setFocus(Qt::TabFocusReason);
    }
    // Sends the key straight to the surface, whichever widget holds the focus.
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(&surface(), k, m); }
    QString said() const { return description_of(&surface()); }
};

// nestplot with slot 1 of the given kind and constant over [-4, 4].
struct Nest : testing::ProgramFixture<nest::NestplotApp> {
    // The kind, the constant, the sample bar and the zoom are all set before the button is
    // clicked, since the click is what plots them. As in Cubic, a failed start leaves the panel
    // untouched and the test must check ok().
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
    // Keeps only the x places, so two runs can be compared without their y values or kinds.
    static std::vector<double> xs_of(const CurvePoints& p) {
        std::vector<double> out;
        for (const CurvePoint& c : p.points) out.push_back(c.x);
        return out;
    }
};

// The colours of an image's pixels.
std::set<QRgb> colours(const QImage& image) {
    // A set, so each colour counts once however many pixels have it. Alpha is part of QRgb: a
    // transparent ground counts as a colour of its own.
    std::set<QRgb> out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) out.insert(image.pixel(x, y));
    return out;
}

}  // namespace

// No program is shared between the slots: a test that needs one builds its own Cubic or Nest, so
// keys, edits and open windows don't carry over. Qt Test runs a slot once for each row of the slot
// with the same name and the ending _data.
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
    void changeTableWindow();
    void changeTableFollowsThePicture();
    void typedX_data();
    void typedX();
    void valuesTableAndBadInput();
    void tangentFollowsTheTrace_data();
    void tangentFollowsTheTrace();
};

// The expected words follow from y = x^3 - x. Its roots are -1, 0 and 1; y' = 3x^2 - 1 gives the
// slopes 2, -1 and 2 there. The extrema lie at x = ±1/√3 = ±0.57735 with y = ∓2/(3√3) = ∓0.3849,
// and the inflection is at 0. That makes five stops, as x = 0 is one stop with three kinds.
void PointsTest::cubicByKey_data() {
    QTest::addColumn<QList<int>>("keys");  // key | modifiers
    QTest::addColumn<QString>("said");
    // Qt keeps key codes and modifier bits apart, so one int holds both and cubicByKey can split
    // them again.
    const int ctrl = int(Qt::ControlModifier), shift = int(Qt::ShiftModifier);
    const int right = Qt::Key_Right | ctrl, left = Qt::Key_Left | ctrl;
    QTest::newRow("first") << QList<int>{right} << "x 軸との交点、x = -1, y = 0, 傾き 2、左端、5 点中 1 点目";
    QTest::newRow("second") << QList<int>{right, right} << "極大、x = -0.57735, y = 0.3849、5 点中 2 点目";
    QTest::newRow("third") << QList<int>{right, right, right}
                           << "x 軸との交点、y 軸との交点、変曲点、x = 0, y = 0, 傾き -1、5 点中 3 点目";
    QTest::newRow("fifth") << QList<int>{right, right, right, right, right}
                           << "x 軸との交点、x = 1, y = 0, 傾き 2、右端、5 点中 5 点目";
    // The sixth step doesn't wrap round to the first point; it says that there is none further
    // right.
    QTest::newRow("past the last") << QList<int>{right, right, right, right, right, right}
                                   << "これより右に特徴点はありません";
    // With no trace begun, a step to the left starts from the right end and so meets the fifth
    // point first.
    QTest::newRow("back from the right")
        << QList<int>{left} << "x 軸との交点、x = 1, y = 0, 傾き 2、右端、5 点中 5 点目";
    // M takes maxima and minima alike: the first press stops at -0.57735, the second goes on to
    // the next extremum at 0.57735.
    QTest::newRow("M finds the minimum after the maximum")
        << QList<int>{Qt::Key_M, Qt::Key_M} << "極小、x = 0.57735, y = -0.3849、5 点中 4 点目";
    // Y goes to the y intercept at x = 0, which is itself a root. Shift+Z must leave it and find
    // the root before it, -1.
    QTest::newRow("Shift+Z backwards") << QList<int>{Qt::Key_Y, Qt::Key_Z | shift}
                                       << "x 軸との交点、x = -1, y = 0, 傾き 2、左端、5 点中 1 点目";
    QTest::newRow("I") << QList<int>{Qt::Key_I}
                       << "x 軸との交点、y 軸との交点、変曲点、x = 0, y = 0, 傾き -1、5 点中 3 点目";
    QTest::newRow("no second inflection")
        << QList<int>{Qt::Key_I, Qt::Key_I} << "これより右に変曲点はありません";
    // Not the words of the row above: there the kind exists but not further right, here the curve
    // has no point of the kind at all.
    QTest::newRow("D: no breaks") << QList<int>{Qt::Key_D} << "その種類の点はありません";
    // The counts add up to 7 for 5 points, because x = 0 is counted as a root, an inflection and
    // the y intercept.
    QTest::newRow("S") << QList<int>{Qt::Key_S}
                       << "特徴点 5 個: x 軸との交点 3、極大 1、極小 1、変曲点 1、y 軸との交点 1";
    // Down changes to the derivative curve and Home puts the trace at its left end, so Ctrl+Right
    // meets the first point of y' = 3x^2 - 1. That is its root at -0.57735, with slope 6x =
    // -3.4641; the main curve has its maximum there.
    QTest::newRow("derivative curve")
        << QList<int>{Qt::Key_Down, Qt::Key_Home, right}
        << "導関数、x 軸との交点 (主関数の極大)、x = -0.57735, y' = 0, 傾き -3.4641、3 点中 1 点目";
}

void PointsTest::cubicByKey() {
    QFETCH(QList<int>, keys);
    QFETCH(QString, said);
    Cubic c;
    QVERIFY2(c.ok(), c.error());
    // The mask parts each int into its key and its modifiers. Only the words after the last key
    // are compared; the earlier keys just bring the trace into place.
    for (int k : keys)
        c.key(Qt::Key(k & ~Qt::KeyboardModifierMask), Qt::KeyboardModifiers(k & Qt::KeyboardModifierMask));
    QCOMPARE(c.said(), said);
}

// A stop is a point the trace rests on; a step moves by samples and names the points it jumps
// over. This test leaves a stop by a plain step and then crosses further points with Shift+Right.
void PointsTest::stepsNamePassedPoints() {
    Cubic c;
    QVERIFY2(c.ok(), c.error());
    c.key(Qt::Key_M);  // the maximum at -0.57735
    // Stops count from 0, so 1 is the second of the five; -1 below means the trace rests on no
    // point.
    QCOMPARE(c.graph().trace().stop(), 1);
    c.key(Qt::Key_Right);  // off the stop to the first sample beyond it
    QCOMPARE(c.graph().trace().stop(), -1);
    const SampleStore& s = c.graph().samples;
    const int i = c.graph().trace().cursor().index();
    // The sample before must lie at or left of the maximum, which proves that no sample was
    // skipped. The 1e-9 lets that sample fall on the maximum itself despite rounding.
    QVERIFY(s.sample_x[i] > -1 / std::sqrt(3.0) && s.sample_x[i - 1] <= -1 / std::sqrt(3.0) + 1e-9);
    QVERIFY(!c.said().contains("通過"));
    // Shift+Right moves by about 0.2. From just right of -0.577 two steps reach about -0.37 and
    // -0.17 with no point between; the third crosses 0, and three more reach about 0.62, past
    // 0.577.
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
    // Exactly one tone for one key; a second one would show up here.
    QCOMPARE(c.tones.size(), size_t(1));
    const PlotMapping m = c.graph().drawn().mapping();
    // The tone depends on the kind of point and on its height in the picture, here the maximum's y
    // = 2/(3√3). The expected samples are computed with the mapping of the drawn picture.
    QCOMPARE(c.tones.back(), point_pcm(PointKind::maximum, pitch_of(2 / (3 * std::sqrt(3.0)), m)));
    c.key(Qt::Key_Z);
    // From the maximum Z goes on to a root, where y = 0: both the kind and the pitch change.
    QCOMPARE(c.tones.back(), point_pcm(PointKind::root, pitch_of(0, m)));
}

// Ctrl+Right and Z move the trace when the surface gets them. Sent to a text box they must edit
// the box and leave the trace unstarted.
void PointsTest::boxesKeepTheirKeys() {
    Cubic c;
    QVERIFY2(c.ok(), c.error());
    TextBox* box = c.form->coef_txt[2];
    box->setFocus();
    // The space gives Ctrl+Right a word boundary to move to.
    box->setText(QStringLiteral("12 34"));
    box->setCursorPosition(0);
    QTest::keyClick(box, Qt::Key_Right, Qt::ControlModifier);  // a move by word
    QVERIFY(box->cursorPosition() > 0);
    QTest::keyClick(box, Qt::Key_Z);
    QVERIFY(box->text().contains('z'));
    // Neither a stop taken nor a cursor started: the keys did not reach the trace as well.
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
    // Shows that the edit did arrive in the form's coefficients. The old summary below therefore
    // has to come from the picture and not from the form.
    QCOMPARE(c.form->coefficients[1], 5.0);
    c.key(Qt::Key_S);
    QCOMPARE(c.said(), QString("特徴点 5 個: x 軸との交点 3、極大 1、極小 1、変曲点 1、y 軸との交点 1"));
    // Go takes the new coefficients: x^3 + 5x has one root and no extremum.
    c.go();
    c.surface().setFocus(Qt::TabFocusReason);
    // y' = 3x^2 + 5 is never below 5, so M has nothing to stop at.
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
    // Rows follow the order of the stops from left to right and count from 0, so row 1 is the
    // maximum.
    QCOMPARE(t->item(1, 0)->text(), QString("極大"));
    QCOMPARE(t->item(1, 1)->text(), QString("-0.57735"));
    QCOMPARE(t->horizontalHeaderItem(3)->text(), QString("傾き"));

    t->setFocus();
    // The clipboard is shared beyond this test; clearing it keeps older text from passing for the
    // copy.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(t, Qt::Key_C, Qt::ControlModifier);  // no row selected: all of them
    const QStringList rows = QGuiApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    // The header line and five points. SkipEmptyParts drops the empty piece after the last line
    // break.
    QCOMPARE(rows.size(), 6);
    QCOMPARE(rows[0], QString("種類\tx\ty\t傾き"));
    QCOMPARE(rows[1], QString("x 軸との交点\t-1\t0\t2"));
    // The copy carries more digits than the cell, which shows -0.57735. The line ends in a tab
    // because the slope column is empty for an extremum.
    QCOMPARE(rows[2], QString("極大\t-0.57735027\t0.384900179459751\t"));
    t->selectRow(3);
    QTest::keyClick(t, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QString("種類\tx\ty\t傾き\n極小\t0.57735027\t-0.384900179459751\t\n"));

    // Enter acts on the current row, and row 1 becomes stop 1 of the trace. The focus goes back to
    // the surface, so the next arrow key moves the trace again.
    t->setCurrentCell(1, 0);
    QTest::keyClick(t, Qt::Key_Return);
    QCOMPARE(c.graph().trace().stop(), 1);
    QCOMPARE(c.said(), QString("極大、x = -0.57735, y = 0.3849、5 点中 2 点目"));
    QCOMPARE(QApplication::focusWidget(), &c.surface());

    // Enter took the focus to the main window, so the list is activated again before Escape is
    // tried on it.
    list->activateWindow();
    t->setFocus();
    QTest::keyClick(t, Qt::Key_Escape);
    QVERIFY(!list->isVisible());
}

void PointsTest::listFollowsItsWindow() {
    // On the heap, so that the test can destroy the whole program midway and look at what became
    // of the list.
    auto c = std::make_unique<Cubic>();
    QVERIFY2(c->ok(), c->error());
    QTest::keyClick(c->form, Qt::Key_L, Qt::ControlModifier);
    // A QPointer turns null when its object is deleted, which makes the check after the reset
    // possible.
    QPointer<PointList> list = c->form->findChild<PointList*>();
    QVERIFY(list && list->isVisible());
    // A new picture lays it out anew.
    c->form->coef_txt[1]->write(QStringLiteral("0"));
    c->go();
    QCOMPARE(list->table()->rowCount(), 1);  // x^3: one stop, the triple root at 0
    QCOMPARE(list->table()->item(0, 0)->text(),
             QString("x 軸との交点 (3 重解)、y 軸との交点、変曲点 (傾き 0)"));
    // Hiding the program's window takes the list off the screen but doesn't delete it; that comes
    // only with the program.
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
    // A deep copy, so it keeps the unmarked pixels whatever is drawn on the surface afterwards.
    // Every later comparison in this test is made against it.
    const QImage before = c.surface().image().copy();
    QTest::keyClick(c.form, Qt::Key_M, Qt::ControlModifier);
    QVERIFY(o.marks_shown());
    QCOMPARE(o.marks().size(), size_t(5));
    QCOMPARE(c.surface().image(), before);  // never drawn into the picture
    const QImage composed = o.composed_image();
    QVERIFY(composed != before);
    // The maximum's triangle stands over its dot, the picture beside stays.
    const PlotMapping m = c.graph().drawn().mapping();
    // The pixel that holds the maximum at (-1/√3, 2/(3√3)), found through the mapping the picture
    // was drawn with.
    const int px = int(std::floor(m.px(-1 / std::sqrt(3.0)))),
              py = int(std::floor(m.py(2 / (3 * std::sqrt(3.0)))));
    // Counts the pixels that differ in a square of 17 by 17 round the maximum. More than 10 is
    // enough to tell a mark from a stray pixel without fixing its exact shape.
    int changed = 0;
    for (int y = py - 8; y <= py + 8; ++y)
        for (int x = px - 8; x <= px + 8; ++x) changed += composed.pixel(x, y) != before.pixel(x, y);
    QVERIFY(changed > 10);
    QCOMPARE(composed.pixel(px + 40, 20), before.pixel(px + 40, 20));

    const QByteArray svg = c.graph().picture().svg();
    // One titled group for each of the five points; a title holds the same words the reader gets
    // at that stop.
    QCOMPARE(svg.count("<g><title>"), 5);
    QVERIFY(svg.contains(QString("<title>極大、x = -0.57735, y = 0.3849、5 点中 2 点目</title>").toUtf8()));
    QVERIFY(svg.contains("<desc>"));
    // The same key switches the marks off, and both the composed image and the SVG must lose them.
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
    // Seven kinds at x = -0.8, -0.6 and so on to 0.4, all at the same height, spaced so that no
    // mark touches the next.
    std::vector<PointMark> marks;
    double x = -0.8;
    for (PointKind k : {PointKind::root, PointKind::touch, PointKind::maximum, PointKind::minimum,
                        PointKind::inflection, PointKind::pole, PointKind::jump}) {
        CurvePoint p;
        // x_lo and x_hi equal x: the place is exact, a range of no width.
        p.x = p.x_lo = p.x_hi = x, p.y = 0.3, p.kinds = kind_bit(k);
        marks.push_back({p, QString()});
        x += 0.2;
    }
    QImage image(int(400 * ratio), int(400 * ratio), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // The ratio is set before the painter is opened, so that the painter works in 400 by 400 units
    // on any image; at 1.5 those cover 600 by 600 pixels.
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    paint_marks(painter, marks, PlotMapping{200, 200, 1, 400, 400}, 0x000000, false);
    painter.end();
    const std::set<QRgb> seen = colours(image);
    // The transparent ground is one of the three, which leaves two for the marks. An edge smoothed
    // into the ground would add at least a fourth.
    QCOMPARE(seen.size(), size_t(3));
}

// On [-4, 4] the tangent has roots at -π, 0 and π and asymptotes at ±π/2; the next ones, ±4.71,
// lie outside. Hence the 3 and the 2 in the summary.
void PointsTest::nestplotTangent() {
    Nest n(nest::kTan, QStringLiteral("1"));
    QVERIFY2(n.ok(), n.error());
    n.key(Qt::Key_D);
    QVERIFY2(n.said().startsWith("漸近線 x = -1.5708 (左で正の無限大、右で負の無限大)"),
             qPrintable(n.said()));
    // Z goes on to the right from the asymptote at -1.5708, so it finds 0 and not the root at -π.
    n.key(Qt::Key_Z);
    QVERIFY2(n.said().startsWith("x 軸との交点 (上向きに交わる)、y 軸との交点、x = 0, y = 0, 傾き 1、"),
             qPrintable(n.said()));
    n.key(Qt::Key_S);
    QVERIFY2(n.said().contains("x 軸との交点 3") && n.said().contains("漸近線 2"), qPrintable(n.said()));
}

// The points must not depend on how finely the curve is sampled. Their x places are compared
// exactly, with no tolerance, across three settings of the sample bar.
void PointsTest::nestplotSameForEverySampleCount() {
    std::vector<double> first;
    for (int bar : {2, 3, 4}) {
        Nest n(nest::kSin, QStringLiteral("1"), bar);
        QVERIFY2(n.ok(), n.error());
        const std::vector<double> xs = n.xs();
        // Without this check, empty lists would agree with each other and the test would pass on
        // nothing.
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
    // The range stays the same; only the kept points go. S then has to find them anew, and must do
    // so for the plotted sine although the panel already says cosine.
    n.graph().points().new_pass(n.graph().points().lo(), n.graph().points().hi());  // forget what was kept
    n.key(Qt::Key_S);
    QCOMPARE(n.said(), before);
}

void PointsTest::changeTableWindow() {
    Cubic c;
    QVERIFY2(c.ok(), c.error());
    QTest::keyClick(c.form, Qt::Key_T, Qt::ControlModifier);
    auto* w = c.form->findChild<ChangeWindow*>();
    QVERIFY(w && w->isVisible());
    QTableWidget* t = w->table();
    // Two ends, two extrema and the three intervals between them make 7 columns; the rows are x,
    // y' and y.
    QCOMPARE(t->columnCount(), 7);
    QCOMPARE(t->rowCount(), 3);
    QCOMPARE(t->item(2, 1)->text(), QString("↗"));
    // Read cell by cell, the arrow by its meaning.
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(t);
    QVERIFY(table && table->tableInterface());
    // Row y between the maximum and the minimum, where the curve falls. The cell's name must be
    // the word for that and not the arrow sign.
    QAccessibleInterface* arrow = table->tableInterface()->cellAt(2, 3);
    QVERIFY(arrow);
    QCOMPARE(arrow->text(QAccessible::Name), QString("減少"));
    // Its headers as a reader hears them are heard on the bus (tst_screen_reader):
    // Qt 6.4 hands out header cells that no one deletes.
    QCOMPARE(t->horizontalHeaderItem(3)->text(), QString("区間"));
    QCOMPARE(t->verticalHeaderItem(2)->text(), QString("y"));

    // The y'' row comes and goes with its check box, next in the focus order.
    QVERIFY(w->second_check());
    QVERIFY(!t->tabKeyNavigation());  // Tab leaves the table
    // The focus chain also runs through the table's own inner widgets, so these are skipped to
    // find what Tab reaches next.
    QWidget* next = t->nextInFocusChain();
    while (t->isAncestorOf(next)) next = next->nextInFocusChain();
    QCOMPARE(next, static_cast<QWidget*>(w->second_check()));
    w->second_check()->click();
    // One more row for y'', and two more columns: the inflection at 0 gets its own and splits the
    // middle interval in two, 7 + 2 = 9.
    QCOMPARE(t->rowCount(), 4);
    QCOMPARE(t->columnCount(), 9);

    t->setFocus();
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(t, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(QGuiApplication::clipboard()->text().startsWith("\t左端\t区間\t極大\t区間\t変曲点"));
    QVERIFY(QGuiApplication::clipboard()->text().contains("y\t0\t↗\t極大 0.3849\t↘"));
    // In a box Ctrl+C is the box's own copy.
    w->x_box()->setText(QStringLiteral("0.25"));
    w->x_box()->selectAll();
    QTest::keyClick(w->x_box(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("0.25"));

    // Enter on the maximum's column: the trace goes there.
    t->setFocus();
    // Column 2 is the maximum, after the left end and the first interval. Here the column chooses
    // the point; in the point list it is the row.
    t->setCurrentCell(0, 2);
    QTest::keyClick(t, Qt::Key_Return);
    QCOMPARE(c.said(), QString("極大、x = -0.57735, y = 0.3849、5 点中 2 点目"));
    w->activateWindow();
    t->setFocus();
    QTest::keyClick(t, Qt::Key_Escape);
    QVERIFY(!w->isVisible());
}

void PointsTest::changeTableFollowsThePicture() {
    auto c = std::make_unique<Cubic>();
    QVERIFY2(c->ok(), c->error());
    QTest::keyClick(c->form, Qt::Key_T, Qt::ControlModifier);
    QPointer<ChangeWindow> w = c->form->findChild<ChangeWindow*>();
    QVERIFY(w);
    // With coefficients 1 and 3 both 0 no term is left. The table then shrinks to a single row
    // whose one cell is a sentence.
    c->form->coef_txt[1]->write(QStringLiteral("0"));
    c->form->coef_txt[3]->write(QStringLiteral("0"));
    c->go();  // y = 0
    QCOMPARE(w->table()->rowCount(), 1);
    QCOMPARE(w->table()->item(0, 0)->text(), QString("y = 0 は定数なので、増加も減少もしません (y' = 0)"));
    c->form->hide();
    QVERIFY(!w->isVisible());
    c.reset();
    QVERIFY(w.isNull());
}

void PointsTest::typedX_data() {
    QTest::addColumn<bool>("nest");
    QTest::addColumn<QString>("typed");
    QTest::newRow("quintplot") << false << "0.3";
    // Full-width digits and point, as a Japanese input method gives them; they must be read as
    // 0.7.
    QTest::newRow("quintplot, full-width") << false << "０．７";
    QTest::newRow("nestplot") << true << "0.3";
}

void PointsTest::typedX() {
    QFETCH(bool, nest);
    QFETCH(QString, typed);
    // Only one of the two is filled. Both are declared ahead of the plain pointers g and form,
    // which borrow from whichever program was started.
    std::unique_ptr<Cubic> q;
    std::unique_ptr<Nest> n;
    GraphView* g = nullptr;
    QWidget* form = nullptr;
    if (nest) {
        n = std::make_unique<Nest>(nest::kPower, QStringLiteral("3"));
        QVERIFY2(n->ok(), n->error());
        g = &n->graph();
        form = n->form;
    } else {
        q = std::make_unique<Cubic>();
        QVERIFY2(q->ok(), q->error());
        g = &q->graph();
        form = q->form;
    }
    open_change_window(form, *g);
    auto* w = form->findChild<ChangeWindow*>();
    w->x_box()->setFocus();
    testing::type_text(w->x_box(), typed);
    QTest::keyClick(w->x_box(), Qt::Key_Return);
    const double x = typed.startsWith("0.3") ? 0.3 : 0.7;
    QString want;
    if (nest) {
        // The pass's function and its backward quotient over the pass's step.
        const double dx = 1 / (0.25 * 1000 / 2.0);
        const double y = std::pow(x, 3.0), dy = (std::pow(x, 3.0) - std::pow(x - dx, 3.0)) / dx;
        want = "x = 0.3 で y = " + format_qnumber(y) + ", 差分商 " + format_qnumber(dy);
    } else {
        // The index is the power of x, so this is x^3 - x. At 0.3 it gives y = -0.273 and y' =
        // -0.73, at 0.7 y = -0.357 and y' = 0.47.
        const quint::Coefficients c{0, -1, 0, 1, 0, 0};
        want = "x = " + format_qnumber(x) + " で y = " + format_qnumber(quint::polynomial_at(c, x)) +
               ", y' = " + format_qnumber(quint::derivative_at(c, x));
    }
    QCOMPARE(w->x_result()->text(), want);
    // The result is both shown in the label and announced from the box, in the same words.
    QCOMPARE(last_announcement(w->x_box()), want);
    // In view: the trace stands at the sample nearest x.
    QVERIFY(std::fabs(g->samples.sample_x[g->trace().cursor().index()] - x) < 0.01);
}

void PointsTest::valuesTableAndBadInput() {
    Cubic c;
    QVERIFY2(c.ok(), c.error());
    open_change_window(c.form, c.graph());
    auto* w = c.form->findChild<ChangeWindow*>();
    w->make_values();
    QCOMPARE(w->values()->rowCount(), 5);
    // The value of x^3 - x at x = -0.5: -0.125 + 0.5.
    QCOMPARE(w->values()->item(1, 1)->text(), QString("0.375"));
    // Each pair has one bad entry: a count over the limit, a count of zero, a count that isn't
    // whole, a step of zero and a step that isn't a number.
    for (const auto& [count, step] : {std::pair{"1001", "1"}, std::pair{"0", "1"}, std::pair{"2.5", "1"},
                                      std::pair{"3", "0"}, std::pair{"3", "abc"}}) {
        w->count_box()->setText(QString::fromLatin1(count));
        w->step_box()->setText(QString::fromLatin1(step));
        w->count_box()->setFocus();
        QTest::keyClick(w->count_box(), Qt::Key_Return);
        QVERIFY2(!w->values_message()->text().isEmpty(), count);
        QCOMPARE(w->values()->rowCount(), 5);  // the table shown stays
    }
    // 1000 is the largest count accepted, as 1001 was refused above. A good entry also clears the
    // message left by the last bad one.
    w->count_box()->setText(QStringLiteral("1000"));
    w->step_box()->setText(QStringLiteral("0.001"));
    w->make_values();
    QCOMPARE(w->values()->rowCount(), 1000);
    QVERIFY(w->values_message()->text().isEmpty());
}

void PointsTest::tangentFollowsTheTrace_data() {
    QTest::addColumn<double>("scale");
    QTest::newRow("1") << 1.0;
    QTest::newRow("2") << 2.0;
}

void PointsTest::tangentFollowsTheTrace() {
    QFETCH(double, scale);
    Cubic c;
    QVERIFY2(c.ok(), c.error());
    // Coefficient 1 becomes 0, which leaves x^3 alone.
    c.form->coef_txt[1]->write(QStringLiteral("0"));
    c.go();  // y = x^3
    c.surface().setFocus(Qt::TabFocusReason);
    c.key(Qt::Key_Right);  // the middle
    const QImage before = c.surface().image().copy();
    c.key(Qt::Key_T);
    QVERIFY2(c.said().startsWith("接線 y = "), qPrintable(c.said()));
    QVERIFY(c.graph().overlay().tangent());
    QCOMPARE(c.surface().image(), before);  // over the picture, never in it
    // Shift+Right twice: x = 0.4, the tangent y = 0.48x - 0.128 there.
    c.key(Qt::Key_Right, Qt::ShiftModifier);
    c.key(Qt::Key_Right, Qt::ShiftModifier);
    const SampleStore& s = c.graph().samples;
    const int i = c.graph().trace().cursor().index();
    QVERIFY2(c.said().endsWith(tangent_equation(s.sample_x[i], s.sample_y[i], s.sample_dy[i])),
             qPrintable(c.said()));
    // At x = 0.4, y = 0.064 and the slope is 3 · 0.16 = 0.48, so the constant is 0.064 - 0.4 ·
    // 0.48 = -0.128.
    QVERIFY(c.said().contains("、接線 y = 0.48x - 0.128"));

    // Its pixels, at the scale asked: ink where the line crosses the
    // picture's left and right thirds, in an image of that ratio.
    QImage image(int(400 * scale), int(400 * scale), QImage::Format_ARGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&image);
        c.graph().overlay().paint_onto(painter, false);
    }
    const PlotMapping m = c.graph().drawn().mapping();
    const QColor ink = overlay_ink(c.surface().back_colour());
    // The line passes through (-0.5, -0.368) and (0.8, 0.256), one place on each side of the
    // picture.
    for (double x : {-0.5, 0.8}) {
        const double y = 0.48 * x - 0.128;
        // The mapping gives places in picture units; times the scale they are pixels of the image.
        // The search two rows up and down allows for rounding and for the width of the line.
        const int px = int(m.px(x) * scale), py = int(m.py(y) * scale);
        bool inked = false;
        for (int dy = -2; dy <= 2; ++dy) inked = inked || image.pixelColor(px, py + dy) == ink;
        QVERIFY2(inked, qPrintable(QString::number(x)));
    }
    c.key(Qt::Key_T);
    QCOMPARE(c.said(), QString("接線を消しました"));
    QVERIFY(!c.graph().overlay().tangent());
}

QTEST_MAIN(PointsTest)
#include "tst_points.moc"
