#pragma once
// The programs' command line: --help and --version, Qt's own options
// (-platform, -style, ...) and nothing else.

namespace tavolan {

// The program's name as typed on the command line, and what --help says it does.
struct ProgramName {
    const char* name;
    const char* description;
};

// Before the application object exists, so that neither needs a display:
// prints the usage for --help (-h) or the name and version for --version
// (-v) and ends the process with status 0. Returns when neither was asked for.
void answer_help_and_version(int argc, char** argv, const ProgramName& program);

// After QApplication has taken its own options: names the program for the
// window system (on Wayland the compositor finds the menu entry and icon by
// this name), answers --help-all (the usage with Qt's options) and ends the
// process with status 2 and a message on standard error when anything else is
// left on the command line.
void take_command_line(const ProgramName& program);

}  // namespace tavolan
