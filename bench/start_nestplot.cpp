// nestplot's own start (main window, control panel, equation window, settings
// file), ended once its main window has painted; given "first", once its
// first window has painted (the equation window, which the panel's load
// shows first).

#include "bench/first_paint.h"
#include "nestplot/nestplot_app.h"
#include "toolkit/fonts.h"

#include <cstring>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    tavolan::install_font_substitutions();
    const bool first = argc > 1 && std::strcmp(argv[1], "first") == 0;
    if (first) new tavolan::bench::QuitAfterFirstPaint();
    tavolan::nest::NestplotApp app;
    tavolan::nest::Form1& form = app.start();
    if (!first) new tavolan::bench::QuitAfterFirstPaint(&form);
    return QApplication::exec();
}
