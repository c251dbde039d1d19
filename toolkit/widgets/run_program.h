#pragma once
// The one start of both programs, also run by the start-up benchmarks so that
// they time the programs' own start: the command line, the application, Qt's
// Japanese texts, the window icon, the program object and its windows, and
// the event loop until the program ends.

#include "toolkit/widgets/command_line.h"
#include "toolkit/widgets/program.h"

#include <QIcon>

#include <functional>
#include <memory>

namespace tavolan {

struct ProgramStart {
    ProgramName name;
    // The icon of every window; called once the application object exists.
    std::function<QIcon()> window_icon;
    // Makes the program object and starts it (its first windows shown).
    std::function<std::unique_ptr<Program>()> start;
};

// Returns the process's exit status. after_start, when given, runs once the
// program has started and before the event loop, while nothing is painted yet.
int run_program(int argc, char** argv, const ProgramStart& program,
                const std::function<void()>& after_start = {});

}  // namespace tavolan
