#pragma once
// The nestplot benchmarks' functions, set through the panel as a user would,
// and the program they run in: started offscreen without an event loop, its
// warnings counted instead of shown.

#include "nestplot/windows/nestplot_app.h"
#include "toolkit/widgets/fonts.h"

#include <QApplication>
#include <QString>

#include <array>

namespace tavolan::bench {

struct SlotChoice {
    int kind;
    const char* text;
};
struct NestModel {
    std::array<SlotChoice, 9> slot;  // 1..8
    int op1, op2, op4;
};

// The panel's start-up choices: y = (1 + 0) / (0.5 + 0.5).
inline constexpr NestModel kDefaultModel = {
    {{{0, ""}, {0, "1"}, {1, "1"}, {0, "0"}, {0, "0"}, {0, "0.5"}, {0, "0.5"}, {0, "0.5"}, {0, "0.5"}}},
    0,
    0,
    3};
// y = ((x + 0.5)^3 * e^(sin x)) / (cosh 2x - log10 |x|^0.5): powers, sine,
// the e^x and hyperbolic powers, and logarithms in one function.
inline constexpr NestModel kEightSlots = {
    {{{0, ""}, {2, "0.5"}, {6, "3"}, {12, "1"}, {9, "1"}, {4, "2"}, {19, "1"}, {7, "0.5"}, {10, "10"}}},
    2,
    1,
    3};

// Each constant typed, each kind and operator clicked, then the steps bar to
// 4 (10000 samples).
inline void set_through_panel(nest::NestplotApp& app, const NestModel& m) {
    nest::con_frm& con = app.con.get();
    for (int k = 1; k <= 8; ++k) {
        con.n8txt[k]->write(QString::fromLatin1(m.slot[k].text));
        con.f8lst[k]->write_index(m.slot[k].kind);
    }
    con.unilst[1]->write_index(m.op1);
    con.unilst[2]->write_index(m.op2);
    con.unilst[4]->write_index(m.op4);
    app.form1.get().stepshsb->setValue(4);
}

class BenchNestplot {
public:
    BenchNestplot(int& argc, char** argv) : qt_(argc, argv) {
        QApplication::setQuitOnLastWindowClosed(false);
        install_font_substitutions();
        nestplot_.set_end_action([] {});
        nestplot_.set_warning_sink([this](const QString&) { ++warnings_; });
        nestplot_.start();
    }
    nest::NestplotApp& app() { return nestplot_; }
    int warnings() const { return warnings_; }

private:
    // The platform is chosen before the application exists.
    struct Qt {
        Qt(int& argc, char** argv) : application(offscreen(argc), argv) {}
        static int& offscreen(int& argc) {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
            return argc;
        }
        QApplication application;
    };
    Qt qt_;
    nest::NestplotApp nestplot_;
    int warnings_ = 0;
};

}  // namespace tavolan::bench
