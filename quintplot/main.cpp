#include "packaging/program_icon.h"
#include "quintplot/quintplot_app.h"
#include "toolkit/command_line.h"
#include "toolkit/translations.h"

#include <QApplication>

namespace {
constexpr tavolan::ProgramName kProgram{"quintplot", "5 次までの多項式とその導関数のグラフを描きます。",
                                        "Plots a polynomial of degree up to five and its derivative."};
}  // namespace

int main(int argc, char** argv) {
    tavolan::check_command_line(argc, argv, kProgram);
    QApplication application(argc, argv);
    tavolan::name_program(kProgram);
    // The program decides itself when it ends, unloading its windows in order.
    QApplication::setQuitOnLastWindowClosed(false);
    tavolan::install_translations();
    QApplication::setWindowIcon(tavolan::program_icon(QStringLiteral("quintplot")));
    // The program object sets the house fonts before it makes its first window.
    tavolan::quint::QuintplotApp app;
    app.start();
    return QApplication::exec();
}
