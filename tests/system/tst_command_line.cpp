// Both programs on a terminal: --help, --help-all and --version answer in
// Japanese without a display, anything Qt would not take is refused with a
// message and status 2 before Qt sees it, Qt's own options still work, and
// the manual pages, English and Japanese, say what the programs do and are
// clean for groff.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <xcb/xcb.h>

namespace {

struct Run {
    int code = -1;
    QByteArray out, err;
    bool finished = false;
};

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
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

QString path_of(const QString& program) {
    return program == QLatin1String("nestplot") ? QStringLiteral(NESTPLOT_PATH)
                                                : QStringLiteral(QUINTPLOT_PATH);
}

QString man_page(const QString& program, const QString& language) {
    return QStringLiteral(TAVOLAN_SOURCE_DIR "/packaging/man/%1%2.1")
        .arg(language == QLatin1String("en") ? QString() : language + QLatin1Char('/'), program);
}

QStringList programs() {
    return {QStringLiteral("quintplot"), QStringLiteral("nestplot")};
}

// The usage error as the programs write it: Japanese, English, the pointer to
// --help in both.
QString usage_error(const QString& p, const QString& ja, const QString& en) {
    return QStringLiteral(
               "%1: %2\n%1: %3\n使い方は「%1 --help」で表示されます。\n"
               "Try '%1 --help' for more information.\n")
        .arg(p, ja, en);
}

}  // namespace

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void answers_data();
    void answers();
    void qtOptionsStartTheProgram_data();
    void qtOptionsStartTheProgram();
    void noDisplayIsSaid_data();
    void noDisplayIsSaid();
    void visualIsOneOfTheScreens_data();
    void visualIsOneOfTheScreens();
    void everyScaleStartsTheProgram_data();
    void everyScaleStartsTheProgram();
    void manPageIsCleanForGroff_data();
    void manPageIsCleanForGroff();
    void manPageNamesEveryOption_data();
    void manPageNamesEveryOption();
    void japaneseManPageSaysWhatTheEnglishSays_data();
    void japaneseManPageSaysWhatTheEnglishSays();

private:
    // The environment of one run: a display (the offscreen platform) or none
    // at all, and the C locale or a Japanese one.
    QProcessEnvironment environment(bool display, bool japanese) const;
    QString with_files(QString text) const;

    QTemporaryDir files_;
    QTemporaryDir locales_;
    quint32 root_visual_ = 0;  // of the X display's default screen, when there is one
};

void CommandLineTest::initTestCase() {
    QVERIFY(files_.isValid() && locales_.isValid());
    // A Japanese locale of its own, so that setlocale() takes it on a machine
    // that has none generated.
    QProcess localedef;
    localedef.start(QStringLiteral("localedef"),
                    {QStringLiteral("-i"), QStringLiteral("ja_JP"), QStringLiteral("-f"),
                     QStringLiteral("UTF-8"), locales_.filePath(QStringLiteral("ja_JP.UTF-8"))});
    QVERIFY2(localedef.waitForFinished(120000) && localedef.exitCode() == 0,
             localedef.readAllStandardError().constData());

    if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
        int screen_number = 0;
        xcb_connection_t* c = xcb_connect(nullptr, &screen_number);
        QVERIFY(!xcb_connection_has_error(c));
        xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(c));
        for (int i = 0; i < screen_number; ++i) xcb_screen_next(&screen);
        root_visual_ = screen.data->root_visual;
        xcb_disconnect(c);
    }

    const QDir dir(files_.path());
    QVERIFY(dir.mkdir(QStringLiteral("dir")));
    QVERIFY(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo"))).constData(), 0600) == 0);
    // A style sheet of exactly 1 MB is taken, one byte more is not.
    const QByteArray mb = "/*" + QByteArray(1024 * 1024 - 4, ' ') + "*/";
    for (const auto& [name, bytes] : {std::pair{"ok.qss", mb}, std::pair{"big.qss", mb + ' '}}) {
        QFile f(dir.filePath(QLatin1String(name)));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    }
}

QProcessEnvironment CommandLineTest::environment(bool display, bool japanese) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // No display at all unless asked: a program that tried to open a window
    // here would abort instead of answering.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE", "LANGUAGE",
                             "LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LOCPATH"})
        env.remove(QLatin1String(name));
    if (display) env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LANG"), japanese ? QStringLiteral("ja_JP.UTF-8") : QStringLiteral("C"));
    if (japanese) env.insert(QStringLiteral("LOCPATH"), locales_.path());
    return env;
}

// The fixture files by name: "@fifo" stands for the path of the FIFO.
QString CommandLineTest::with_files(QString text) const {
    static const QRegularExpression name(QStringLiteral("@([\\w.]+)"));
    for (auto m = name.match(text); m.hasMatch(); m = name.match(text, m.capturedStart()))
        text.replace(m.capturedStart(), m.capturedLength(), files_.filePath(m.captured(1)));
    return text;
}

void CommandLineTest::answers_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out");  // a pattern; the empty one means nothing
    QTest::addColumn<QString>("err");  // exactly
    using L = QStringList;
    for (const QString& p : programs()) {
        const QString usage =
            QStringLiteral("^使い方: %1 \\[オプション\\]\\nUsage: %1 \\[options\\]\\n").arg(p);
        const QString help = usage + "(.|\\n)*オプション:\\nOptions:\\n(.|\\n)*-v, --version";
        const QString version = QStringLiteral(
                                    "^%1 1\\.0\\.1\\nCopyright 2026 The Tavolan developers\\.\\n"
                                    "MIT \\(Expat\\) ライセンスで公開されています。\\n"
                                    "Released under the MIT \\(Expat\\) licence\\.\\n$")
                                    .arg(p);
        const auto unknown = [&](const QString& option) {
            return usage_error(p, QStringLiteral("不明なオプション「%1」です。").arg(option),
                               QStringLiteral("Unknown option '%1'.").arg(option));
        };
        const auto argument = [&](const QString& arg) {
            return usage_error(p, QStringLiteral("引数「%1」は受け付けません。").arg(arg),
                               QStringLiteral("Unexpected argument '%1'.").arg(arg));
        };
        const auto too_large = [&](const QString& g) {
            return usage_error(
                p,
                QStringLiteral(
                    "ウィンドウの大きさと位置「%1」は大きすぎます。幅、高さ、位置はどれも 32767 までです。")
                    .arg(g),
                QStringLiteral(
                    "The window geometry '%1' is too large: width, height and place are each at most 32767.")
                    .arg(g));
        };
        const auto not_regular = [&](const char* ja, const char* en, const QString& file) {
            return usage_error(
                p,
                QStringLiteral("%1「%2」は通常のファイルではありません。").arg(QString::fromUtf8(ja), file),
                QStringLiteral("The %1 '%2' is not a regular file.").arg(QLatin1String(en), file));
        };
        auto row = [&](const char* tag) -> QTestData& {
            return QTest::newRow(qPrintable(p + QLatin1String(": ") + QLatin1String(tag)));
        };
        row("--help") << p << L{"--help"} << 0 << help << "";
        row("-h") << p << L{"-h"} << 0 << help << "";
        row("-help, as Qt writes its own") << p << L{"-help"} << 0 << help << "";
        row("--version") << p << L{"--version"} << 0 << version << "";
        row("-v") << p << L{"-v"} << 0 << version << "";
        // Qt's options, with their values, are listed in Japanese too.
        row("--help-all")
            << p << L{"--help-all"} << 0
            << help +
                   "(.|\\n)*Qt のオプション(.|\\n)*-platform NAME(.|\\n)*-stylesheet FILE, -stylesheet=FILE"
                   "(.|\\n)*-display HOST:DISPLAY"
            << "";
        // Help wins over what Qt would take or refuse later; the first asked answers.
        row("help among others") << p << L{"-style", "Fusion", "--bogus", "--help"} << 0 << help << "";
        row("version before help") << p << L{"--version", "--help"} << 0 << version << "";
        row("a value is no option") << p << L{"-qwindowtitle", "--help", "-x"} << 2 << "" << unknown("-x");

        row("unknown long") << p << L{"--frobnicate"} << 2 << "" << unknown("--frobnicate");
        // Qt's options, read as clusters of letters, would spell -v and -h.
        row("-reverse is Qt's") << p << L{"-reverse", "-bogus"} << 2 << "" << unknown("-bogus");
        row("unknown after Qt's") << p << L{"-platform", "offscreen", "--style=Fusion", "-x"} << 2 << ""
                                  << unknown("-x");
        row("the first fault is told") << p << L{"-y", "-x"} << 2 << "" << unknown("-y");
        // Qt takes no -name=value but for three of its options.
        row("joined value Qt would not take")
            << p << L{"-platform=offscreen"} << 2 << "" << unknown("-platform=offscreen");
        row("Qt's undocumented option") << p << L{"-testability"} << 2 << "" << unknown("-testability");
        row("argument") << p << L{"nestcnfg.txt"} << 2 << "" << argument("nestcnfg.txt");
        row("empty argument") << p << L{""} << 2 << "" << argument("");
        row("binary argument") << p << L{QString::fromLatin1("\x01\xff-\x7f")} << 2 << ""
                               << argument(QStringLiteral("\\x01\u00FF-\\x7F"));
        // Nothing that reaches the terminal can move its cursor or turn its text around.
        row("escape and bidirectional override") << p << L{QStringLiteral("\x1b[2J\u202Eabc")} << 2 << ""
                                                 << argument(QStringLiteral("\\x1B[2J\\u202Eabc"));
        row("missing value") << p << L{"-reverse", "-style"} << 2 << ""
                             << usage_error(p, QStringLiteral("オプション「-style」には値が必要です。"),
                                            QStringLiteral("The option '-style' needs a value."));

        // Values that would lead Qt astray.
        row("geometry too wide") << p << L{"-qwindowgeometry", "100000x100000"} << 2 << ""
                                 << too_large("100000x100000");
        row("geometry just too high")
            << p << L{"--geometry", "300x32768"} << 2 << "" << too_large("300x32768");
        row("geometry offset") << p << L{"-qwindowgeometry", "300x200+2147483000+0"} << 2 << ""
                               << too_large("300x200+2147483000+0");
        row("geometry beyond int") << p << L{"-geometry", "99999999999999999999x1"} << 2 << ""
                                   << too_large("99999999999999999999x1");
        row("geometry unreadable")
            << p << L{"-qwindowgeometry", "big"} << 2 << ""
            << usage_error(
                   p,
                   QStringLiteral(
                       "「big」はウィンドウの大きさと位置として読めません（幅x高さ+X+Y の形で書きます）。"),
                   QStringLiteral("'big' is no window geometry (write WIDTHxHEIGHT+X+Y)."));
        row("style sheet /dev/zero") << p << L{"-stylesheet", "/dev/zero"} << 2 << ""
                                     << not_regular("スタイルシート", "style sheet", "/dev/zero");
        row("style sheet joined") << p << L{"--stylesheet=/dev/zero"} << 2 << ""
                                  << not_regular("スタイルシート", "style sheet", "/dev/zero");
        row("style sheet FIFO, not waited for") << p << L{"-stylesheet", "@fifo"} << 2 << ""
                                                << not_regular("スタイルシート", "style sheet", "@fifo");
        row("style sheet directory") << p << L{"-stylesheet", "@dir"} << 2 << ""
                                     << not_regular("スタイルシート", "style sheet", "@dir");
        row("style sheet above 1 MB")
            << p << L{"-stylesheet", "@big.qss"} << 2 << ""
            << usage_error(p, QStringLiteral("スタイルシート「@big.qss」は大きすぎます（1 MB までです）。"),
                           QStringLiteral("The style sheet '@big.qss' is too large (at most 1 MB)."));
        row("style sheet missing") << p << L{"-stylesheet", "@none.qss"} << 2 << ""
                                   << usage_error(p,
                                                  QStringLiteral("スタイルシート「@none.qss」を読めません。"),
                                                  QStringLiteral("Cannot read the style sheet '@none.qss'."));
        row("icon FIFO, not waited for")
            << p << L{"-qwindowicon", "@fifo"} << 2 << "" << not_regular("アイコン", "icon", "@fifo");
        row("icon device") << p << L{"-icon", "/dev/zero"} << 2 << ""
                           << not_regular("アイコン", "icon", "/dev/zero");
    }
}

// Each answer comes at once and the process ends by itself, the same bytes
// with a display and without, in the C locale and in a Japanese one: a
// window would keep it running, since the programs end only when their
// windows are gone, and without a display Qt would abort.
void CommandLineTest::answers() {
    QFETCH(QString, program);
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, out);
    QFETCH(QString, err);
    for (QString& a : args) a = with_files(a);
    err = with_files(err);
    QByteArray first_out;
    for (const bool display : {false, true})
        for (const bool japanese : {false, true}) {
            const QString where =
                QStringLiteral("%1, %2 locale: ")
                    .arg(display ? QStringLiteral("offscreen") : QStringLiteral("no display"),
                         japanese ? QStringLiteral("Japanese") : QStringLiteral("C"));
            const Run r = run(path_of(program), args, environment(display, japanese), 20000);
            QVERIFY2(r.finished, qPrintable(where + "the program did not end by itself"));
            QVERIFY2(r.code == code, qPrintable(where + QStringLiteral("status %1\n").arg(r.code) +
                                                QString::fromUtf8(r.out + r.err)));
            if (out.isEmpty())
                QCOMPARE(QString::fromUtf8(r.out), QString());
            else
                QVERIFY2(QRegularExpression(out).match(QString::fromUtf8(r.out)).hasMatch(),
                         qPrintable(where + QString::fromUtf8(r.out)));
            QCOMPARE(QString::fromUtf8(r.err), err);
            if (!display && !japanese) first_out = r.out;
            QVERIFY2(r.out == first_out, qPrintable(where + "another answer than in the C locale"));
        }
}

void CommandLineTest::qtOptionsStartTheProgram_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("args");
    using L = QStringList;
    for (const QString& p : programs()) {
        auto row = [&](const char* tag) -> QTestData& {
            return QTest::newRow(qPrintable(p + QLatin1String(": ") + QLatin1String(tag)));
        };
        row("platform, style, reverse") << p << L{"-platform", "offscreen", "-style", "Fusion", "-reverse"};
        row("two dashes, joined values")
            << p << L{"--platform", "offscreen", "--style=Fusion", "-qmljsdebugger=port:0"};
        row("the largest geometry, placed from the right")
            << p << L{"-qwindowgeometry", "32767x300-10+20", "-qwindowtitle", "T"};
        row("a style sheet of 1 MB and an icon") << p
                                                 << L{"-stylesheet", "@ok.qss", "-qwindowicon",
                                                      TAVOLAN_SOURCE_DIR "/packaging/icons/quintplot-48.png"};
        // The X11 options mean nothing to another platform, which leaves them alone.
        row("X11 options elsewhere") << p << L{"-display", ":99",      "-geometry", "300x200",     "-name",
                                               "n",        "-nograb",  "-visual",   "33",          "-title",
                                               "t",        "-session", "a_b",       "-widgetcount"};
    }
}

// Only Qt's options: the program starts and keeps running with its windows.
void CommandLineTest::qtOptionsStartTheProgram() {
    QFETCH(QString, program);
    QFETCH(QStringList, args);
    for (QString& a : args) a = with_files(a);
    QTemporaryDir dir;  // nestplot may leave nothing behind, but keep it apart
    QProcess p;
    p.setProcessEnvironment(environment(true, true));
    p.setWorkingDirectory(dir.path());
    p.start(path_of(program), args);
    QVERIFY(p.waitForStarted());
    QVERIFY2(!p.waitForFinished(1500), p.readAllStandardError().constData());
    p.kill();
    p.waitForFinished();
    QVERIFY(!p.readAllStandardError().contains("--help"));
}

void CommandLineTest::noDisplayIsSaid_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("platform");  // QT_QPA_PLATFORM, or none
    QTest::addColumn<QString>("ja");        // what the message says of the display
    QTest::addColumn<QString>("en");
    using L = QStringList;
    const QString none = QStringLiteral("DISPLAY なし、WAYLAND_DISPLAY なし"),
                  unset = QStringLiteral("DISPLAY unset, WAYLAND_DISPLAY unset");
    for (const QString& p : programs()) {
        auto row = [&](const char* tag) -> QTestData& {
            return QTest::newRow(qPrintable(p + QLatin1String(": ") + QLatin1String(tag)));
        };
        // A line of Qt's options is still taken, and reaches Qt.
        row("no display at all") << p << L{"-style", "Fusion"} << ""
                                 << QStringLiteral("既定のウィンドウシステム、") + none
                                 << QStringLiteral("the default window system, ") + unset;
        row("a platform that does not exist")
            << p << L{"-platform", "bogus"} << "" << QStringLiteral("ウィンドウシステム bogus、") + none
            << QStringLiteral("window system bogus, ") + unset;
        // Nothing of what is named can move the terminal's cursor.
        row("a platform with an escape sequence")
            << p << L{"-platform", QStringLiteral("\x1b[2Jbogus")} << ""
            << QStringLiteral("ウィンドウシステム \\x1B[2Jbogus、") + none
            << QStringLiteral("window system \\x1B[2Jbogus, ") + unset;
        row("an X display that does not answer")
            << p << L{"-platform", "xcb", "-display", ":77"} << ""
            << QStringLiteral("ウィンドウシステム xcb、-display :77、") + none
            << QStringLiteral("window system xcb, -display :77, ") + unset;
        row("Wayland without a compositor")
            << p << L{} << "wayland" << QStringLiteral("ウィンドウシステム wayland、") + none
            << QStringLiteral("window system wayland, ") + unset;
    }
}

// Without a display Qt would abort, with a core dump and a word about
// reinstalling: the program names what it could not open and ends with 1.
void CommandLineTest::noDisplayIsSaid() {
    QFETCH(QString, program);
    QFETCH(QStringList, args);
    QFETCH(QString, platform);
    QFETCH(QString, ja);
    QFETCH(QString, en);
    QTemporaryDir runtime;  // no compositor's socket in it
    QProcessEnvironment env = environment(false, false);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    if (!platform.isEmpty()) env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    const Run r = run(path_of(program), args, env);
    QVERIFY(r.finished);
    QVERIFY2(r.code == 1, qPrintable(QStringLiteral("status %1: ").arg(r.code) + QString::fromUtf8(r.err)));
    const QString said =
        QStringLiteral("%1: ディスプレイを開けませんでした（%2）。\n%1: Could not open a display (%3).\n")
            .arg(program, ja, en);
    QVERIFY2(QString::fromUtf8(r.err).endsWith(said), r.err.constData());
}

void CommandLineTest::visualIsOneOfTheScreens_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("refused");  // the value named, or none when the program starts
    using L = QStringList;
    const QString root = QString::number(root_visual_),
                  hex = QStringLiteral("0x") + QString::number(root_visual_, 16);
    for (const QString& p : programs()) {
        auto row = [&](const char* tag) -> QTestData& {
            return QTest::newRow(qPrintable(p + QLatin1String(": ") + QLatin1String(tag)));
        };
        row("the screen's own") << p << L{"-visual", root} << "";
        row("the same in hexadecimal, two dashes") << p << L{"--visual", hex} << "";
        row("0") << p << L{"-visual", "0"} << "0";
        row("beyond every id") << p << L{"-visual", "4294967295"} << "4294967295";
        row("after another visual") << p << L{"-visual", root, "-visual", "0x7fffffff"} << "0x7fffffff";
        // Another platform than X11 leaves the option alone.
        row("offscreen") << p << L{"-platform", "offscreen", "-visual", "0"} << "";
    }
}

// Qt's X11 plugin faults on a visual its screen lacks (status 139): the
// command line refuses one, as it refuses a value Qt would be led astray by.
void CommandLineTest::visualIsOneOfTheScreens() {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server: runs as system.tst_command_line_x11");
    QFETCH(QString, program);
    QFETCH(QStringList, args);
    QFETCH(QString, refused);
    QProcessEnvironment env = environment(false, false);
    env.insert(QStringLiteral("DISPLAY"), qEnvironmentVariable("DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    if (refused.isEmpty()) {
        QTemporaryDir dir;
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        p.start(path_of(program), args);
        QVERIFY(p.waitForStarted());
        const bool ended = p.waitForFinished(2000);
        if (!ended) {
            p.kill();
            p.waitForFinished();
        }
        QVERIFY2(
            !ended,
            qPrintable(QStringLiteral("status %1, exit %2: ").arg(p.exitCode()).arg(int(p.exitStatus())) +
                       QString::fromUtf8(p.readAllStandardError())));
        return;
    }
    const Run r = run(path_of(program), args, env);
    QVERIFY(r.finished);
    QCOMPARE(r.code, 2);
    QCOMPARE(
        QString::fromUtf8(r.err),
        usage_error(
            program,
            QStringLiteral("ビジュアル「%1」はディスプレイの既定のスクリーンにありません。").arg(refused),
            QStringLiteral("The visual '%1' is not one of the display's default screen.").arg(refused)));
}

void CommandLineTest::everyScaleStartsTheProgram_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("refused");  // the entry said on the terminal, or none
    for (const QString& p : programs()) {
        for (const char* scale : {"0.1", "0.2", "0.207", "0.25", "0.5", "1", "1.25", "3", "8", "16"})
            QTest::addRow("%s: QT_SCALE_FACTOR=%s", qPrintable(p), scale)
                << p << "QT_SCALE_FACTOR" << scale << "";
        for (const char* scale : {"0", "-1", "nan", "inf", "-inf", "1e300", "16.5"})
            QTest::addRow("%s: QT_SCALE_FACTOR=%s refused", qPrintable(p), scale)
                << p << "QT_SCALE_FACTOR" << scale << scale;
        QTest::addRow("%s: QT_SCREEN_SCALE_FACTORS=0.2", qPrintable(p)) << p << "QT_SCREEN_SCALE_FACTORS"
                                                                        << "0.2"
                                                                        << "";
        QTest::addRow("%s: QT_SCREEN_SCALE_FACTORS by name", qPrintable(p)) << p << "QT_SCREEN_SCALE_FACTORS"
                                                                            << "offscreen=0.15;other=3"
                                                                            << "";
        QTest::addRow("%s: QT_SCREEN_SCALE_FACTORS, one of them 0", qPrintable(p))
            << p << "QT_SCREEN_SCALE_FACTORS"
            << "2;0"
            << "0";
        QTest::addRow("%s: QT_SCREEN_SCALE_FACTORS, NaN by name", qPrintable(p))
            << p << "QT_SCREEN_SCALE_FACTORS"
            << "offscreen=nan"
            << "offscreen=nan";
    }
}

// Each scale a user's desktop may set is drawn at; one that cannot be is
// named on the terminal, and the program runs on at scale 1.
void CommandLineTest::everyScaleStartsTheProgram() {
    QFETCH(QString, program);
    QFETCH(QString, variable);
    QFETCH(QString, value);
    QFETCH(QString, refused);
    QTemporaryDir dir;
    QProcessEnvironment env = environment(true, false);
    env.insert(variable, value);
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir.path());
    p.start(path_of(program), {});
    QVERIFY(p.waitForStarted());
    const bool ended = p.waitForFinished(2000);
    if (!ended) {
        p.kill();
        p.waitForFinished();
    }
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QVERIFY2(
        !ended,
        qPrintable(QStringLiteral("status %1, exit %2: ").arg(p.exitCode()).arg(int(p.exitStatus())) + err));
    const QString said =
        QStringLiteral(
            "%1: 環境変数 %2 の値「%3」は画面の倍率として使えません（0 より大きく 16 までです）。倍率 1 "
            "で続けます。\n"
            "%1: The value '%3' of %2 is no usable scale (above 0, at most 16); going on at scale 1.\n")
            .arg(program, variable, refused);
    if (refused.isEmpty())
        QVERIFY2(!err.contains(QStringLiteral("倍率")), qPrintable(err));
    else
        QVERIFY2(err.contains(said), qPrintable(err));
}

void CommandLineTest::manPageIsCleanForGroff_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("macros");
    for (const QString& p : programs()) {
        QTest::newRow(qPrintable(p)) << man_page(p, QStringLiteral("en")) << QStringList{};
        // As man-db formats a page of the Japanese section (with the line
        // breaks of Japanese text), and as lintian does (without them).
        QTest::newRow(qPrintable(p + QLatin1String(" ja")))
            << man_page(p, QStringLiteral("ja")) << QStringList{};
        QTest::newRow(qPrintable(p + QLatin1String(" ja, -mja")))
            << man_page(p, QStringLiteral("ja")) << QStringList{QStringLiteral("-mja")};
    }
}

// Not a warning, at every level, on the terminal device that man uses.
void CommandLineTest::manPageIsCleanForGroff() {
    QFETCH(QString, page);
    QFETCH(QStringList, macros);
    QVERIFY(QFile::exists(page));
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("groff"), QStringList{QStringLiteral("-ww"), QStringLiteral("-mandoc")} + macros +
                                         QStringList{QStringLiteral("-K"), QStringLiteral("utf8"),
                                                     QStringLiteral("-Tutf8"), QStringLiteral("-z"), page});
    QVERIFY(p.waitForFinished());
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(p.readAll()), QString());
}

void CommandLineTest::manPageNamesEveryOption_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("language");
    for (const QString& p : programs())
        for (const char* language : {"en", "ja"})
            QTest::newRow(qPrintable(p + QLatin1Char(' ') + language)) << p << QString::fromLatin1(language);
}

// Every option --help-all lists, every key the window answers, the exit status.
void CommandLineTest::manPageNamesEveryOption() {
    QFETCH(QString, program);
    QFETCH(QString, language);
    QFile f(man_page(program, language));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(f.readAll()).remove(QLatin1Char('\\'));
    const Run help = run(path_of(program), {QStringLiteral("--help-all")}, environment(false, false));
    QCOMPARE(help.code, 0);
    const auto options = QRegularExpression(QStringLiteral("^  (-[\\w-]+)(?:, (--[\\w-]+))?"),
                                            QRegularExpression::MultilineOption)
                             .globalMatch(QString::fromUtf8(help.out));
    int count = 0;
    for (auto it = options; it.hasNext(); ++count) {
        const auto m = it.next();
        for (int i : {1, 2})
            if (m.hasCaptured(i)) QVERIFY2(page.contains(m.captured(i)), qPrintable(m.captured(i)));
    }
    QCOMPARE(count, 3 + 21);  // -h, --help-all, -v and Qt's
    const bool ja = language == QLatin1String("ja");
    for (const char* text : {ja ? ".SH 終了ステータス" : ".SH EXIT STATUS", ja ? ".SH キー" : ".SH KEYS",
                             "Ctrl+S", "Ctrl+Shift+C", "Escape", "Tab", "Alt", "32767", "1 MB"})
        QVERIFY2(page.contains(QString::fromUtf8(text)), text);
    if (program == QLatin1String("nestplot"))
        for (const char* key :
             {"nestcnfg.txt", "mainfunctioncolor", "defffunctioncolor", "graphbackcolor", "equationfontsize"})
            QVERIFY2(page.contains(QLatin1String(key)), key);
}

void CommandLineTest::japaneseManPageSaysWhatTheEnglishSays_data() {
    QTest::addColumn<QString>("program");
    for (const QString& p : programs()) QTest::newRow(qPrintable(p)) << p;
}

// The same page in another language: the same sections and entries, the same
// names, keys, numbers and files, in the same order; UTF-8 and said so.
void CommandLineTest::japaneseManPageSaysWhatTheEnglishSays() {
    QFETCH(QString, program);
    QStringList pages;
    for (const char* language : {"en", "ja"}) {
        QFile f(man_page(program, language));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        pages << QString::fromUtf8(bytes);
        QCOMPARE(pages.last().toUtf8(), bytes);  // valid UTF-8
    }
    QVERIFY(pages[1].startsWith(QLatin1String(".\\\" -*- coding: UTF-8 -*-\n")));
    QVERIFY2(pages[1].contains(QStringLiteral("グラフ")), "not Japanese");
    // What must stand in both alike: the macros that shape the page, and the
    // words of the programs' own (options, keys, file keys, numbers).
    const auto skeleton = [](const QString& page) {
        QStringList out;
        static const QRegularExpression macro(QStringLiteral("^\\.(SH|TP|PP|RS|RE|IP|TH)\\b"),
                                              QRegularExpression::MultilineOption);
        for (auto it = macro.globalMatch(page); it.hasNext();) out << it.next().captured(1);
        return out;
    };
    QCOMPARE(skeleton(pages[1]), skeleton(pages[0]));
    const auto words = [](const QString& page) {
        QStringList out;
        static const QRegularExpression word(QStringLiteral(
            "(\\\\-\\\\-?[a-z][\\w-]*|\\b(?:Ctrl|Shift|Alt)\\+[A-Z0-9]\\w*|\\b\\d{2,}\\b|\\b\\w+\\.txt\\b|"
            "\\b\\w+color\\b|\\bequationfontsize\\b)"));
        for (auto it = word.globalMatch(page); it.hasNext();) out << it.next().captured(1);
        out.sort();
        out.removeDuplicates();
        return out;
    };
    QCOMPARE(words(pages[1]), words(pages[0]));
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_command_line.moc"
