#include "command_line.h"
#include "fonts.h"
#include "program_icon.h"
#include "translations.h"
#include "nestplot_app.h"

#include <QApplication>

int main(int argc, char** argv) {
    tavolan::answer_help_and_version(argc, argv, "nestplot");
    QApplication application(argc, argv);
    tavolan::take_command_line("nestplot");
    // The program decides itself when it ends, unloading its windows in order.
    QApplication::setQuitOnLastWindowClosed(false);
    tavolan::install_font_substitutions();
    tavolan::install_translations();
    QApplication::setWindowIcon(tavolan::program_icon(QStringLiteral("nestplot")));
    tavolan::nest::NestplotApp app;
    app.start();
    return QApplication::exec();
}
