// Use without sight and without a mouse: every control of every window has an
// accessible name, and access keys, Escape and Tab are enough to plot, tune
// and leave.
#include "nestplot/windows/nestplot_app.h"
#include "quintplot/windows/quintplot_app.h"
#include "tests/support/program_fixture.h"
#include "toolkit/widgets/screen_reader.h"
#include "toolkit/widgets/translations.h"
#include "tuner/widgets/colortune_form.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QToolTip>
#include <QtTest>

using namespace tavolan;

namespace {

struct Quint : testing::ProgramFixture<quint::QuintplotApp> {
    Quint() : ProgramFixture(testing::Shown::Active) {}
};

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void everyControlHasAccessibleName();
    void keyboardOnly();
    void windowsHaveNamesAndRoles();
    void barsSayWhatTheyMean();
    void newPictureIsAnnounced();
    void altTypesNothing();
    void panelGoGivesKeysToMainWindow();
    void englishCaptionsExplainedInJapanese();
    void enterPressesFocusedButton_data();
    void enterPressesFocusedButton();
};

void AccessibilityTest::initTestCase() {
    // As both programs do before their first window.
    QVERIFY(install_translations());
}

// Every control of every window can be told apart by a screen reader.
void AccessibilityTest::everyControlHasAccessibleName() {
    QList<QWidget*> windows;
    Quint q;
    QVERIFY2(q.ok(), q.error());
    q.app->show_tuner();
    windows << q.form << q.app->tuner.peek();
    testing::ProgramFixture<nest::NestplotApp> nest(testing::Shown::AsStarted);
    QVERIFY2(nest.ok(), nest.error());
    nest.app->show_tuner();
    windows << nest.app->form1.peek() << nest.app->con.peek() << nest.app->equ.peek()
            << nest.app->tuner.peek();
    for (QWidget* w : windows) {
        QVERIFY(w);
        const auto controls = w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        QVERIFY(!controls.isEmpty());
        for (QWidget* c : controls) {
            if (c->isWindow()) continue;
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c);
            QVERIFY(a);
            QVERIFY2(!a->text(QAccessible::Name).trimmed().isEmpty(),
                     qPrintable(w->windowTitle() + QLatin1Char(' ') + c->metaObject()->className() +
                                QLatin1Char(' ') + c->objectName() + QLatin1Char(' ') +
                                QString::number(c->x()) + QLatin1Char(',') + QString::number(c->y())));
        }
    }
    QCOMPARE(q.graph().zoom_vsb->accessibleName(), QStringLiteral("拡大率"));
    QCOMPARE(q.form->coef_txt[5]->accessibleName(), QStringLiteral("係数 x^5"));
    QCOMPARE(q.form->go_btn->accessibleName(), QStringLiteral("実行"));
}

// Access keys, the Escape key of the tuner and the focus moving on with Tab
// are enough to plot, tune and leave.
void AccessibilityTest::keyboardOnly() {
    Quint q;
    QVERIFY2(q.ok(), q.error());
    // A button's access key clicks it after a short animation.
    QTest::keyClick(q.form, Qt::Key_G, Qt::AltModifier);
    QTRY_COMPARE(q.form->Displayequation_txt->text(), QStringLiteral(" y   = 1(x^ 3)+ 0"));
    QTest::keyClick(q.form, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), q.graph().Picture1);
    QTest::keyClick(q.form, Qt::Key_C, Qt::AltModifier);
    QTRY_VERIFY(q.app->tuner.is_loaded());
    colortune_form* tuner = q.app->tuner.peek();
    QVERIFY(testing::activate(tuner));
    QTest::keyClick(tuner, Qt::Key_Escape);
    QVERIFY(!q.app->tuner.is_loaded());
    QVERIFY(testing::activate(q.form));
    QTest::keyClick(q.form, Qt::Key_X, Qt::AltModifier);
    QTRY_VERIFY(!q.app->form1.is_loaded());
}

// Each window is a window (the tuner a dialog) with a name of its own: the
// titles alone repeat ("Tavolan" twice), and a plain widget is a "filler".
void AccessibilityTest::windowsHaveNamesAndRoles() {
    Quint q;
    QVERIFY2(q.ok(), q.error());
    q.app->show_tuner();
    testing::ProgramFixture<nest::NestplotApp> nest(testing::Shown::AsStarted);
    QVERIFY2(nest.ok(), nest.error());
    const QList<std::pair<QWidget*, QAccessible::Role>> windows{{q.form, QAccessible::Window},
                                                                {q.app->tuner.peek(), QAccessible::Dialog},
                                                                {nest.app->form1.peek(), QAccessible::Window},
                                                                {nest.app->con.peek(), QAccessible::Window},
                                                                {nest.app->equ.peek(), QAccessible::Window}};
    QStringList names;
    for (const auto& [w, role] : windows) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        QVERIFY(a);
        QCOMPARE(a->role(), role);
        names << a->text(QAccessible::Name);
    }
    QCOMPARE(names[0], QStringLiteral("quintplot 多項式のグラフ"));
    QCOMPARE(q.form->windowTitle(), QStringLiteral("Tavolan"));
    names.removeDuplicates();
    QCOMPARE(names.size(), windows.size());
}

// The zoom bar's value is the zoom factor, the samples bar's the number of
// samples; the bars' own values stay the exponents.
void AccessibilityTest::barsSayWhatTheyMean() {
    Quint q;
    QVERIFY2(q.ok(), q.error());
    ScrollBar* zoom = q.graph().zoom_vsb;
    QCOMPARE(spoken_value(zoom), 1.0);
    zoom->setValue(10);
    QCOMPARE(spoken_value(zoom), 1024.0);
    zoom->setValue(-10);
    QCOMPARE(spoken_value(zoom), 1.0 / 1024);
    QCOMPARE(zoom->value(), -10);
    QAccessibleValueInterface* v = QAccessible::queryAccessibleInterface(zoom)->valueInterface();
    // A reader writes as many decimals as the step has: 2^-10 needs ten.
    QCOMPARE(v->minimumStepSize().toDouble(), 1e-10);
    v->setCurrentValue(4.0);
    QCOMPARE(zoom->value(), 2);
    testing::ProgramFixture<nest::NestplotApp> nest(testing::Shown::AsStarted);
    QVERIFY2(nest.ok(), nest.error());
    QCOMPARE(spoken_value(nest.app->form1.peek()->stepshsb), 1000.0);
    QCOMPARE(nest.app->form1.peek()->stepshsb->value(), 3);
}

// Go and a click on the surface announce the new picture through the window,
// whichever control has the focus; the keyboard trace through the surface.
void AccessibilityTest::newPictureIsAnnounced() {
    Quint q;
    QVERIFY2(q.ok(), q.error());
    QCOMPARE(last_announcement(q.form), QString());
    q.form->coef_txt[2]->setFocus();
    QTest::keyClick(q.form, Qt::Key_G, Qt::AltModifier);
    const QString picture = QStringLiteral("y = 1(x^ 3)+ 0 のグラフ、中心 (0, 0)、拡大率 1");
    QTRY_COMPARE(last_announcement(q.form), picture);
    QTest::mouseClick(q.graph().Picture1, Qt::LeftButton, {}, QPoint(300, 200));
    QTRY_COMPARE(last_announcement(q.form),
                 QStringLiteral("y = 1(x^ 3)+ 0 のグラフ、中心 (0.5, 0)、拡大率 1"));
    q.graph().Picture1->setFocus();
    QTest::keyClick(q.graph().Picture1, Qt::Key_End);
    QCOMPARE(focused_item_text(q.graph().Picture1),
             QStringLiteral("x = 1.5, y = 3.375、画面より上, 傾き 6.75, 右端"));
}

// Alt with a letter that is no access key types nothing into a box.
void AccessibilityTest::altTypesNothing() {
    Quint q;
    QVERIFY2(q.ok(), q.error());
    TextBox* box = q.form->coef_txt[3];
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Q, Qt::AltModifier);
    QTest::keyClick(box, Qt::Key_End, Qt::AltModifier);
    QCOMPARE(box->text(), QStringLiteral("1"));
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClick(box, Qt::Key_5);
    QCOMPARE(box->text(), QStringLiteral("15"));
    testing::ProgramFixture<nest::NestplotApp> nest(testing::Shown::AsStarted);
    QVERIFY2(nest.ok(), nest.error());
    TextBox* constant = nest.app->con.peek()->n8txt[1];
    QVERIFY(testing::activate(nest.app->con.peek()));
    constant->setFocus();
    QTest::keyClick(constant, Qt::Key_C, Qt::AltModifier);
    QCOMPARE(constant->text(), QStringLiteral("1"));
}

// The panel's Go hands the keys to the main window, which the equation
// window would otherwise keep.
void AccessibilityTest::panelGoGivesKeysToMainWindow() {
    testing::ProgramFixture<nest::NestplotApp> nest(testing::Shown::AsStarted);
    QVERIFY2(nest.ok(), nest.error());
    nest::con_frm* panel = nest.app->con.peek();
    QVERIFY(testing::activate(panel));
    panel->go_btn[1]->click();
    QVERIFY(!panel->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), nest.app->form1.peek());
}

// Every caption in Latin letters keeps its text and gets a Japanese tooltip
// that, where the caption has an access key, names it.
void AccessibilityTest::englishCaptionsExplainedInJapanese() {
    Quint q;
    QVERIFY2(q.ok(), q.error());
    q.app->show_tuner();
    testing::ProgramFixture<nest::NestplotApp> nest(testing::Shown::AsStarted);
    QVERIFY2(nest.ok(), nest.error());
    nest.app->show_tuner();
    const QList<QWidget*> windows{q.form,
                                  q.app->tuner.peek(),
                                  nest.app->form1.peek(),
                                  nest.app->con.peek(),
                                  nest.app->equ.peek(),
                                  nest.app->tuner.peek()};
    const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    const QRegularExpression japanese(QStringLiteral("[\\x{3040}-\\x{30FF}\\x{4E00}-\\x{9FFF}]"));
    const QRegularExpression access_key(QStringLiteral("&([A-Za-z])"));
    int explained = 0;
    for (QWidget* w : windows) {
        QVERIFY(w);
        for (QWidget* c : w->findChildren<QWidget*>()) {
            QString caption;
            if (auto* b = qobject_cast<QAbstractButton*>(c)) caption = b->text();
            if (auto* l = qobject_cast<QLabel*>(c)) caption = l->text();
            if (!caption.contains(latin) || caption.contains(japanese)) continue;
            const QString where = w->accessibleName() + QLatin1Char(' ') + caption;
            QVERIFY2(c->toolTip().contains(japanese),
                     qPrintable(where + QStringLiteral(": ") + c->toolTip()));
            if (const auto key = access_key.match(caption); key.hasMatch())
                QVERIFY2(c->toolTip().contains(QStringLiteral("(Alt+") + key.captured(1).toUpper()),
                         qPrintable(where + QStringLiteral(": ") + c->toolTip()));
            ++explained;
        }
    }
    QVERIFY2(explained >= 20, qPrintable(QString::number(explained)));
    QCOMPARE(q.form->go_btn->text(), QStringLiteral("Go (&G)"));
    // As the pointer rests on it.
    QVERIFY(testing::activate(q.form));
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), q.form->go_btn->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(q.form->go_btn, &help);
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("実行: グラフを描く (Alt+G)"));
    QToolTip::hideText();
}

void AccessibilityTest::enterPressesFocusedButton_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Return") << int(Qt::Key_Return) << 0;
    QTest::newRow("the keypad's Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
}

// Enter presses the focused button in every window, as Space does; on a list,
// a check box or a bar it does what it did, so no button is a default.
void AccessibilityTest::enterPressesFocusedButton() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    auto press = [&](QWidget* w) {
        w->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    };
    const QString cubic = QStringLiteral(" y   = 1(x^ 3)+ 0");
    {
        Quint q;
        QVERIFY2(q.ok(), q.error());
        press(q.graph().zoom_vsb);
        QCOMPARE(q.form->Displayequation_txt->text(), QStringLiteral("Equation"));
        press(q.form->go_btn);
        QCOMPARE(q.form->Displayequation_txt->text(), cubic);
        press(q.form->color_btn);
        QVERIFY(q.app->tuner.is_loaded());
        colortune_form* tuner = q.app->tuner.peek();
        QVERIFY(testing::activate(tuner));
        press(tuner->List1);
        press(tuner->Text3);
        QCOMPARE(last_announcement(tuner), QString());
        press(tuner->go_btn);
        QCOMPARE(last_announcement(tuner), QStringLiteral("適用先を選んでください"));
        press(tuner->cancel_btn);
        QVERIFY(!q.app->tuner.is_loaded());
        QVERIFY(testing::activate(q.form));
        press(q.form->exit_btn);
        QVERIFY(!q.app->form1.is_loaded());
    }
    testing::ProgramFixture<nest::NestplotApp> nest(testing::Shown::Exposed);
    QVERIFY2(nest.ok(), nest.error());
    nest::Form1* form = nest.app->form1.peek();
    press(form->linechk);
    QVERIFY(!form->linechk->isChecked());
    press(form->color_btn);
    colortune_form* tuner = nest.app->tuner.peek();
    QVERIFY(tuner);
    QVERIFY(testing::activate(tuner));
    const QString settings = nest.dir.filePath(QStringLiteral("nestcnfg.txt"));
    QFile::remove(settings);
    tuner->List1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(tuner->List1, Qt::Key_Down);
    press(tuner->List1);
    QVERIFY(!QFile::exists(settings));
    press(tuner->go_btn);
    QVERIFY(QFile::exists(settings));
    nest::con_frm* panel = nest.app->con.peek();
    press(panel->go_btn[1]);
    QVERIFY(!panel->isVisible());
    QVERIFY(testing::activate(form));
    press(form->callequfixbtn);
    QVERIFY(panel->isVisible());
}

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
