#pragma once
// The programs' command line: --help, --help-all and --version, Qt's own
// options (-platform, -style, ...) with their values, and nothing else. Every
// text it prints is Japanese, each line followed by its English.

#include <QString>

namespace tavolan {

// The program's name as typed on the command line, and what --help says it
// does: Japanese lines, and the same lines in English.
struct ProgramName {
    const char* name;
    const char* description;
    const char* description_en;
};

// Reads the whole command line before the application object exists, as Qt
// will read it, so that no answer needs a display. --help (-h), --help-all
// and --version (-v) print their text and end the process with status 0.
// Anything Qt would not take, an option without its value, and a value that
// would lead Qt astray (a window size beyond 32767, a style sheet that is no
// regular file of at most 1 MB, an icon that is no regular file) end it with
// status 2 and a message on standard error. Returns when only Qt's options
// are left, for QApplication to take.
void check_command_line(int argc, char** argv, const ProgramName& program);

// Before the application object exists: a scale factor of Qt's environment
// (QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS) that Qt would take but cannot
// draw at (0, a negative, NaN, infinity, above 16) is said on standard error
// and taken out, and the program goes on at scale 1.
void refuse_unusable_scale(const ProgramName& program);

// A text as it may be written on a terminal: control and format characters
// (an escape sequence, a bidirectional override) written out as \xNN or \uNNNN.
QString shown_on_terminal(const QString& text);

// After QApplication exists: names the program for the window system (on
// Wayland the compositor finds the menu entry and icon by this name).
void name_program(const ProgramName& program);

}  // namespace tavolan
