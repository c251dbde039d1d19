#pragma once
// nestplot's main window: the graph view, Go, the steps bar, line joining, and
// the buttons that call the panel back, open the colour tuner and exit.

#include "graph/widgets/graph_view.h"
#include "graph/widgets/layout_rescale.h"
#include "nestplot/core/pass_function.h"
#include "toolkit/widgets/window.h"

#include <QCheckBox>
#include <QPushButton>

#include <optional>

namespace tavolan::nest {

class NestplotApp;

class Form1 : public Window, public GraphHost {
    Q_OBJECT
public:
    explicit Form1(NestplotApp& app);

    void form_load();
    void stepshsb_change();
    void go_btn_click();
    void calc_bystep() override;
    void pixel_func();
    PlotStyle plot_style() const override;
    QString plotted_formula() const override;
    void warn(const QString& text) override;
    CurvePoints curve_points(TraceCurve curve) const override;
    bool curves_can_break() const override { return true; }
    CurveArithmetic pass_arithmetic() const override;
    void callequfixbtn_click();
    void color_btn_click();
    void exit_btn_click();
    void form_click() override;

    // Written by the settings reader and the colour tuner; 32-bit floats hold
    // every 24-bit colour exactly.
    float mainfunctioncurve_color = 0;
    float defffunctioncurve_color = 0;

    GraphView* graph;
    QLabel* title_lbl;
    QPushButton* exit_btn;
    QPushButton* callequfixbtn;
    QPushButton* go_btn;
    QCheckBox* linechk;
    QPushButton* color_btn;
    TextBox* stepstxt;
    ScrollBar* stepshsb;

private:
    NestplotApp& app_;
    // The function and view of the last sampling pass: the points are of the
    // picture shown, while the panel may be edited after it.
    std::optional<PassFunction> pass_function_;
    Viewport pass_view_;
    int pass_samples_ = 0;
    LayoutRescale layout_;  // remembers the outer size and every control's place
};

}  // namespace tavolan::nest
