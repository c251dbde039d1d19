/*
 * Runs the plotting side of the program: a pass reads the panel's model, samples the function over
 * the current view into the graph's store and has the graph draw the result. The graph view works
 * with this window through GraphHost, which supplies the drawing style, the formula text and the
 * arithmetic behind the curves. The function, view and sample count of the last pass are kept
 * together, so questions about the picture are answered for what was drawn, even after the panel
 * has been edited. Colours stay plain numbers until a style is asked for.
 */
#include "nestplot/windows/form1.h"

#include "graph/widgets/key_help.h"
#include "nestplot/core/function_points.h"
#include "nestplot/core/pass_function.h"
#include "nestplot/windows/accessibility.h"
#include "nestplot/windows/nestplot_app.h"
#include "toolkit/core/number_text.h"
#include "toolkit/widgets/fonts.h"

#include <cmath>

namespace tavolan::nest {

Form1::Form1(NestplotApp& app) : Window(app), app_(app) {
    setWindowTitle(QStringLiteral("Tavolan"));
    set_client_size(565, 424);
    set_back_colour(this, kFrameGrey);
    const QFont f14 = make_font(kPGothic, 14.25);

    graph = new GraphView(this, *this, 425, {QStringLiteral("nestplot.png"), false});

    title_lbl = make_wrap_label(this, QStringLiteral("Tavolan.  Nestplot V.1.01 "), 408, 8, 62, 72, true);
    title_lbl->setFont(make_font(kPGothic, 8.25));
    set_back_colour(title_lbl, 0xFFFF80);
    auto button = [this](const QString& caption, int l, int t, int w, int h) {
        auto* b = new Button(this, caption);
        place(b, l, t, w, h);
        return b;
    };
    exit_btn = button(QStringLiteral("Exit(&X)"), 480, 8, 57, 73);
    callequfixbtn = button(QStringLiteral("Call Equation Control Panel(&Q)."), 408, 200, 57, 153);
    go_btn = button(QStringLiteral("Go (&G)"), 472, 200, 65, 153);
    linechk = new QCheckBox(QStringLiteral("Knot by Line(&L)"), this);
    place(linechk, 416, 360, 113, 12);
    // Twelve pixels hold the parentheses of "(L)" only a size below the default.
    linechk->setFont(make_font(kPGothic, 8.25));
    color_btn = button(QStringLiteral("Color Tuner (&C)"), 408, 376, 129, 49);
    stepstxt = new TextBox(this);
    place(stepstxt, 0, 400, 97, 28);
    stepstxt->setFont(f14);
    stepshsb = new ScrollBar(Qt::Horizontal, this);
    place(stepshsb, 104, 400, 297, 25);
    // The bar holds a power of ten, 2 to 4. It starts at 2, before its signal is connected, so the
    // move to 3 in form_load is a real change and fills stepstxt.
    stepshsb->setRange(2, 4);
    stepshsb->setValue(2);
    stepshsb->setPageStep(1);

    connect(stepshsb, &QScrollBar::valueChanged, this, &Form1::stepshsb_change);
    connect(go_btn, &QPushButton::clicked, this, &Form1::go_btn_click);
    connect(exit_btn, &QPushButton::clicked, this, &Form1::exit_btn_click);
    connect(callequfixbtn, &QPushButton::clicked, this, &Form1::callequfixbtn_click);
    connect(color_btn, &QPushButton::clicked, this, &Form1::color_btn_click);
    app_.install_equation_key(this);
    install_key_help(
        this, QStringLiteral("nestplot"),
        {{QStringLiteral("Alt+G"), QStringLiteral("実行 (Go): パネルの関数を描く")},
         {QStringLiteral("Alt+Q"), QStringLiteral("コントロールパネルを開く")},
         {QStringLiteral("Ctrl+Shift+Q (この窓とパネル)"), QStringLiteral("開いている式の窓を前に出す")},
         {QStringLiteral("Return (パネルの定数の欄)"), QStringLiteral("その欄を確かめてから実行")},
         {QStringLiteral("Alt+L"), QStringLiteral("点を線でつなぐ (Knot by Line)")},
         {QStringLiteral("刻みのバー"), QStringLiteral("点の数 100, 1000, 10000 を選ぶ (次の実行から)")},
         {QStringLiteral("Alt+C"), QStringLiteral("色調整 (Color Tuner) を開く")},
         {QStringLiteral("Alt+X"), QStringLiteral("終了 (Exit)")},
         {QStringLiteral("導関数の特徴点"),
          QStringLiteral(
              "主関数の極大・極小 (y' = 0) と漸近線・不連続点 (差分商そのものの極値は数えない)")}});

    // Only controls added here are rescaled with the window, so a new control must join the list.
    for (QWidget* c : std::initializer_list<QWidget*>{
             graph->centralx_txt, graph->centraly_txt, graph->zoom_txt, stepstxt, go_btn, exit_btn, color_btn,
             linechk, callequfixbtn, graph->zoom_vsb, stepshsb, graph->Picture1, title_lbl,
             graph->centralx_lbl, graph->centraly_lbl, graph->zoom_lbl})
        layout_.add(c);

    QWidget* order[] = {
        go_btn,          graph->Picture1, exit_btn, graph->zoom_vsb, graph->centralx_txt, graph->centraly_txt,
        graph->zoom_txt, color_btn,       stepshsb, stepstxt,        callequfixbtn,       linechk};
    // Each call links one neighbouring pair: 12 controls make 11 links.
    for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
    install_accessibility(*this);
}

void Form1::form_load() {
    app_.con.get();
    app_.con.get().show();
    graph->init_view();
    // Records the design sizes that form_click later scales from.
    layout_.remember(*this);
    stepshsb->setValue(3);
    // These defaults must precede loadcolortext, which overwrites them with the colours the
    // settings file gives.
    mainfunctioncurve_color = 255;
    defffunctioncurve_color = 131071;
    app_.loadcolortext();
    go_btn->setFocus();
}

// Shows the count for the bar's position, such as 10^3 = 1000 at 3. It samples nothing:
// calc_bystep reads the bar itself at the next pass.
void Form1::stepshsb_change() {
    stepstxt->write(format_qnumber(std::pow(10.0, stepshsb->value())));
}

// The panel's Go ends here too. The view is reset first because calc_bystep samples whatever view
// the graph then has.
void Form1::go_btn_click() {
    graph->reset_view();
    graph->clear_samples();
    calc_bystep();
}

void Form1::calc_bystep() {
    const int n = stepshsb->value() == 2 ? 100 : stepshsb->value() == 3 ? 1000 : 10000;
    SampleStore& s = graph->samples;
    // The panel holds the function; evaluating it loads the panel, unshown,
    // when it is not loaded. Nothing else runs during the pass, so its
    // constants are read once, after the load, and hold for every sample.
    const PassFunction& f = pass_function_.emplace(app_.con.get().model);
    // Stored with pass_function_ as one set; pass_arithmetic derives its step from this view and
    // count, so all three must come from the same pass.
    pass_view_ = graph->view;
    pass_samples_ = n;
    sample_function(s, graph->view, n, f);
    pixel_func();
}

QString Form1::plotted_formula() const {
    // The equation window shows the function the panel holds, which is the one
    // a plot samples; it is not loaded just to describe the picture.
    const equ_frm* equ = app_.equ.peek();
    // simplified() folds the formula's line breaks and padding into single spaces.
    return equ ? equ->equ_txt->toPlainText().simplified() : QString();
}

void Form1::pixel_func() {
    graph->pixel_func();
}

// Reads the colours and the check box afresh at each call, so a change to them needs no new
// sampling.
PlotStyle Form1::plot_style() const {
    return {PlotRule::rounded_joined_dots, colour_from_value(mainfunctioncurve_color),
            colour_from_value(defffunctioncurve_color), linechk->isChecked()};
}

void Form1::warn(const QString& text) {
    app_.warn(text);
}

CurveArithmetic Form1::pass_arithmetic() const {
    if (!pass_function_) return {};
    // A copy, which the returned lambdas capture by value, so they outlive the next pass replacing
    // pass_function_.
    const PassFunction f = *pass_function_;
    // The backward quotient the derivative curve draws, over the pass's step.
    const double dx = 1 / (pass_view_.zoom * pass_samples_ / 2);
    // With zoom 1 and 1000 samples dx is 1 / 500 = 0.002, so the slope at x uses f(x) and f(x -
    // 0.002).
    return {[f](double x) { return f(x); }, [f, dx](double x) { return (f(x) - f(x - dx)) / dx; }, nullptr,
            true};
}

// Empty before the first pass. The derivative's points are derived from the main curve's, so those
// are computed for either curve.
CurvePoints Form1::curve_points(TraceCurve curve) const {
    if (!pass_function_) return {};
    CurvePoints main = function_points(*pass_function_, pass_view_);
    return curve == TraceCurve::main ? main : derivative_points(main);
}

// Loads both windows first and raises the panel last, so it ends up with the focus.
void Form1::callequfixbtn_click() {
    con_frm& con = app_.con.get();
    app_.equ.get();
    con.show_in_front();
    con.setFocus();
}

void Form1::color_btn_click() {
    app_.show_tuner();
}

// This unloads the main window as well, so nothing here may use a member after the call.
void Form1::exit_btn_click() {
    app_.exit_btn_click();
}

void Form1::form_click() {
    layout_.rescale(*this);
    graph->redraw_after_rescale();
}

}  // namespace tavolan::nest
