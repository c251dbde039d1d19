#include "toolkit/widgets/run_program.h"

#include "toolkit/widgets/translations.h"

#include <QApplication>

namespace tavolan {

int run_program(int argc, char** argv, const ProgramStart& program,
                const std::function<void()>& after_start) {
    check_command_line(argc, argv, program.name);
    refuse_unusable_scale(program.name);
    QApplication application(argc, argv);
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
