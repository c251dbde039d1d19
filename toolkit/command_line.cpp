#include "toolkit/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace tavolan {

namespace {

void name_program(const char* program) {
    QCoreApplication::setApplicationName(QString::fromLatin1(program));
    QCoreApplication::setApplicationVersion(QStringLiteral(TAVOLAN_VERSION));
}

// Qt writes its own options with one dash (-platform, -reverse); read as
// clusters of short options they would spell -v or -h.
void describe(QCommandLineParser& parser, const ProgramName& program) {
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QString::fromUtf8(program.description));
    parser.addHelpOption();
    parser.addVersionOption();
}

[[noreturn]] void usage_error(const char* program, const QString& message) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", program,
                 message.toLocal8Bit().constData(), program);
    std::exit(2);
}

}  // namespace

void answer_help_and_version(int argc, char** argv, const ProgramName& program) {
    QStringList args;
    for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    describe(parser, program);
    // Qt's options are not known yet and may stand anywhere: only the
    // answers that end the process at once are looked for here.
    parser.parse(args);
    QString asked;
    for (const char* name : {"version", "help"})
        if (parser.isSet(QLatin1String(name))) {
            asked = QStringLiteral("--") + QLatin1String(name);
            break;
        }
    if (asked.isEmpty()) return;
    name_program(program.name);
    QCoreApplication core(argc, argv);
    parser.process(QStringList{args.value(0, QString::fromLatin1(program.name)), asked});
    std::exit(0);  // not reached: process() ends the program for each of them
}

void take_command_line(const ProgramName& program) {
    name_program(program.name);
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tavolan.") + QLatin1String(program.name));
    QCommandLineParser parser;
    describe(parser, program);
    const QStringList args = QCoreApplication::arguments();
    const bool parsed = parser.parse(args);
    // Qt's options are known only to the application object, so the help
    // that lists them waits for it.
    if (parser.isSet(QStringLiteral("help-all")))
        parser.process(QStringList{args.value(0), QStringLiteral("--help-all")});
    if (!parsed) usage_error(program.name, parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        usage_error(program.name,
                    QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first()));
}

}  // namespace tavolan
