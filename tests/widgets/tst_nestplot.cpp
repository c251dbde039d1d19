// nestplot's four windows driven by real events: start-up, the panel's checks,
// Go and the sampling pass, the settings file through the tuner, and the
// program's end.
#include "graph/widgets/key_help.h"
#include "nestplot/core/catalogue.h"
#include "nestplot/core/settings_file.h"
#include "nestplot/windows/nestplot_app.h"
#include "tests/support/program_fixture.h"
#include "tests/support/test_support.h"
#include "tests/support/thumb_drag.h"
#include "tuner/widgets/colortune_form.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <malloc.h>
#include <memory>
#include <optional>
#include <sys/stat.h>

using namespace tavolan;
using namespace tavolan::nest;

namespace {

// A fresh program in a fresh working directory, with a settings file there
// before it starts if one is given.
struct Fixture : testing::ProgramFixture<NestplotApp> {
    explicit Fixture(const QByteArray& settings = {}, bool with_file = false)
        : ProgramFixture(
              testing::Shown::AsStarted,
              with_file ? testing::Files{{QStringLiteral("nestcnfg.txt"), settings}} : testing::Files{}) {}
    QByteArray settings() const {
        QFile f(dir.filePath("nestcnfg.txt"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    Form1& main() { return *app->form1.peek(); }
    con_frm& panel() { return *app->con.peek(); }
    QRgb pixel(int x, int y) { return main().graph->Picture1->image().pixel(x, y) & 0xFFFFFF; }
    colortune_form& tuner() {
        main().color_btn->click();
        return *app->tuner.peek();
    }
    void apply(int target) {
        colortune_form& t = tuner();
        t.List1->write_index(target);
        t.go_btn_click();
    }
    // The same as a user does it: a click on the target's row, then on 確定.
    void click_apply(int target) {
        colortune_form& t = tuner();
        QListWidget* list = t.List1;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(target)).center());
        QTest::mouseClick(t.go_btn, Qt::LeftButton);
    }
    // The equation window closed by its close box, as the user closes it.
    void close_equation_window() { app->equ.peek()->close(); }
    double equation_points() { return app->equ.peek()->equ_txt->font().pointSizeF(); }
    // Slot 4 becomes "log n (x)" with the base 1, which its check refuses;
    // the 1 is put into the box without raising the box's change event.
    // False if the kind alone was already refused.
    bool refused_base_in_slot_4() {
        panel().f8lst[4]->write_index(10);  // with its constant 0: accepted
        if (!warnings.isEmpty()) return false;
        const QSignalBlocker quiet(panel().n8txt[4]);
        panel().n8txt[4]->setText(QStringLiteral("1"));
        return true;
    }
};

}  // namespace

class NestplotTest : public QObject {
    Q_OBJECT
private slots:
    void startUp();
    void kindsToldApartAsDrawn();
    void stepsBarSetsSampleCount_data();
    void stepsBarSetsSampleCount();
    void draggedStepsBarWaitsForRelease();
    void derivativeIsBackwardDifference();
    void panelGoEqualsMainGoThenHides();
    void callPanelBack();
    void closedPanelEvaluatesDefaults();
    void panelChecks();
    void typingIntoLogBoxWarnsAtFirstKeystroke();
    void powerBoxTakesOnlyWholeNumbers();
    void clickIntoBoxRechecks();
    void operatorRebuildsWithoutCheck();
    void ctrlClickKeepsSlotKind();
    void equationShowsItsStart();
    void everyExitEnds_data();
    void everyExitEnds();
    void closingLastVisibleWindowEnds();
    void closedMainComesBackForPanelGo();
    void closedMainComesBackForTunerApply();
    void settingsBackgroundAfterStartUp();
    void settingsWorkedExample();
    void settingsWhiteRoundTrips();
    void settingsWriteFailureIsTold();
    void settingsWithClosedEquationWindow();
    void storedFontSizeSurvivesClosedEquationWindow();
    void closedEquationWindowTakesFileFontSize_data();
    void closedEquationWindowTakesFileFontSize();
    void failedWriteLeavesEquationWindowClosed();
    void applyKeepsThePrivateFilePrivate();
    void manyLinesOfOneSettingCostOneApply();
    void windowsOpenedAndClosedKeepNothing_data();
    void windowsOpenedAndClosedKeepNothing();
    void equationWindowBackgroundClick();
    void closedEquationWindowComesBackHidden();
    void lineJoining_data();
    void lineJoining();
    void tunerApplyRedrawsWithoutFrame();
};

void NestplotTest::kindsToldApartAsDrawn() {
    Fixture f;
    QVERIFY2(f.ok(), f.error());
    ListBox* list = f.panel().f8lst[3];
    QVERIFY(QTest::qWaitForWindowExposed(&f.panel()));
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(list);
    QList<QImage> drawn;
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        // The full text also reaches the pointer and a screen reader.
        QCOMPARE(item->toolTip(), item->text());
        QCOMPARE(access->child(i)->text(QAccessible::Name), item->text());
        list->scrollToItem(item);
        drawn << list->viewport()->grab(list->visualItemRect(item)).toImage();
    }
    QCOMPARE(list->index(), 0);  // looking changed no kind
    for (int i = 0; i < drawn.size(); ++i)
        for (int j = i + 1; j < drawn.size(); ++j)
            QVERIFY2(drawn[i] != drawn[j],
                     qPrintable(list->item(i)->text() + " looks like " + list->item(j)->text()));
}

void NestplotTest::startUp() {
    Fixture f;
    QVERIFY2(f.ok(), f.error());
    QVERIFY(f.main().isVisible());
    QVERIFY(f.panel().isVisible());
    QVERIFY(f.app->equ.peek()->isVisible());
    QCOMPARE(f.main().windowTitle(), QStringLiteral("Tavolan"));
    QCOMPARE(f.main().size(), QSize(565, 424));
    QCOMPARE(f.panel().windowTitle(), QStringLiteral("Nestplot Control Panel."));
    QCOMPARE(f.panel().size(), QSize(581, 443));
    QCOMPARE(f.app->equ.peek()->size(), QSize(312, 213));
    QCOMPARE(f.main().stepstxt->text(), QStringLiteral("1000"));
    QCOMPARE(f.main().stepshsb->value(), 3);
    QCOMPARE(testing::as_colour(f.main().mainfunctioncurve_color), Colour(255));
    QCOMPARE(testing::as_colour(f.main().defffunctioncurve_color), Colour(131071));
    QVERIFY(!f.main().linechk->isChecked());
    QVERIFY(f.warnings.isEmpty());
    // The default model, in the controls and in the plain copy.
    const ComposedFunction& m = f.panel().model;
    const int kinds[9] = {0, 0, 1, 0, 0, 0, 0, 0, 0};
    const char* texts[9] = {"", "1", "1", "0", "0", "0.5", "0.5", "0.5", "0.5"};
    for (int k = 1; k <= 8; ++k) {
        QCOMPARE(m.slot[k].kind, kinds[k]);
        QCOMPARE(m.slot[k].constant_text, std::string(texts[k]));
        QCOMPARE(f.panel().f8lst[k]->count(), 22);
    }
    QCOMPARE(m.op1, 0);
    QCOMPARE(m.op2, 0);
    QCOMPARE(m.op4, 3);
    QCOMPARE(f.app->equ.peek()->equ_txt->toPlainText(),
             QStringLiteral("y=\n\n(((1))+(0))\n           /\n((0.5)+(0.5))"));
    TAVOLAN_COMPARE_EXACT(f.app->gf(0.3), 1.0);
    QCOMPARE(f.pixel(200, 200), 0u);  // empty until the first Go
}

void NestplotTest::stepsBarSetsSampleCount_data() {
    QTest::addColumn<int>("bar");
    QTest::addColumn<int>("count");
    QTest::newRow("2") << 2 << 100;
    QTest::newRow("3") << 3 << 1000;
    QTest::newRow("4") << 4 << 10000;
}

void NestplotTest::stepsBarSetsSampleCount() {
    QFETCH(int, bar);
    QFETCH(int, count);
    Fixture f;
    QVERIFY2(f.ok(), f.error());
    f.main().go_btn_click();
    const QImage drawn = f.main().graph->Picture1->image().copy();
    f.main().stepshsb->setValue(bar);
    QCOMPARE(f.main().stepstxt->text(), QString::number(count));
    QCOMPARE(f.main().graph->Picture1->image(), drawn);  // moving the bar draws nothing
    QCOMPARE(f.main().graph->samples.sample_count, 1000);
    QTest::mouseClick(f.main().go_btn, Qt::LeftButton);
    QCOMPARE(f.main().graph->samples.sample_count, count);
    // y = 1 puts the main dots on row 1 (qy = floor(0.5 + 0.5)); the first
    // dot of every count is at column 5. With 100 samples the dots stand 4
    // pixels apart, so column 7 stays dark between two of them.
    QCOMPARE(f.pixel(5, 0), 0xFF0000u);
    QCOMPARE(f.pixel(7, 1), count == 100 ? 0u : 0xFF0000u);
    // The derivative is 0: its dots are on row 201, over the x axis.
    QCOMPARE(f.pixel(5, 200), 0xFFFF01u);
}

void NestplotTest::draggedStepsBarWaitsForRelease() {
    Fixture f;
    QVERIFY2(f.ok(), f.error());
    Form1& m = f.main();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    m.stepshsb->setValue(2);
    QSignalSpy changes(m.stepshsb, &QScrollBar::valueChanged);
    // Across the whole bar: the thumb passes 3 on its way to 4.
    // While the button is held, as seen then and checked here.
    struct {
        bool down = false;
        int position = 0;
        qsizetype changes = -1;
        int value = 0;
        QString count;
    } held;
    testing::drag_thumb(m.stepshsb, 300, [&] {
        held.down = m.stepshsb->isSliderDown();
        held.position = m.stepshsb->sliderPosition();
        held.changes = changes.count();
        held.value = m.stepshsb->value();
        held.count = m.stepstxt->text();
    });
    QVERIFY(held.down);
    QCOMPARE(held.position, 4);
    QCOMPARE(held.changes, 0);
    QCOMPARE(held.value, 2);
    QCOMPARE(held.count, QStringLiteral("100"));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(m.stepshsb->value(), 4);
    QCOMPARE(m.stepstxt->text(), QStringLiteral("10000"));
}

void NestplotTest::derivativeIsBackwardDifference() {
    Fixture f;
    QVERIFY2(f.ok(), f.error());
    // Slot 1 "x^n" with 2 makes y = (x^2 + 0) / (0.5 + 0.5) = x^2, whose chord
    // from the previous sample has the slope x[k] + x[k-1] = 2x[k] - dx: a
    // forward or central quotient is off by dx or more, one of y or dy taken
    // from another sample differs in its bits.
    f.panel().f8lst[1]->write_index(kPower);
    f.panel().n8txt[1]->write(QStringLiteral("2"));
    f.main().stepshsb->setValue(2);
    f.main().go_btn_click();
    const SampleStore& s = f.main().graph->samples;
    const double dx = 1 / (1 * 100 / 2.0);
    QCOMPARE(s.sample_count, 100);
    TAVOLAN_COMPARE_EXACT(s.sample_x[0], -1.0);
    for (int k = 1; k <= 100; ++k) {
        TAVOLAN_COMPARE_EXACT(s.sample_y[k], f.app->gf(s.sample_x[k]));
        TAVOLAN_COMPARE_EXACT(s.sample_dy[k], (f.app->gf(s.sample_x[k]) - f.app->gf(s.sample_x[k - 1])) / dx);
        QVERIFY(std::abs(s.sample_dy[k] - (2 * s.sample_x[k] - dx)) < 1e-9);
    }
}

void NestplotTest::panelGoEqualsMainGoThenHides() {
    Fixture f;
    QVERIFY2(f.ok(), f.error());
    f.main().go_btn_click();
    const QImage main_go = f.main().graph->Picture1->image().copy();
    f.main().graph->Picture1->clear();
    QTest::mouseClick(f.panel().go_btn[1], Qt::LeftButton);
    QCOMPARE(f.main().graph->Picture1->image(), main_go);
    QVERIFY(!f.panel().isVisible());
    QVERIFY(f.app->con.is_loaded());
    QTest::mouseClick(f.panel().go_btn[0], Qt::LeftButton);  // the other Go button too
    QVERIFY(!f.panel().isVisible());
}

void NestplotTest::callPanelBack() {
    Fixture f;
    QVERIFY2(f.ok(), f.error());
    f.panel().n8txt[2]->write(QStringLiteral("7"));
    f.panel().go_btn_click(0);
    QTest::mouseClick(f.main().callequfixbtn, Qt::LeftButton);
    QVERIFY(f.panel().isVisible());
    QCOMPARE(f.panel().n8txt[2]->text(), QStringLiteral("7"));  // settings kept
    // Closed by its close box, it comes back with its start-up choices.
    f.panel().close();
    QVERIFY(!f.app->con.is_loaded());
    QTest::mouseClick(f.main().callequfixbtn, Qt::LeftButton);
    QVERIFY(f.panel().isVisible());
    QCOMPARE(f.panel().n8txt[2]->text(), QStringLiteral("1"));
}

void NestplotTest::closedPanelEvaluatesDefaults() {
    Fixture f;
    QVERIFY2(f.ok(), f.error());
    f.panel().f8lst[1]->write_index(1);  // y = x / 1 while edited
    f.panel().close();
    f.app->equ.peek()->close();
    QVERIFY(!f.app->con.is_loaded());
    f.main().go_btn_click();
    QVERIFY(f.app->con.is_loaded());
    QVERIFY(!f.panel().isVisible());          // loaded by the evaluation, not shown
    QVERIFY(f.app->equ.peek()->isVisible());  // its load shows the equation window
    TAVOLAN_COMPARE_EXACT(f.main().graph->samples.sample_y[500], 1.0);
}

void NestplotTest::panelChecks() {
    Fixture f;
    QVERIFY2(f.ok(), f.error());
    // "log n (x)" with the default constant 1 warns and sets 10.
    f.panel().f8lst[2]->write_index(10);
    QCOMPARE(f.warnings, QStringList{QStringLiteral("対数の底に１は使えません。")});
    QCOMPARE(f.panel().n8txt[2]->text(), QStringLiteral("10"));
    QCOMPARE(f.panel().model.slot[2].constant_text, std::string("10"));
    // "x^n" with 0.5 warns and sets 1.
    f.warnings.clear();
    f.panel().f8lst[6]->write_index(6);
    QCOMPARE(f.warnings, QStringList{QStringLiteral("この関数の定数は整数以外は使えません。")});
    QCOMPARE(f.panel().n8txt[6]->text(), QStringLiteral("1"));
    // A mouse click on an item selects the kind and runs the same check.
    f.warnings.clear();
    ListBox* list = f.panel().f8lst[1];
    list->scrollToItem(list->item(10));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(10)).center());
    QCOMPARE(f.panel().model.slot[1].kind, 10);
    QCOMPARE(f.warnings.size(), 1);
    QCOMPARE(f.panel().n8txt[1]->text(), QStringLiteral("10"));
}

void NestplotTest::typingIntoLogBoxWarnsAtFirstKeystroke() {
    Fixture f;
    QVERIFY2(f.ok(), f.error());
    f.panel().n8txt[3]->write(QStringLiteral("5"));
    f.panel().f8lst[3]->write_index(10);
    QVERIFY(f.warnings.isEmpty());
    TextBox* box = f.panel().n8txt[3];
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);  // an emptied box reads 0 and passes
    QVERIFY(f.warnings.isEmpty());
    QTest::keyClick(box, Qt::Key_1);
    QCOMPARE(f.warnings.size(), 1);
    QCOMPARE(box->text(), QStringLiteral("10"));
    // A written text shows its start: the cursor stands before the 10, and
    // the 5 that follows goes there.
    QCOMPARE(box->cursorPosition(), 0);
    QTest::keyClick(box, Qt::Key_5);
    QCOMPARE(box->text(), QStringLiteral("510"));
    QCOMPARE(f.warnings.size(), 1);
    for (const char* one : {"1.0", "1e0", " 1"}) {
        f.warnings.clear();
        box->write(QString::fromLatin1(one));
        QCOMPARE(f.warnings.size(), 1);
        QCOMPARE(box->text(), QStringLiteral("10"));
    }
}

void NestplotTest::powerBoxTakesOnlyWholeNumbers() {
    Fixture f;
    QVERIFY2(f.ok(), f.error());
    f.panel().n8txt[1]->write(QStringLiteral("2"));
    f.panel().f8lst[1]->write_index(6);
    TextBox* box = f.panel().n8txt[1];
    box->setFocus();
    box->end(false);
    QTest::keyClick(box, Qt::Key_Period);
    QVERIFY(f.warnings.isEmpty());
    QCOMPARE(box->text(), QStringLiteral("2."));
    QTest::keyClick(box, Qt::Key_5);
    QCOMPARE(f.warnings.size(), 1);
    QCOMPARE(box->text(), QStringLiteral("1"));
}

void NestplotTest::clickIntoBoxRechecks() {
    Fixture f;
    QVERIFY2(f.ok(), f.error());
    QVERIFY(f.refused_base_in_slot_4());
    f.app->equ.peek()->equ_txt->setPlainText(QStringLiteral("typed by the user"));
    QTest::mouseClick(f.panel().n8txt[4], Qt::LeftButton);
    // The click ran the check: warned, replaced the base, rebuilt the formula.
    QCOMPARE(f.warnings, QStringList{QStringLiteral("対数の底に１は使えません。")});
    QCOMPARE(f.panel().n8txt[4]->text(), QStringLiteral("10"));
    QCOMPARE(f.panel().model.slot[4].constant_text, std::string("10"));
    QVERIFY(f.app->equ.peek()->equ_txt->toPlainText().contains(QStringLiteral("(((1))+(log 10 |(0)|))")));
}

void NestplotTest::operatorRebuildsWithoutCheck() {
    Fixture f;
    QVERIFY2(f.ok(), f.error());
    QVERIFY(f.refused_base_in_slot_4());
    ListBox* ops = f.panel().unilst[1];
    QTest::mouseClick(ops->viewport(), Qt::LeftButton, {}, ops->visualItemRect(ops->item(2)).center());
    QCOMPARE(f.panel().model.op1, 2);
    // Rebuilt from the model as it stands; no check touched the refused base.
    QVERIFY(f.warnings.isEmpty());
    QCOMPARE(f.panel().n8txt[4]->text(), QStringLiteral("1"));
    QVERIFY(f.app->equ.peek()->equ_txt->toPlainText().contains(QStringLiteral("(((1))*(log 0 |(0)|))")));
}

void NestplotTest::ctrlClickKeepsSlotKind() {
    Fixture f;
    QVERIFY2(f.ok(), f.error());
    ListBox* list = f.panel().f8lst[1];
    QVERIFY(QTest::qWaitForWindowExposed(&f.panel()));
    auto click_row = [&](int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          list->visualItemRect(list->item(row)).center());
    };
    auto shows_only = [&](int row) {
        return list->currentRow() == row && list->selectedItems() == QList<QListWidgetItem*>{list->item(row)};
    };
    QVERIFY(shows_only(0));
    click_row(0);
    QVERIFY(shows_only(0));
    QCOMPARE(f.panel().model.slot[1].kind, 0);
    QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
    QVERIFY(shows_only(0));
    // On another row the Ctrl+click selects as a plain click does.
    click_row(1);
    QVERIFY(shows_only(1));
    QCOMPARE(f.panel().model.slot[1].kind, 1);
    click_row(1);
    QVERIFY(shows_only(1));
    QVERIFY(f.warnings.isEmpty());
}

void NestplotTest::equationShowsItsStart() {
    Fixture f;
    QVERIFY2(f.ok(), f.error());
    QPlainTextEdit* box = f.app->equ.peek()->equ_txt;
    QVERIFY(QTest::qWaitForWindowExposed(f.app->equ.peek()));
    f.panel().n8txt[6]->write(QStringLiteral("0.500000000000000000000000"));
    QScrollBar* across = box->horizontalScrollBar();
    QVERIFY(across->maximum() > 0);  // the last line is wider than the box
    box->moveCursor(QTextCursor::End);
    across->setValue(across->maximum());
    box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
    f.panel().n8txt[8]->write(QStringLiteral("0.25"));
    QCOMPARE(box->textCursor().position(), 0);
    QCOMPARE(across->value(), 0);
    QCOMPARE(box->verticalScrollBar()->value(), 0);
    QVERIFY(box->toPlainText().endsWith(QStringLiteral("+(0.25))")));
}

void NestplotTest::everyExitEnds_data() {
    QTest::addColumn<int>("button");  // -1 the main window's, 0..3 the panel's
    for (int b = -1; b < 4; ++b) QTest::newRow(qPrintable(QString::number(b))) << b;
}

void NestplotTest::everyExitEnds() {
    QFETCH(int, button);
    Fixture f;
    QVERIFY2(f.ok(), f.error());
    f.main().color_btn->click();
    if (button < 0)
        QTest::mouseClick(f.main().exit_btn, Qt::LeftButton);
    else
        QTest::mouseClick(f.panel().exit_btn[button], Qt::LeftButton);
    QVERIFY(!f.app->form1.is_loaded());
    QVERIFY(!f.app->con.is_loaded());
    QVERIFY(!f.app->equ.is_loaded());
    QVERIFY(!f.app->tuner.is_loaded());
    QVERIFY(f.app->ended());
}

void NestplotTest::closingLastVisibleWindowEnds() {
    Fixture f;
    QVERIFY2(f.ok(), f.error());
    f.panel().go_btn_click(0);  // hides the panel
    f.main().close();
    QVERIFY(!f.app->ended());
    f.app->equ.peek()->close();
    // Only the hidden panel was left: nothing could bring a window back.
    QVERIFY(f.app->ended());
    QVERIFY(!f.app->con.is_loaded());
}

void NestplotTest::closedMainComesBackForPanelGo() {
    Fixture f;
    QVERIFY2(f.ok(), f.error());
    f.main().close();
    QVERIFY(!f.app->form1.is_loaded());
    f.panel().go_btn_click(1);
    QVERIFY(f.app->form1.is_loaded());
    QVERIFY(f.main().isVisible());
    QCOMPARE(f.main().stepstxt->text(), QStringLiteral("1000"));
    QCOMPARE(f.main().graph->samples.sample_count, 1000);
    QVERIFY(!f.panel().isVisible());
}

void NestplotTest::closedMainComesBackForTunerApply() {
    Fixture f;
    QVERIFY2(f.ok(), f.error());
    colortune_form& t = f.tuner();
    f.main().close();
    t.List1->write_index(0);
    t.go_btn_click();
    QVERIFY(f.app->form1.is_loaded());
    QVERIFY(f.main().isVisible());
    QCOMPARE(testing::as_colour(f.main().mainfunctioncurve_color), Colour(0xFFFFFF));
}

void NestplotTest::settingsBackgroundAfterStartUp() {
    Fixture f("   graphbackcolor= 16711680\r\n", true);
    QVERIFY2(f.ok(), f.error());
    QCOMPARE(f.main().graph->Picture1->back_colour(), Colour(0xFF0000));
    QCOMPARE(f.pixel(10, 10), 0x0000FFu);  // 0xFF0000 is blue in BBGGRR
}

void NestplotTest::settingsWorkedExample() {
    Fixture f;
    QVERIFY2(f.ok(), f.error());
    f.apply(-1);
    QCOMPARE(f.settings(), QByteArray("mainfunctioncolor= 255\r\n"
                                      "defffunctioncolor= 131071\r\n"
                                      "   graphbackcolor= 0\r\n"
                                      " equationfontsize= 21.75\r\n"));
    QVERIFY(f.warnings.isEmpty());
}

void NestplotTest::settingsWhiteRoundTrips() {
    QByteArray written;
    {
        Fixture f;
        QVERIFY2(f.ok(), f.error());
        f.apply(0);  // the tuner starts at white
        written = f.settings();
        QVERIFY(written.startsWith("mainfunctioncolor= 16777215\r\n"));
        const QString dir = f.dir.path();
        f.app.reset();
        // The next start in the same directory reads it back exactly.
        f.app = std::make_unique<NestplotApp>();
        f.app->set_end_action([] {});
        f.app->start();
        QCOMPARE(testing::as_colour(f.main().mainfunctioncurve_color), Colour(16777215));
    }
}

void NestplotTest::settingsWriteFailureIsTold() {
    Fixture f;
    QVERIFY2(f.ok(), f.error());
    QVERIFY(QDir(f.dir.path()).mkdir("nestcnfg.txt"));
    QFile inside(f.dir.filePath("nestcnfg.txt/keep"));
    QVERIFY(inside.open(QIODevice::WriteOnly));
    inside.close();
    f.main().go_btn_click();
    f.apply(1);
    QCOMPARE(f.warnings, QStringList{kSaveFailed});
    QCOMPARE(testing::as_colour(f.main().defffunctioncurve_color),
             Colour(0xFFFFFF));  // the apply stays applied
    QVERIFY(QFile::exists(f.dir.filePath("nestcnfg.txt/keep")));
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);  // no temporary left
}

void NestplotTest::settingsWithClosedEquationWindow() {
    Fixture f;
    QVERIFY2(f.ok(), f.error());
    f.main().go_btn_click();
    QCOMPARE(f.pixel(200, 10), 0xC0C0C0u);
    f.app->equ.peek()->equ_txt->setFont(QFont(QStringLiteral("IPAGothic"), 30));
    f.apply(-1);
    f.close_equation_window();
    QVERIFY(!f.app->equ.is_loaded());
    f.apply(-1);
    // The equation window came back (hidden) after the whole file was
    // written, and its load read it: the background write cleared the
    // surface, so the curves were drawn again without axes, and the font is
    // the one the file kept.
    QVERIFY(f.app->equ.is_loaded());
    QVERIFY(!f.app->equ.peek()->isVisible());
    QCOMPARE(f.pixel(200, 10), 0u);
    QVERIFY(f.settings().endsWith(" equationfontsize= 30\r\n"));
    TAVOLAN_COMPARE_EXACT(f.equation_points(), 30.0);
}

// A size set in the tuner survives the equation window's close box and a
// later apply of a colour, and the window's reload keeps the new colour.
void NestplotTest::storedFontSizeSurvivesClosedEquationWindow() {
    Fixture f;
    QVERIFY2(f.ok(), f.error());
    colortune_form& t = f.tuner();
    t.fontsize_txt->selectAll();
    QTest::keyClicks(t.fontsize_txt, QStringLiteral("40"));
    f.click_apply(3);
    QVERIFY(f.settings().endsWith(" equationfontsize= 40\r\n"));
    f.close_equation_window();
    QVERIFY(!f.app->equ.is_loaded());
    f.click_apply(0);  // the tuner's white
    QCOMPARE(f.settings(), QByteArray("mainfunctioncolor= 16777215\r\n"
                                      "defffunctioncolor= 131071\r\n"
                                      "   graphbackcolor= 0\r\n"
                                      " equationfontsize= 40\r\n"));
    QCOMPARE(testing::as_colour(f.main().mainfunctioncurve_color), Colour(0xFFFFFF));
    QVERIFY(f.app->equ.is_loaded());
    TAVOLAN_COMPARE_EXACT(f.equation_points(), 40.0);
    QVERIFY(f.warnings.isEmpty());
}

void NestplotTest::closedEquationWindowTakesFileFontSize_data() {
    QTest::addColumn<QByteArray>("before");  // the file when the equation window is closed
    QTest::addColumn<QByteArray>("font_line");
    QTest::newRow("no file") << QByteArray() << QByteArray(" equationfontsize= 21.75\r\n");
    QTest::newRow("no font line") << QByteArray("mainfunctioncolor= 65280\r\n")
                                  << QByteArray(" equationfontsize= 21.75\r\n");
    QTest::newRow("the last usable line") << QByteArray(
                                                 " equationfontsize= 30\r\nequationfontsize= 12.5\r\n"
                                                 "equationfontsize= 0\r\nequationfontsize=x")
                                          << QByteArray(" equationfontsize= 12.5\r\n");
    QTest::newRow("a size beyond any screen")
        << QByteArray(" equationfontsize= 1E+300\r\n") << QByteArray(" equationfontsize= 21.75\r\n");
}

void NestplotTest::closedEquationWindowTakesFileFontSize() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, font_line);
    Fixture f;
    QVERIFY2(f.ok(), f.error());
    f.close_equation_window();
    if (!before.isEmpty()) {
        QFile file(f.dir.filePath("nestcnfg.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before);
    }
    f.click_apply(2);  // the background, from the tuner's white
    QCOMPARE(f.settings(),
             "mainfunctioncolor= 255\r\ndefffunctioncolor= 131071\r\n"
             "   graphbackcolor= 16777215\r\n" +
                 font_line);
    QCOMPARE(f.main().graph->Picture1->back_colour(), Colour(0xFFFFFF));
}

// A file of many background and font lines starts as the file of their last
// ones: the surface is cleared as often and the picture, colours and font
// are the same. (Each line once cleared the surface: 200,000 of them took 21 s.)
void NestplotTest::manyLinesOfOneSettingCostOneApply() {
    QByteArray many;
    for (int i = 0; i < 2000; ++i)
        many += "graphbackcolor= " + QByteArray::number(i) +
                "\r\nequationfontsize= " + QByteArray::number(10 + i % 20) + "\r\n";
    many += "graphbackcolor= 255\r\nequationfontsize= 14\r\n";
    const QByteArray last = "graphbackcolor= 255\r\nequationfontsize= 14\r\n";
    struct Seen {
        quint64 drawings;
        QImage picture;
        Colour back;
        double points;
    };
    const auto start = [](const QByteArray& file) -> std::optional<Seen> {
        Fixture f(file, true);
        if (!f.ok() || !f.app->equ.is_loaded()) return std::nullopt;
        Surface& s = *f.main().graph->Picture1;
        return Seen{s.drawings(), s.image().copy(), s.back_colour(),
                    f.app->equ.peek()->equ_txt->font().pointSizeF()};
    };
    const std::optional<Seen> a = start(many), b = start(last);
    QVERIFY(a && b);
    QCOMPARE(a->back, Colour(255));
    QCOMPARE(a->points, 14.0);
    QCOMPARE(a->drawings, b->drawings);
    QVERIFY(a->picture == b->picture);
}

namespace {
// Bytes the program holds on the heap now.
qint64 heap_in_use() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const struct mallinfo2 m = ::mallinfo2();
    return qint64(m.uordblks) + qint64(m.hblkhd);
}
}  // namespace

// Opening and closing the panel, the tuner and the F1 window over and over
// keeps nothing (no connection, accessible object or cache entry left behind
// per window): after a warm-up the heap stays where it was.
void NestplotTest::windowsOpenedAndClosedKeepNothing_data() {
    QTest::addColumn<int>("window");       // 0 the panel, 1 the tuner, 2 F1's list of keys
    QTest::addColumn<bool>("accessible");  // as with a screen reader
    for (const bool accessible : {false, true}) {
        const char* with = accessible ? ", accessible" : "";
        QTest::addRow("panel%s", with) << 0 << accessible;
        QTest::addRow("tuner%s", with) << 1 << accessible;
        QTest::addRow("F1%s", with) << 2 << accessible;
    }
}

void NestplotTest::windowsOpenedAndClosedKeepNothing() {
    QFETCH(int, window);
    QFETCH(bool, accessible);
    if (heap_in_use() == 0) QSKIP("the allocator keeps no count (a sanitizer's)");
    QAccessible::setActive(accessible);
    const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
    Fixture f;
    QVERIFY2(f.ok(), f.error());
    const auto cycle = [&] {
        switch (window) {
        case 0:
            f.app->con.get().show();
            f.app->con.unload();
            break;
        case 1:
            f.app->show_tuner();
            f.app->tuner.unload();
            break;
        default:
            QTest::keyClick(&f.main(), Qt::Key_F1);
            // The list itself, not the active window: a compositor without a
            // seat activates no window, and the list would stay open.
            if (auto* keys = f.main().findChild<KeyHelp*>()) QTest::keyClick(keys, Qt::Key_Escape);
            break;
        }
        // As the event loop between two clicks: the window system's events and
        // every event posted, the deletions too.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // Measured once the window system has caught up: a loaded compositor
    // answers the last frames late, and what waits for it is no growth.
    const auto settled_heap = [] {
        QTest::qWait(500);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return heap_in_use();
    };
    for (int i = 0; i < 200; ++i) cycle();
    const qint64 before = settled_heap();
    for (int i = 0; i < 2000; ++i) cycle();
    const qint64 grown = settled_heap() - before;
    QVERIFY2(grown < 2000 * 64, qPrintable(QStringLiteral("%1 bytes more after 2000 cycles").arg(grown)));
}

// A settings file its user made private stays private after an apply.
void NestplotTest::applyKeepsThePrivateFilePrivate() {
    Fixture f("mainfunctioncolor= 65280\r\n", true);
    QVERIFY2(f.ok(), f.error());
    const QByteArray path = QFile::encodeName(f.dir.filePath("nestcnfg.txt"));
    QCOMPARE(::chmod(path.constData(), 0600), 0);
    f.click_apply(2);
    QVERIFY(f.settings().contains("graphbackcolor= 16777215"));
    struct stat st {};
    QCOMPARE(::stat(path.constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 07777), 0600);
}

// After a failed write the file still holds the old colours: the equation
// window stays closed, so its reader cannot undo the apply.
void NestplotTest::failedWriteLeavesEquationWindowClosed() {
    Fixture f("mainfunctioncolor= 65280\r\n", true);
    QVERIFY2(f.ok(), f.error());
    f.close_equation_window();
    QVERIFY(QFile::remove(f.dir.filePath("nestcnfg.txt")));
    QVERIFY(QDir(f.dir.path()).mkdir("nestcnfg.txt"));
    f.click_apply(0);
    QCOMPARE(f.warnings, QStringList{kSaveFailed});
    QVERIFY(!f.app->equ.is_loaded());
    QCOMPARE(testing::as_colour(f.main().mainfunctioncurve_color), Colour(0xFFFFFF));
}

void NestplotTest::equationWindowBackgroundClick() {
    Fixture f;
    QVERIFY2(f.ok(), f.error());
    equ_frm& e = *f.app->equ.peek();
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    const QPoint background(4, 211);  // below the text box, inside the window
    QTest::mouseClick(&e, Qt::LeftButton, {}, background);
    QCOMPARE(e.equ_txt->geometry(), QRect(8, 8, 297, 201));
    const QSize frame = e.outer_size() - e.size();
    const QSize outer = e.outer_size();
    e.resize(QSize(outer.width(), outer.height() * 3 / 2) - frame);
    QTRY_COMPARE(e.outer_size().height(), outer.height() * 3 / 2);
    QTest::mouseClick(&e, Qt::LeftButton, {}, background);
    QCOMPARE(e.equ_txt->pos(), QPoint(8, 8));
    QCOMPARE(e.equ_txt->width(), 297);
    QCOMPARE(e.equ_txt->height(), int(std::lround(201.0 * (outer.height() * 3 / 2) / outer.height())));
    const QRect once = e.equ_txt->geometry();
    QTest::mouseClick(&e, Qt::LeftButton, {}, background);
    QCOMPARE(e.equ_txt->geometry(), once);
}

void NestplotTest::closedEquationWindowComesBackHidden() {
    Fixture f("mainfunctioncolor= 65280\r\n", true);
    QVERIFY2(f.ok(), f.error());
    f.app->equ.peek()->close();
    QVERIFY(!f.app->equ.is_loaded());
    f.main().mainfunctioncurve_color = 255;
    // The next edit in the panel loads it again without showing it; its load
    // reads the settings file again.
    f.panel().n8txt[1]->write(QStringLiteral("3"));
    QVERIFY(f.app->equ.is_loaded());
    QVERIFY(!f.app->equ.peek()->isVisible());
    QVERIFY(f.app->equ.peek()->equ_txt->toPlainText().contains(QStringLiteral("(((3))+(0))")));
    QCOMPARE(testing::as_colour(f.main().mainfunctioncurve_color), Colour(65280));
}

void NestplotTest::lineJoining_data() {
    // y is slot 1 over slot 2 "=x": the slot's kind with its constant, over 1.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("constant");
    QTest::addColumn<int>("zoom_bar");
    QTest::addColumn<bool>("knot");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<bool>("curve");  // a pixel of either curve's colour in the area
    // 100 dots 4 pixels apart from column 5 on; y = 1 puts them on row 1.
    QTest::newRow("unticked: dots only") << 0 << "1" << 0 << false << QRect(7, 1, 1, 1) << false;
    QTest::newRow("ticked: neighbours joined") << 0 << "1" << 0 << true << QRect(7, 1, 1, 1) << true;
    // y = 0 (row 201, where the derivative's dots are too): x*y is 0 at every dot.
    QTest::newRow("a zero value is not joined") << 0 << "0" << 0 << true << QRect(7, 201, 1, 1) << false;
    // y = 1.004 rounds to row 0, the marker of "no dot before".
    QTest::newRow("a dot in row 0 is not joined") << 0 << "1.004" << 0 << true << QRect(7, 0, 1, 1) << false;
    // tan x at zoom 0.5 leaves the plot window at its pole (column 357) and
    // comes back from below: a joining line would cross the middle rows.
    QTest::newRow("no line across a pole") << 16 << "1" << -1 << true << QRect(300, 100, 100, 200) << false;
}

void NestplotTest::lineJoining() {
    QFETCH(int, kind);
    QFETCH(QString, constant);
    QFETCH(int, zoom_bar);
    QFETCH(bool, knot);
    QFETCH(QRect, area);
    QFETCH(bool, curve);
    Fixture f;
    QVERIFY2(f.ok(), f.error());
    f.panel().f8lst[1]->write_index(kind);
    f.panel().n8txt[1]->write(constant);
    f.main().stepshsb->setValue(2);
    f.main().graph->zoom_vsb->setValue(zoom_bar);
    if (knot) QTest::mouseClick(f.main().linechk, Qt::LeftButton);
    QCOMPARE(f.main().linechk->isChecked(), knot);
    f.main().go_btn_click();
    bool seen = false;
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            seen = seen || f.pixel(x, y) == 0xFF0000u || f.pixel(x, y) == 0xFFFF01u;
    QCOMPARE(seen, curve);
    QVERIFY(f.warnings.isEmpty());
}

void NestplotTest::tunerApplyRedrawsWithoutFrame() {
    Fixture f;
    QVERIFY2(f.ok(), f.error());
    f.main().go_btn_click();
    colortune_form& t = f.tuner();
    t.List1->write_index(2);
    t.go_btn_click();
    // The surface took white, lost its frame, and the curves came back on it.
    QCOMPARE(f.main().graph->Picture1->back_colour(), Colour(0xFFFFFF));
    QCOMPARE(f.pixel(200, 10), 0xFFFFFFu);
    QCOMPARE(f.pixel(150, 1), 0xFF0000u);
    QVERIFY(f.settings().contains("   graphbackcolor= 16777215\r\n"));
}

QTEST_MAIN(NestplotTest)
#include "tst_nestplot.moc"
