#pragma once
// quintplot's main window: six coefficient boxes, Go, the formula texts under
// the graph, the graph view, the Colour Tuner button and Exit.

#include "graph/widgets/graph_view.h"
#include "graph/widgets/layout_rescale.h"
#include "quintplot/core/polynomial.h"
#include "toolkit/widgets/window.h"

#include <QPushButton>

#include <array>

namespace tavolan::quint {

class QuintplotApp;

class Form1 : public Window, public GraphHost {
    Q_OBJECT
public:
    explicit Form1(QuintplotApp& app);

    void form_load();
    void coef_txt_lostfocus(int index);
    void go_btn_click();
    void calc_bystep() override;
    void pixel_func();
    PlotStyle plot_style() const override;
    QString plotted_formula() const override;
    void warn(const QString& text) override;
    CurvePoints curve_points(TraceCurve curve) const override;
    bool curves_can_break() const override { return false; }
    CurveArithmetic pass_arithmetic() const override;
    void exit_btn_click();
    void color_btn_click();
    void form_click() override;

    // Written by the colour tuner; 32-bit floats hold every 24-bit colour exactly.
    float functioncurve_color = 0;
    float defffunctioncurve_color = 0;

    Coefficients coefficients{};  // parsed copies, brought up to date only by the check

    GraphView* graph;
    QLabel* title_lbl;
    QPushButton* exit_btn;
    std::array<TextBox*, 6> coef_txt{};
    std::array<QLabel*, 6> coef_lbl{};
    QPushButton* go_btn;
    TextBox* Displayequation_txt;
    TextBox* deff_txt;
    QPushButton* color_btn;

private:
    QuintplotApp& app_;
    // The coefficients and view of the last sampling pass: the points are of
    // the picture shown, while the boxes' copy follows every lost focus.
    Coefficients pass_coefficients_{};
    Viewport pass_view_;
    LayoutRescale layout_;  // remembers the outer size and every control's place
};

}  // namespace tavolan::quint
