#include "toolkit/widgets/run_program.h"

#include "toolkit/widgets/translations.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tavolan {

namespace {

// While the application object is being made: Qt ends a start without a
// display (a bad -platform or -display, none at all) in a fatal message and
// an abort, with a core dump and a text that speaks of reinstalling. The
// program says instead which display it could not open, and ends with 1.
const ProgramName* g_starting = nullptr;
QtMessageHandler g_previous = nullptr;
// Read before Qt takes its options out of the command line.
QString g_platform, g_display;

QString option_value(int argc, char** argv, const char* option) {
    QString value;
    for (int i = 1; i + 1 < argc; ++i) {
        const char* arg = argv[i];
        if (arg[0] == '-' && arg[1] == '-') ++arg;
        if (std::strcmp(arg + 1, option) == 0) value = QString::fromLocal8Bit(argv[++i]);
    }
    return value;
}

QString set_or(const char* variable, const QString& none) {
    return qEnvironmentVariableIsSet(variable)
               ? QString::fromLatin1(variable) + u'=' + shown_on_terminal(qEnvironmentVariable(variable))
               : QString::fromLatin1(variable) + none;
}

void no_display(const ProgramName& program) {
    const QString platform =
        shown_on_terminal(g_platform.isEmpty() ? qEnvironmentVariable("QT_QPA_PLATFORM") : g_platform);
    const QString display = shown_on_terminal(g_display);
    const auto where = [&](const QString& system, const QString& unset, const QString& comma) {
        QStringList parts{platform.isEmpty() ? system : system.arg(platform)};
        if (!display.isEmpty()) parts << QStringLiteral("-display ") + display;
        parts << set_or("DISPLAY", unset) << set_or("WAYLAND_DISPLAY", unset);
        return parts.join(comma);
    };
    const QString name = QString::fromLatin1(program.name);
    const QByteArray text =
        QStringLiteral("%1: ディスプレイを開けませんでした（%2）。\n%1: Could not open a display (%3).\n")
            .arg(name,
                 where(platform.isEmpty() ? QStringLiteral("既定のウィンドウシステム")
                                          : QStringLiteral("ウィンドウシステム %1"),
                       QStringLiteral(" なし"), QStringLiteral("、")),
                 where(platform.isEmpty() ? QStringLiteral("the default window system")
                                          : QStringLiteral("window system %1"),
                       QStringLiteral(" unset"), QStringLiteral(", ")))
            .toUtf8();
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    std::fflush(stderr);
}

void start_message(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg && g_starting) {
        no_display(*g_starting);
        std::_Exit(1);
    }
    g_previous(type, context, message);
}

}  // namespace

int run_program(int argc, char** argv, const ProgramStart& program,
                const std::function<void()>& after_start) {
    check_command_line(argc, argv, program.name);
    refuse_unusable_scale(program.name);
    g_starting = &program.name;
    g_platform = option_value(argc, argv, "platform");
    g_display = option_value(argc, argv, "display");
    g_previous = qInstallMessageHandler(start_message);
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    // Later Qt gives its fills a pool of their own and lets a program keep them
    // on the painting thread; Qt 6.4 has fills_on_caller.cpp. A user's own
    // setting stands.
    if (!qEnvironmentVariableIsSet("QT_NO_GUI_THREADPOOL")) qputenv("QT_NO_GUI_THREADPOOL", "1");
#endif
    QApplication application(argc, argv);
    qInstallMessageHandler(g_previous);
    g_starting = nullptr;
    name_program(program.name);
    // The program decides itself when it ends, unloading its windows in order.
    QApplication::setQuitOnLastWindowClosed(false);
    install_translations();
    if (program.window_icon) QApplication::setWindowIcon(program.window_icon());
    // The program object sets the house fonts before it makes its first window.
    const std::unique_ptr<Program> running = program.start();
    if (after_start) after_start();
    return QApplication::exec();
}

}  // namespace tavolan
