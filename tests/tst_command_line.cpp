// Both programs on a terminal: --help and --version answer without a display,
// anything unknown is refused with a message, Qt's own options still work, and
// the manual pages say what the programs do and are clean for groff.
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QtTest>

namespace {

struct Run {
    int code = -1;
    QString out, err;
    bool finished = false;
};

// No display at all unless the case names a platform: a program that tried to
// open a window here would abort instead of answering.
QProcessEnvironment no_display() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return env;
}

Run run(const QString& program, const QStringList& args, const QProcessEnvironment& env,
        int wait_ms = 60000) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    Run r;
    if (!p.waitForStarted()) return r;
    r.finished = p.waitForFinished(wait_ms);
    if (!r.finished) {
        p.kill();
        p.waitForFinished();
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

QString path_of(const QString& program) {
    return program == QLatin1String("nestplot") ? QStringLiteral(NESTPLOT_PATH)
                                                : QStringLiteral(QUINTPLOT_PATH);
}

QString man_page(const QString& program) {
    return QStringLiteral(TAVOLAN_SOURCE_DIR "/packaging/man/%1.1").arg(program);
}

QStringList programs() {
    return {QStringLiteral("quintplot"), QStringLiteral("nestplot")};
}

}  // namespace

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void answers_data();
    void answers();
    void qtOptionsStartTheProgram_data();
    void qtOptionsStartTheProgram();
    void manPageIsCleanForGroff_data();
    void manPageIsCleanForGroff();
    void manPageNamesEveryOption_data();
    void manPageNamesEveryOption();
};

void CommandLineTest::answers_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("display");  // offscreen platform, else none at all
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out");  // a pattern; the empty one means nothing
    QTest::addColumn<QString>("err");
    using L = QStringList;
    for (const QString& p : programs()) {
        const QString usage = QStringLiteral("^Usage: \\S*%1 \\[options\\]\\n").arg(p);
        const QString name = p + QLatin1Char(' ');
        auto row = [&](const char* tag) -> QTestData& {
            return QTest::newRow(qPrintable(p + QLatin1String(": ") + QLatin1String(tag)));
        };
        row("--help") << p << L{"--help"} << false << 0 << usage + "(.|\\n)*-v, --version"
                      << "";
        row("-h") << p << L{"-h"} << false << 0 << usage << "";
        row("--version") << p << L{"--version"} << false << 0 << "^" + name + "1\\.0\\.1\\n$"
                         << "";
        row("-v") << p << L{"-v"} << false << 0 << "^" + name + "\\d+\\.\\d+\\.\\d+\\n$"
                  << "";
        // Help wins over what Qt would take or refuse later.
        row("help among others") << p << L{"-style", "Fusion", "--bogus", "--help"} << false << 0 << usage
                                 << "";
        // Qt's own options, read as clusters of letters, would spell -v and -h.
        row("-reverse is Qt's") << p << L{"-reverse", "-bogus"} << true << 2 << ""
                                << "^" + p + ": Unknown option 'bogus'\\.\\n";
        row("unknown long") << p << L{"--frobnicate"} << true << 2 << ""
                            << "^" + p + ": Unknown option 'frobnicate'\\.\\nTry '" + p + " --help'";
        row("unknown after Qt's") << p << L{"-platform", "offscreen", "-style", "Fusion", "-x"} << true << 2
                                  << ""
                                  << "Unknown option 'x'";
        row("argument") << p << L{"nestcnfg.txt"} << true << 2 << ""
                        << "Unexpected argument 'nestcnfg.txt'";
        row("empty argument") << p << L{""} << true << 2 << ""
                              << "Unexpected argument ''";
        row("binary argument") << p << L{QString::fromLatin1("\x01\xff-\x7f")} << true << 2 << ""
                               << "Unexpected argument";
        // The help with Qt's options needs the application object, so a platform.
        row("--help-all") << p << L{"--help-all"} << true << 0
                          << usage + "(.|\\n)*--platform (.|\\n)*--reverse"
                          << "";
    }
}

// Each answer comes at once and the process ends by itself: a window would
// keep it running, since the programs end only when their windows are gone.
void CommandLineTest::answers() {
    QFETCH(QString, program);
    QFETCH(QStringList, args);
    QFETCH(bool, display);
    QFETCH(int, code);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QProcessEnvironment env = no_display();
    if (display) env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const Run r = run(path_of(program), args, env);
    QVERIFY2(r.finished, "the program did not end by itself");
    QVERIFY2(r.code == code, qPrintable(QStringLiteral("status %1\n%2%3").arg(r.code).arg(r.out, r.err)));
    if (out.isEmpty())
        QCOMPARE(r.out, QString());
    else
        QVERIFY2(QRegularExpression(out).match(r.out).hasMatch(), qPrintable(r.out));
    // The offscreen platform may note a missing runtime directory; nothing else.
    const QString errors =
        QString(r.err).remove(QRegularExpression(QStringLiteral("QStandardPaths: [^\\n]*\\n")));
    if (err.isEmpty())
        QCOMPARE(errors, QString());
    else
        QVERIFY2(QRegularExpression(err).match(errors).hasMatch(), qPrintable(errors));
}

void CommandLineTest::qtOptionsStartTheProgram_data() {
    QTest::addColumn<QString>("program");
    for (const QString& p : programs()) QTest::newRow(qPrintable(p)) << p;
}

// Only Qt's options: the program starts and keeps running with its windows.
void CommandLineTest::qtOptionsStartTheProgram() {
    QFETCH(QString, program);
    QTemporaryDir dir;  // nestplot may leave nothing behind, but keep it apart
    QProcess p;
    p.setProcessEnvironment(no_display());
    p.setWorkingDirectory(dir.path());
    p.start(path_of(program),
            {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("-style"),
             QStringLiteral("Fusion"), QStringLiteral("-reverse")});
    QVERIFY(p.waitForStarted());
    QVERIFY2(!p.waitForFinished(1500), p.readAllStandardError().constData());
    p.kill();
    p.waitForFinished();
    QVERIFY(!p.readAllStandardError().contains("Unknown option"));
}

void CommandLineTest::manPageIsCleanForGroff_data() {
    qtOptionsStartTheProgram_data();
}

void CommandLineTest::manPageIsCleanForGroff() {
    QFETCH(QString, program);
    QVERIFY(QFile::exists(man_page(program)));
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("groff"),
            {QStringLiteral("-ww"), QStringLiteral("-mandoc"), QStringLiteral("-z"), man_page(program)});
    QVERIFY(p.waitForFinished());
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(QString::fromLocal8Bit(p.readAll()), QString());
}

void CommandLineTest::manPageNamesEveryOption_data() {
    qtOptionsStartTheProgram_data();
}

// Every option --help lists, every key the window answers, the exit status.
void CommandLineTest::manPageNamesEveryOption() {
    QFETCH(QString, program);
    QFile f(man_page(program));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(f.readAll()).remove(QLatin1Char('\\'));
    const Run help = run(path_of(program), {QStringLiteral("--help")}, no_display());
    const auto options = QRegularExpression(QStringLiteral("(?<![\\w-])(--?[\\w?-]+)"))
                             .globalMatch(help.out.section(QStringLiteral("Options:"), 1));
    int count = 0;
    for (auto it = options; it.hasNext(); ++count) {
        const QString option = it.next().captured(1);
        QVERIFY2(page.contains(option), qPrintable(option));
    }
    QCOMPARE(count, 5);  // -h, --help, --help-all, -v, --version
    for (const char* text : {".SH EXIT STATUS", ".SH KEYS", "Ctrl+S", "Ctrl+Shift+C", "Escape", "Tab", "Alt"})
        QVERIFY2(page.contains(QLatin1String(text)), text);
    if (program == QLatin1String("nestplot"))
        for (const char* key :
             {"nestcnfg.txt", "mainfunctioncolor", "defffunctioncolor", "graphbackcolor", "equationfontsize"})
            QVERIFY2(page.contains(QLatin1String(key)), key);
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_command_line.moc"
