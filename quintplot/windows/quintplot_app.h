#pragma once
// quintplot as one object: its windows and what ends it.

#include "quintplot/windows/form1.h"
#include "quintplot/windows/quint_tuner_host.h"
#include "toolkit/widgets/program.h"
#include "toolkit/widgets/run_program.h"
#include "toolkit/widgets/window_handle.h"
#include "tuner/widgets/colortune_form.h"

namespace tavolan::quint {

class QuintplotApp : public Program {
    Q_OBJECT
public:
    QuintplotApp();
    ~QuintplotApp() override;

    // Loads the main window and shows it, as the program's start does.
    Form1& start();
    void show_tuner();

    WindowHandle<Form1> form1;
    QuintTunerHost tuner_host;
    // Last: the tuner goes before the host and the window it reaches.
    WindowHandle<colortune_form> tuner;

protected:
    void unload_all() override;
};

// The program as run_program starts it: its name on the command line, its
// window icon, and this object with its first windows shown.
ProgramStart program_start();

}  // namespace tavolan::quint
