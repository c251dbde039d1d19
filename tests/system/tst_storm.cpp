// Event storms: each program gets a seeded random sequence of real mouse and
// key events (clicks on every control and on the surface, arrows, Escape,
// hostile typed texts, tuner applies, background clicks, resizes, window
// closes and reopens) and after every event the program must still hold
// together. A failure names its seed and event index; TAVOLAN_STORM_SEED=n
// repeats one seed (n,m,… several), TAVOLAN_STORM_EVENTS=n sets the events per seed. The
// engine is storm_engine.h, the programs' drivers storm_drivers.h.
#include "nestplot/windows/nestplot_app.h"
#include "tests/support/program_fixture.h"
#include "tests/system/storm_drivers.h"
#include "tests/system/storm_engine.h"

#include <QApplication>
#include <QClipboard>
#include <QtTest>

#include <limits>

using namespace tavolan;

namespace {

void seeds_table() {
    QTest::addColumn<quint32>("seed");
    if (const QByteArray s = qgetenv("TAVOLAN_STORM_SEED"); !s.isEmpty()) {
        for (const QByteArray& seed : s.split(',')) QTest::newRow(seed.constData()) << quint32(seed.toUInt());
        return;
    }
    for (quint32 seed : {1u, 2u, 3u}) QTest::newRow(qPrintable(QString::number(seed))) << seed;
}

}  // namespace

class StormTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void quintplot_data();
    void quintplot();
    void nestplot_data();
    void nestplot();
    void delayedClickAfterExit();
};

void StormTest::initTestCase() {
    storm::install_crash_report();
    // Typing into a list searches its items by the letters typed within this
    // interval; one that never runs out keeps a seed's run free of timing.
    QApplication::setKeyboardInputInterval(std::numeric_limits<int>::max());
    QGuiApplication::clipboard()->setText(QStringLiteral("paste"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("paste"));  // long texts are pasted
    // The offscreen platform cannot raise a window and says so at every
    // opening of the tuner; nothing else is filtered.
    static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (message == QLatin1String("This plugin does not support raise()")) return;
        if (previous) previous(type, context, message);
    });
}

void StormTest::quintplot_data() {
    seeds_table();
}

void StormTest::quintplot() {
    QFETCH(quint32, seed);
    const auto driver = storm::quintplot_driver();
    const QString fault = storm::run(*driver, seed, storm::events_per_seed());
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void StormTest::nestplot_data() {
    seeds_table();
}

void StormTest::nestplot() {
    QFETCH(quint32, seed);
    const auto driver = storm::nestplot_driver();
    const QString fault = storm::run(*driver, seed, storm::events_per_seed());
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

// Found by the storm: an access key clicks its button on a timer, so two
// access keys pressed in quick succession click in the same turn of the event
// loop. When the first is Exit, the second lands on a window already unloaded
// (waiting for its deferred delete); it must do nothing, not start the
// program's windows again after the program ended.
void StormTest::delayedClickAfterExit() {
    testing::ProgramFixture<nest::NestplotApp> f(testing::Shown::AsStarted);
    QVERIFY2(f.ok(), f.error());
    nest::NestplotApp& app = *f.app;
    nest::con_frm* panel = app.con.peek();
    panel->activateWindow();
    QApplication::setActiveWindow(panel);
    QTest::keyClick(panel, Qt::Key_X, Qt::AltModifier);  // "Exit(&X)"
    QTest::keyClick(panel, Qt::Key_G, Qt::AltModifier);  // "Go(&G)"
    QVERIFY(panel->exit_btn[3]->isDown());
    QVERIFY(panel->go_btn[1]->isDown());
    // Both timers run out before the deferred deletes get their turn.
    QTest::qSleep(200);
    QCoreApplication::processEvents();
    QVERIFY(app.ended());
    QVERIFY(!app.form1.is_loaded());
    QVERIFY(!app.con.is_loaded());
    QVERIFY(!app.equ.is_loaded());
}

QTEST_MAIN(StormTest)
#include "tst_storm.moc"
