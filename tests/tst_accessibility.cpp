// Use without sight and without a mouse: every control of every window has an
// accessible name, and access keys, Escape and Tab are enough to plot, tune
// and leave.
#include "nestplot/nestplot_app.h"
#include "quintplot/quintplot_app.h"
#include "tests/program_fixture.h"
#include "toolkit/translations.h"
#include "tuner/colortune_form.h"

#include <QAccessible>
#include <QApplication>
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
            << nest.app->tuner->peek();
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

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
