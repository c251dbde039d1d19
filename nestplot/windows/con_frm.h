#pragma once
// The control panel: eight function slots with their constants and three
// operators, which are the one composed function the program plots.

#include "nestplot/core/catalogue.h"
#include "toolkit/widgets/controls.h"
#include "toolkit/widgets/window.h"

#include <array>

namespace tavolan::nest {

class NestplotApp;

class con_frm : public Window {
    Q_OBJECT
public:
    explicit con_frm(NestplotApp& app);

    void form_load();
    void initialize();
    void n8txtvaluechk(int index);
    void f8lst_click(int index);
    void n8txt_click(int index);
    void n8txt_change(int index);
    void unilst_click(int index);
    void go_btn_click(int index);
    void exit_btn_click(int index);

    // The model as plain data, kept in step with the controls on every change
    // (mouse, keyboard and writes alike), so evaluating it touches no widget.
    ComposedFunction model;

    std::array<ListBox*, 9> f8lst{};   // 1..8
    std::array<TextBox*, 9> n8txt{};   // 1..8
    std::array<ListBox*, 5> unilst{};  // 1, 2, 4
    std::vector<QLabel*> Label1;
    QLabel* title_lbl;
    std::array<Button*, 2> go_btn{};
    std::array<Button*, 4> exit_btn{};

private:
    void sync_slot(int index);
    void sync_operator(int index);
    void rebuild_equation();

    NestplotApp& app_;
    bool filling_ = false;  // initialize() at the load: the equation text waits for its end
};

}  // namespace tavolan::nest
