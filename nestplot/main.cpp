#include "fonts.h"
#include "program_icon.h"
#include "translations.h"
#include "nestplot_app.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // The program decides itself when it ends, unloading its windows in order.
    QApplication::setQuitOnLastWindowClosed(false);
    tavolan::install_font_substitutions();
    tavolan::install_translations();
    QApplication::setWindowIcon(tavolan::program_icon(QStringLiteral("nestplot")));
    tavolan::nest::NestplotApp app;
    app.start();
    return QApplication::exec();
}
