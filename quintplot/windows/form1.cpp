/*
 * Builds the main window, checks the six coefficient boxes and drives each plot. A press of Go
 * reads the boxes into coefficients, writes both formula texts, resets the view and calls
 * calc_bystep, which samples the curves and then has the graph draw them. calc_bystep also keeps a
 * copy of the coefficients and view it sampled with. pass_arithmetic and curve_points answer from
 * that copy, so they keep describing the sampled curve while the boxes are being edited. The
 * constructor has to create the controls before form_load fills them.
 */
#include "quintplot/windows/form1.h"

#include "graph/widgets/key_help.h"
#include "quintplot/core/polynomial_points.h"
#include "quintplot/windows/accessibility.h"
#include "quintplot/windows/quintplot_app.h"
#include "toolkit/core/number_text.h"
#include "toolkit/widgets/fonts.h"
#include "toolkit/widgets/full_width.h"
#include "toolkit/widgets/screen_reader.h"

namespace tavolan::quint {

namespace {

QPushButton* make_button(QWidget* parent, const QString& caption, int left, int top, int width, int height) {
    auto* b = new Button(parent, caption);
    place(b, left, top, width, height);
    return b;
}

}  // namespace

Form1::Form1(QuintplotApp& app) : Window(app), app_(app) {
    setWindowTitle(QStringLiteral("Tavolan"));
    set_client_size(565, 526);
    set_back_colour(this, kFrameGrey);

    const QFont f14 = make_font(kPGothic, 14.25);
    const QFont f21 = make_font(kPGothic, 21.75);
    // "X^5" in the Gothic at 14.25 points is three pixels wider than what the
    // Go button leaves of its label; a little less room between the letters
    // makes it fit.
    QFont label_font = f14;
    label_font.setLetterSpacing(QFont::AbsoluteSpacing, -1.5);

    // The form goes in twice, as the parent widget and as a reference the graph can call back. The
    // tab order and layout lists below dereference the graph's own controls, so it has to exist
    // before them.
    graph = new GraphView(this, *this, 513, {QStringLiteral("quintplot.png"), true});

    title_lbl = make_wrap_label(this, QStringLiteral("Tavolan.  Quintplot V.1.01"), 408, 8, 62, 72, true);
    set_back_colour(title_lbl, 0xFFFF80);
    exit_btn = make_button(this, QStringLiteral("Exit(&X)"), 480, 8, 57, 73);

    // clang-format off
    static const char* const kLabels[6] = {"CN ST", "X", "X^2", "X^3", "X^4", "X^5"};
    static const int kLabelGeometry[6][4] = {{472, 424, 33, 36}, {472, 392, 25, 25}, {472, 344, 41, 33},
                                             {472, 304, 41, 25}, {472, 264, 33, 25}, {472, 224, 33, 25}};
    // clang-format on
    for (int i = 5; i >= 0; --i) {
        coef_txt[i] = new TextBox(this);
        // Rows run downwards from x^5, 40 pixels apart: i = 5 lands at 224, i = 3 at 304 and the
        // constant term at 424.
        place(coef_txt[i], 416, 224 + 40 * (5 - i), 57, 33);
        coef_txt[i]->setFont(f14);
        const auto& g = kLabelGeometry[i];
        coef_lbl[i] = make_wrap_label(this, QString::fromLatin1(kLabels[i]), g[0], g[1], g[2], g[3]);
        coef_lbl[i]->setFont(label_font);
        // The index is captured by value, since the loop variable is gone by the time the signal
        // fires.
        connect(coef_txt[i], &TextBox::lost_focus, this, [this, i] { coef_txt_lostfocus(i); });
        // Return runs the box's check and then Go, as a press of the Go button would.
        connect(coef_txt[i], &QLineEdit::returnPressed, this, [this, i] {
            coef_txt_lostfocus(i);
            go_btn_click();
        });
        take_number_input(coef_txt[i]);
    }

    go_btn = make_button(this, QStringLiteral("Go (&G)"), 504, 224, 33, 233);
    Displayequation_txt = new TextBox(this, QStringLiteral("Equation"));
    place(Displayequation_txt, 0, 408, 401, 49);
    Displayequation_txt->setFont(f21);
    deff_txt = new TextBox(this, QStringLiteral("deff_equation"));
    place(deff_txt, 0, 464, 401, 49);
    deff_txt->setFont(f21);
    color_btn = make_button(this, QStringLiteral("Color Tuner (&C)"), 416, 464, 121, 49);

    connect(go_btn, &QPushButton::clicked, this, &Form1::go_btn_click);
    connect(exit_btn, &QPushButton::clicked, this, &Form1::exit_btn_click);
    connect(color_btn, &QPushButton::clicked, this, &Form1::color_btn_click);
    install_key_help(this, QStringLiteral("quintplot"),
                     {{QStringLiteral("Alt+G"), QStringLiteral("実行 (Go): 係数の式を描く")},
                      {QStringLiteral("Return (係数の欄)"), QStringLiteral("その欄を確かめてから実行")},
                      {QStringLiteral("Alt+C"), QStringLiteral("色調整 (Color Tuner) を開く")},
                      {QStringLiteral("Alt+X"), QStringLiteral("終了 (Exit)")}});

    // Keyboard focus order of the window.
    QWidget* order[] = {
        go_btn,      graph->Picture1, exit_btn,    graph->zoom_vsb, graph->centralx_txt, graph->centraly_txt,
        coef_txt[3], coef_txt[2],     coef_txt[1], coef_txt[0],     graph->zoom_txt,     Displayequation_txt,
        color_btn,   deff_txt,        coef_txt[5], coef_txt[4]};
    // Each call links one neighbouring pair, so the 16 entries take 15 calls, made from front to
    // back to form one chain.
    for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
    for (QWidget* c : std::initializer_list<QWidget*>{graph->centralx_txt, graph->centraly_txt,
                                                      graph->zoom_txt, Displayequation_txt, deff_txt})
        layout_.add(c);
    for (int i = 5; i >= 0; --i) layout_.add(coef_txt[i]);
    for (QWidget* c :
         std::initializer_list<QWidget*>{go_btn, exit_btn, color_btn, graph->zoom_vsb, graph->Picture1,
                                         title_lbl, graph->centralx_lbl, graph->centraly_lbl})
        layout_.add(c);
    for (int i = 5; i >= 0; --i) layout_.add(coef_lbl[i]);
    layout_.add(graph->zoom_lbl);
    for (QLabel* l : {title_lbl, graph->zoom_lbl, graph->centralx_lbl, graph->centraly_lbl})
        l->setFocusPolicy(Qt::NoFocus);
    // Stays last: it dereferences the buttons, boxes, captions and graph labels created above.
    install_accessibility(*this);
}

// Starts with y = x^3 in the boxes. Only the texts are set here; coefficients takes them over when
// coef_txt_lostfocus runs, at the latest on Go.
void Form1::form_load() {
    graph->init_view();
    layout_.remember(*this);
    for (int i = 5; i >= 0; --i) coef_txt[i]->write(i == 3 ? QStringLiteral("1") : QStringLiteral("0"));
    functioncurve_color = 255;
    defffunctioncurve_color = 131071;
    go_btn->setFocus();
}

// Accepts -100 and 100 themselves. A value outside, such as 250, brings a warning and is replaced
// by 0 in the box.
void Form1::coef_txt_lostfocus(int index) {
    const double v = parse_number(coef_txt[index]->text());
    if (v < -100 || v > 100) {
        app_.warn(format_signed_qnumber(index) + QStringLiteral("乗項の係数の値は-100から100までです。"));
        coef_txt[index]->write(QStringLiteral("0"));
        say_rewritten(coef_txt[index]);
    }
    // Read again instead of reusing v, which after a refusal still holds the rejected number while
    // the box says 0.
    coefficients[index] = parse_number(coef_txt[index]->text());
}

// The boxes are checked first because both formula texts and the sampling read coefficients. The
// view is reset before calc_bystep, which samples across whatever graph->view then holds.
void Form1::go_btn_click() {
    for (int i = 5; i >= 0; --i) coef_txt_lostfocus(i);
    Displayequation_txt->write(polynomial_text(coefficients));
    deff_txt->write(derivative_text(coefficients));
    graph->reset_view();
    calc_bystep();
}

void Form1::calc_bystep() {
    // Copied at the moment of sampling: a box that loses focus later changes coefficients without
    // a new pass.
    pass_coefficients_ = coefficients;
    pass_view_ = graph->view;
    sample_polynomial(graph->samples, graph->view, coefficients);
    pixel_func();
}

QString Form1::plotted_formula() const {
    // The coefficients as last checked are the ones every plot samples; the
    // formula box may hold typed text. " y   =-2(x^ 1)+ 0" reads better as
    // "y = -2(x^ 1)+ 0".
    return polynomial_text(coefficients).replace(QLatin1Char('='), QStringLiteral(" = ")).simplified();
}

// Takes no samples itself, so calc_bystep has to fill them before calling it.
void Form1::pixel_func() {
    graph->pixel_func();
}

// The colour numbers are converted at each call, so a changed number counts from the next call on.
PlotStyle Form1::plot_style() const {
    return {PlotRule::exact_dots, colour_from_value(functioncurve_color),
            colour_from_value(defffunctioncurve_color)};
}

void Form1::warn(const QString& text) {
    app_.warn(text);
}

// The returned functions hold their own copies of the arrays and stay valid after a later pass
// replaces pass_coefficients_.
CurveArithmetic Form1::pass_arithmetic() const {
    const Coefficients c = pass_coefficients_;
    // The sums as the sampling pass writes them, and y'' the same way.
    Coefficients d{};
    // d holds the coefficients of y', so derivative_at on it gives y''. For x^3, d[2] = 3, and at
    // x = 2 the sum is 2 * (2 * 3) = 12. d[5] stays 0, as y' has degree four at most.
    for (int i = 1; i <= 5; ++i) d[size_t(i - 1)] = i * c[size_t(i)];
    return {[c](double x) { return polynomial_at(c, x); }, [c](double x) { return derivative_at(c, x); },
            [d](double x) { return derivative_at(d, x); }, false};
}

CurvePoints Form1::curve_points(TraceCurve curve) const {
    // The view reaches 1/zoom to either side of its centre: centre 3 and zoom 0.5 give the
    // interval 1 to 5.
    const double lo = pass_view_.centre_x - 1 / pass_view_.zoom,
                 hi = pass_view_.centre_x + 1 / pass_view_.zoom;
    return curve == TraceCurve::main ? polynomial_points(pass_coefficients_, lo, hi)
                                     : derivative_points(pass_coefficients_, lo, hi);
}

void Form1::exit_btn_click() {
    app_.form1.unload();
}

void Form1::color_btn_click() {
    app_.show_tuner();
}

// The controls are rescaled first, so that the graph redraws at its new size.
void Form1::form_click() {
    layout_.rescale(*this);
    graph->redraw_after_rescale();
}

}  // namespace tavolan::quint
