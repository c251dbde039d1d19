#include "nestplot/nestplot_app.h"
#include "packaging/program_icon.h"
#include "toolkit/command_line.h"
#include "toolkit/translations.h"

#include <QApplication>

namespace {
constexpr tavolan::ProgramName kProgram{
    "nestplot",
    "初等関数を組み合わせた関数とその導関数のグラフを描きます。\n"
    "色と数式の文字の大きさは作業ディレクトリの nestcnfg.txt に保存されます。",
    "Plots a function composed of elementary functions and its derivative.\n"
    "Colours and the formula font size are kept in nestcnfg.txt in the working directory."};
}  // namespace

int main(int argc, char** argv) {
    tavolan::check_command_line(argc, argv, kProgram);
    QApplication application(argc, argv);
    tavolan::name_program(kProgram);
    // The program decides itself when it ends, unloading its windows in order.
    QApplication::setQuitOnLastWindowClosed(false);
    tavolan::install_translations();
    QApplication::setWindowIcon(tavolan::program_icon(QStringLiteral("nestplot")));
    // The program object sets the house fonts before it makes its first window.
    tavolan::nest::NestplotApp app;
    app.start();
    return QApplication::exec();
}
