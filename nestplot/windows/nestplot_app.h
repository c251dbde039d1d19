#pragma once
// nestplot as one object: its four windows, the way they reach each other, and
// the settings file that links the tuner, the main window and the equation
// window.

#include "nestplot/core/settings_file.h"
#include "nestplot/windows/con_frm.h"
#include "nestplot/windows/equ_frm.h"
#include "nestplot/windows/form1.h"
#include "nestplot/windows/nest_tuner_host.h"
#include "toolkit/widgets/program.h"
#include "toolkit/widgets/run_program.h"
#include "toolkit/widgets/window_handle.h"
#include "tuner/widgets/colortune_form.h"

#include <filesystem>

namespace tavolan::nest {

inline const QString kNoEquationWindow = QStringLiteral("式の窓は開いていません");
inline const QString kSaveFailed = QStringLiteral("設定ファイルを保存できませんでした。");

class NestplotApp : public Program {
    Q_OBJECT
public:
    NestplotApp();
    ~NestplotApp() override;

    // Loads the main window, whose load starts the other windows, and shows it.
    Form1& start();

    // The main window for whatever needs it: when it was closed by its close
    // box, it comes back with its whole start-up and is shown, so nothing is
    // drawn into a window the user cannot see.
    Form1& main_window();

    // The composed function at x, read from the panel, which is loaded
    // (unshown) when it is not.
    double gf(double x);

    void exit_btn_click();  // unloads tuner, equation window, panel, main window
    void show_tuner();
    // Ctrl+Shift+Q from the main window or the panel: the equation window to
    // the front when it is loaded and shown; from is told otherwise.
    void equation_to_front(QWidget* from);
    // That key on a window.
    void install_equation_key(QWidget* window);

    // Settings file in the working directory.
    void loadcolortext();
    void savecolortext();
    std::filesystem::path settings_path() const { return kSettingsFileName; }

    WindowHandle<Form1> form1;
    WindowHandle<con_frm> con;
    WindowHandle<equ_frm> equ;
    NestTunerHost tuner_host;
    // Last: the tuner goes before the host and the windows it reaches.
    WindowHandle<colortune_form> tuner;

protected:
    void unload_all() override { exit_btn_click(); }
};

// The program as run_program starts it: its name on the command line, its
// window icon, and this object with its first windows shown.
ProgramStart program_start();

}  // namespace tavolan::nest
