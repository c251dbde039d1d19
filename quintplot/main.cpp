#include "packaging/program_icon.h"
#include "quintplot/quintplot_app.h"
#include "toolkit/command_line.h"
#include "toolkit/translations.h"

#include <QApplication>

namespace {
constexpr tavolan::ProgramName kProgram{"quintplot",
                                        "Plot a polynomial of degree up to five and its derivative."};
}  // namespace

int main(int argc, char** argv) {
    tavolan::answer_help_and_version(argc, argv, kProgram);
    QApplication application(argc, argv);
    tavolan::take_command_line(kProgram);
    // The program decides itself when it ends, unloading its windows in order.
    QApplication::setQuitOnLastWindowClosed(false);
    tavolan::install_translations();
    QApplication::setWindowIcon(tavolan::program_icon(QStringLiteral("quintplot")));
    // The program object sets the house fonts before it makes its first window.
    tavolan::quint::QuintplotApp app;
    app.start();
    return QApplication::exec();
}
