// quintplot's own start, ended once its main window has painted.

#include "bench/first_paint.h"
#include "quintplot/quintplot_app.h"
#include "toolkit/fonts.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    tavolan::install_font_substitutions();
    tavolan::quint::QuintplotApp app;
    tavolan::quint::Form1& form = app.start();
    new tavolan::bench::QuitAfterFirstPaint(&form);
    return QApplication::exec();
}
