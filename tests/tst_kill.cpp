// nestplot killed at random moments while its colour tuner applies settings
// over and over: after every kill the settings file is whole (three colour
// lines or four lines, each ending CR LF), and once it has been written it is
// never missing. The child is this test binary in a helper mode.
#include "colortune_form.h"
#include "nestplot_app.h"
#include "number_text.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <random>

using namespace tavolan;

namespace {

constexpr char kChildMode[] = "--apply-forever";

// The child: nestplot in the given directory, the tuner open, applies with
// random targets, colours and font sizes until it is killed. Now and then the
// equation window is closed, so that an apply writes the three colour lines
// first (its reload reads the file) and then all four.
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
    colortune_form& t = *app.tuner->peek();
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

// What the writer leaves: three or four whole lines, keys in order, values
// in the written form. Empty when the bytes are such a file.
QString shape_fault(const QByteArray& bytes) {
    static const char* const keys[] = {"mainfunctioncolor=", "defffunctioncolor=", "   graphbackcolor=",
                                       " equationfontsize="};
    static const QRegularExpression colour(QStringLiteral("^ [0-9]{1,8}$"));
    static const QRegularExpression size(QStringLiteral("^ [0-9]{1,2}(\\.[0-9]{1,4})?$"));
    if (!bytes.endsWith("\r\n")) return QStringLiteral("cut last line");
    const QList<QByteArray> lines = bytes.left(bytes.size() - 2).split('\n');
    if (lines.size() != 3 && lines.size() != 4) return QStringLiteral("%1 lines").arg(lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (i + 1 < lines.size() && !line.endsWith('\r')) return QStringLiteral("line %1 without CR").arg(i + 1);
        if (line.endsWith('\r')) line.chop(1);
        if (!line.startsWith(keys[i])) return QStringLiteral("line %1 key").arg(i + 1);
        const QString value = QString::fromLatin1(line.mid(18));
        if (!(i < 3 ? colour : size).match(value).hasMatch() || (i < 3 && parse_number(value) > 0xFFFFFF))
            return QStringLiteral("line %1 value \"%2\"").arg(i + 1).arg(value);
    }
    return {};
}

}  // namespace

class KillTest : public QObject {
    Q_OBJECT
private slots:
    void fileSurvivesKills();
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
            QVERIFY2(!existed, qPrintable(QStringLiteral("round %1: the settings file went missing").arg(round)));
            continue;
        }
        existed = true;
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const QString fault = shape_fault(bytes);
        QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("round %1: %2 in %3")
                                                 .arg(round)
                                                 .arg(fault, QString::fromLatin1(bytes.toPercentEncoding(" =.")))));
        // A kill between the writer's create and rename leaves its temporary
        // file behind (nothing can remove it then); the settings file itself
        // is the old one or the new one, whole either way.
        QDir d(dir.path());
        const QStringList temporaries = d.entryList({QStringLiteral(".nestcnfg.txt.*")}, QDir::Files | QDir::Hidden);
        killed_while_writing += !temporaries.isEmpty();
        for (const QString& t : temporaries) d.remove(t);
    }
    QVERIFY2(existed, "no round got as far as writing the file");
    qInfo("%d kills left a temporary file beside the settings file", killed_while_writing);
}

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], kChildMode) == 0) return apply_forever(argc, argv);
    QApplication app(argc, argv);
    KillTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_kill.moc"
