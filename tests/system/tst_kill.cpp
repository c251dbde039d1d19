// nestplot killed at random moments while its colour tuner applies settings
// over and over: after every kill the settings file is whole (three colour
// lines or four lines, each ending CR LF), once it has been written it is
// never missing, at most one temporary file is left beside it, and the next
// write removes that one. A writer stopped between its link and its rename
// keeps its temporary through another writer's clean-up while it lives. The
// children are this test binary in helper modes.
#include "nestplot/core/settings_file.h"
#include "nestplot/windows/nestplot_app.h"
#include "tests/support/test_support.h"
#include "toolkit/core/atomic_file.h"
#include "tuner/widgets/colortune_form.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <random>
#include <unistd.h>

using namespace tavolan;

namespace {

constexpr char kChildMode[] = "--apply-forever";
constexpr char kHoldMode[] = "--hold-after-link";

// The other child: one write of the settings file in the given directory
// (named: as on a file system without unnamed files), stopped once its
// temporary file has its name, before the rename, until it is killed.
int hold_after_link(const char* dir, bool named) {
    if (::chdir(dir) != 0) return 2;
    WriteHooks hooks;
    hooks.named_temporary = named;
    hooks.linked = [](const std::filesystem::path& temp) {
        std::printf("%s\n", temp.filename().c_str());
        std::fflush(stdout);
        for (;;) ::pause();
    };
    replace_file_atomically(std::filesystem::path(nest::kSettingsFileName), nest::settings_text(1, 2, 3, 30),
                            &hooks);
    return 1;
}

// Everything in the directory apart from the settings file.
QStringList leftovers(const QString& dir) {
    QStringList names = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    names.removeAll(QStringLiteral("nestcnfg.txt"));
    return names;
}

QByteArray read_all(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The child: nestplot in the given directory, the tuner open, applies with
// random targets, colours and font sizes until it is killed. Now and then the
// equation window is closed, so that an apply takes the font size from the
// file before it and the window's reload reads the file just written.
int apply_forever(int argc, char** argv) {
    // The offscreen platform says at every tuner opening that it cannot raise
    // a window; nothing else is filtered.
    static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (message != QLatin1String("This plugin does not support raise()") && previous)
            previous(type, context, message);
    });
    QApplication qapp(argc, argv);
    QDir::setCurrent(QString::fromLocal8Bit(argv[2]));
    nest::NestplotApp app;
    app.set_warning_sink([](const QString&) {});
    app.set_end_action([] {});
    app.start();
    app.show_tuner();
    colortune_form& t = *app.tuner.peek();
    std::mt19937 rng(std::random_device{}());
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    for (long i = 0;; ++i) {
        if (pick(8) == 0) app.equ.unload();
        t.blue_hbar->setValue(1 + pick(255));
        t.green_hbar->setValue(pick(256));
        t.red_hbar->setValue(pick(256));
        t.fontsize_txt->setText(QString::number(9 + pick(400) / 10.0));
        t.List1->write_index(pick(5) - 1);
        t.go_btn_click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (i == 0) {
            std::fputs("ready\n", stdout);
            std::fflush(stdout);
        }
    }
}

}  // namespace

class KillTest : public QObject {
    Q_OBJECT
private slots:
    void fileSurvivesKills();
    void liveWritersTemporarySurvives_data();
    void liveWritersTemporarySurvives();
};

void KillTest::fileSurvivesKills() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("nestcnfg.txt"));
    const int rounds = qEnvironmentVariableIntValue("TAVOLAN_KILL_ROUNDS") > 0
                           ? qEnvironmentVariableIntValue("TAVOLAN_KILL_ROUNDS")
                           : 40;
    std::mt19937 rng(20261222);
    QElapsedTimer clock;
    clock.start();
    bool existed = false;
    int killed_while_writing = 0;
    for (int round = 0; round < rounds && clock.elapsed() < 120000; ++round) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QLatin1String(kChildMode), dir.path()});
        QVERIFY2(child.waitForStarted(10000), qPrintable(child.errorString()));
        // Every fourth round dies during start-up or its first apply; the
        // others once the applies are going, after a random while.
        if (round % 4 != 0) {
            QVERIFY2(child.waitForReadyRead(60000), "the child never got to its first apply");
            QTest::qSleep(std::uniform_int_distribution<int>(0, 40)(rng));
        } else {
            QTest::qSleep(std::uniform_int_distribution<int>(0, 300)(rng));
        }
        QVERIFY2(child.state() == QProcess::Running, "the child ended by itself");
        child.kill();
        QVERIFY(child.waitForFinished(10000));

        QFile f(file);
        if (!f.exists()) {
            QVERIFY2(!existed,
                     qPrintable(QStringLiteral("round %1: the settings file went missing").arg(round)));
            continue;
        }
        existed = true;
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const QString fault = testing::settings_fault(bytes);
        QVERIFY2(fault.isEmpty(),
                 qPrintable(QStringLiteral("round %1: %2 in %3")
                                .arg(round)
                                .arg(fault, QString::fromLatin1(bytes.toPercentEncoding(" =.")))));
        // Only a kill between the writer's link and rename leaves its
        // temporary file behind; each write removes the ones before it.
        const QStringList left = leftovers(dir.path());
        QVERIFY2(left.size() <= 1, qPrintable(QStringLiteral("round %1: %2").arg(round).arg(left.join(' '))));
        for (const QString& t : left)
            QVERIFY2(t.startsWith(QStringLiteral(".nestcnfg.txt.")) && t.endsWith(QStringLiteral(".tmp")),
                     qPrintable(t));
        killed_while_writing += left.size();
    }
    QVERIFY2(existed, "no round got as far as writing the file");
    qInfo("%d kills left a temporary file beside the settings file", killed_while_writing);
    const std::string kept = nest::settings_text(255, 131071, 0, 21.75);
    QVERIFY(replace_file_atomically(file.toStdString(), kept));
    QCOMPARE(leftovers(dir.path()), QStringList());
    QCOMPARE(read_all(file), QByteArray::fromStdString(kept));
}

void KillTest::liveWritersTemporarySurvives_data() {
    QTest::addColumn<bool>("named");
    QTest::newRow("unnamed") << false;
    QTest::newRow("named") << true;
}

void KillTest::liveWritersTemporarySurvives() {
    QFETCH(bool, named);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("nestcnfg.txt"));
    QProcess child;
    QStringList args{QLatin1String(kHoldMode), dir.path()};
    if (named) args << QStringLiteral("named");
    child.start(QCoreApplication::applicationFilePath(), args);
    QVERIFY2(child.waitForReadyRead(30000), "the writer never got to its link");
    const QString temp = QString::fromLocal8Bit(child.readLine()).trimmed();
    QCOMPARE(leftovers(dir.path()), QStringList{temp});

    // Another writer's clean-up leaves the live one's temporary alone.
    const std::string first = nest::settings_text(255, 131071, 0, 21.75);
    QVERIFY(replace_file_atomically(file.toStdString(), first));
    QCOMPARE(leftovers(dir.path()), QStringList{temp});
    QCOMPARE(read_all(file), QByteArray::fromStdString(first));

    // Killed, it leaves the temporary whole, and the next write removes it.
    child.kill();
    QVERIFY(child.waitForFinished(10000));
    QCOMPARE(leftovers(dir.path()), QStringList{temp});
    QCOMPARE(read_all(dir.filePath(temp)), QByteArray::fromStdString(nest::settings_text(1, 2, 3, 30)));
    QCOMPARE(read_all(file), QByteArray::fromStdString(first));
    const std::string second = nest::settings_text(0, 0, 16777215, std::nullopt);
    QVERIFY(replace_file_atomically(file.toStdString(), second));
    QCOMPARE(leftovers(dir.path()), QStringList());
    QCOMPARE(read_all(file), QByteArray::fromStdString(second));
}

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], kChildMode) == 0) return apply_forever(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], kHoldMode) == 0)
        return hold_after_link(argv[2], argc >= 4 && std::strcmp(argv[3], "named") == 0);
    QApplication app(argc, argv);
    KillTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_kill.moc"
