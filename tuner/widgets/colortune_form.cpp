#include "tuner/widgets/colortune_form.h"

#include "toolkit/core/number_text.h"
#include "toolkit/widgets/fonts.h"
#include "toolkit/widgets/full_width.h"
#include "toolkit/widgets/program.h"
#include "toolkit/widgets/screen_reader.h"
#include "tuner/core/tuner_rules.h"
#include "tuner/widgets/accessibility.h"

#include <QFocusEvent>
#include <QShortcut>

namespace tavolan {

namespace {

const QString kColourWarning = QStringLiteral("不適切な値です。");
const QString kFontWarning = QStringLiteral("不適切な値です。９から４８ポイントまでが許可されています。");

ScrollBar* make_bar(QWidget* parent, int left, int top, int width, int min, int max, int value) {
    auto* bar = new ScrollBar(Qt::Horizontal, parent);
    place(bar, left, top, width, 25);
    bar->setRange(min, max);
    bar->setValue(value);
    // A dragged thumb raises the scroll event as it moves and the change event
    // once, when it is let go; the handlers read the thumb's position.
    bar->setTracking(false);
    return bar;
}

QLabel* make_colour_label(QWidget* parent, const QString& caption, int left, int top, int width, int height,
                          Colour back) {
    QLabel* label = make_label(parent, caption, left, top, width, height, true);
    set_back_colour(label, back);
    return label;
}

// The bar's value as the handlers see it: the thumb's place, also while it is
// being dragged (the value itself follows only when the thumb is let go).
int bar_value(const ScrollBar* bar) {
    return bar->sliderPosition();
}

// A colour as the dialog writes it: six digits, blue first.
QString colour_text(Colour c) {
    return bars_colour_text(int(c >> 16 & 0xFF), int(c >> 8 & 0xFF), int(c & 0xFF));
}

}  // namespace

colortune_form::colortune_form(Program& program, TunerHost& host) : Window(program), host_(host) {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("colortuner"));
    set_client_size(234, 310);
    setFixedSize(234, 310);

    Label2 = make_wrap_label(this, QStringLiteral("Color Tuner"), 8, 8, 81, 49, true);
    set_back_colour(Label2, 0xFFFF00);
    Label2->setFont(make_font(kPGothic, 14.25, true));
    List1 = new ListBox(this);
    place(List1, 96, 8, 129, 52);
    // The longest item is wider than the box; a horizontal bar would hide a row.
    List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows one em high: the four targets fit the box without a scroll bar, and
    // the longest of them then has the box's whole width.
    List1->set_row_height(QFontInfo(List1->font()).pixelSize());
    Text3 = new TextBox(this, QStringLiteral("１６進色彩値"));
    place(Text3, 8, 64, 81, 25);
    cancel_btn = new Button(this, QStringLiteral("終了(&X)"));
    place(cancel_btn, 96, 64, 57, 25);
    go_btn = new Button(this, QStringLiteral("確定(&F)"));
    place(go_btn, 160, 64, 57, 25);
    Label1 = make_colour_label(this, QString(), 8, 96, 217, 57, 0xC0C0C0);
    labelb = make_colour_label(this, QStringLiteral("B"), 8, 160, 17, 25, 0xFFFFC0);
    blue_hbar = make_bar(this, 24, 160, 201, 0, 32767, 0);
    labelG = make_colour_label(this, QStringLiteral("G"), 8, 184, 17, 25, 0xC0FFC0);
    green_hbar = make_bar(this, 24, 184, 201, 0, 32767, 0);
    labelr = make_colour_label(this, QStringLiteral("R"), 8, 208, 17, 25, 0xC0C0FF);
    red_hbar = make_bar(this, 24, 208, 201, 0, 32767, 0);
    Line1 = new QFrame(this);
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Plain);
    Line1->setLineWidth(1);
    place(Line1, 8, 240, 217, 1);
    Label3 = make_colour_label(this, QStringLiteral("FontSize"), 8, 248, 89, 25, 0xFFFF80);
    Label3->setFont(make_font(kPGothic, 11.25, true));
    fontsize_txt = new TextBox(this, QStringLiteral("フォントサイズ"));
    place(fontsize_txt, 104, 248, 121, 25);
    for (TextBox* box : {Text3, fontsize_txt}) take_number_input(box);
    fontsize_hbar = make_bar(this, 8, 280, 217, 9, 48, 9);

    connect_colour_bar(blue_hbar, &colortune_form::blue_hbar_change, &colortune_form::blue_hbar_scroll,
                       &colortune_form::blue_hbar_keydown);
    connect_colour_bar(green_hbar, &colortune_form::green_hbar_change, &colortune_form::green_hbar_scroll,
                       &colortune_form::green_hbar_keydown);
    connect_colour_bar(red_hbar, &colortune_form::red_hbar_change, &colortune_form::red_hbar_scroll,
                       &colortune_form::red_hbar_keydown);
    connect(fontsize_hbar, &QAbstractSlider::valueChanged, this, &colortune_form::fontsize_hbar_change);
    connect(fontsize_hbar, &QAbstractSlider::sliderMoved, this, &colortune_form::fontsize_hbar_scroll);
    connect(fontsize_hbar, &ScrollBar::key_down, this, &colortune_form::fontsize_hbar_keydown);
    on_text_lost_focus(Text3, &colortune_form::text3_lostfocus);
    on_text_lost_focus(fontsize_txt, &colortune_form::fontsize_txt_lostfocus);
    connect(go_btn, &QPushButton::clicked, this, &colortune_form::go_btn_click);
    connect(cancel_btn, &QPushButton::clicked, this, &colortune_form::cancel_btn_click);

    // The access keys are the dialog's own: Alt+F moves the focus to the apply
    // button before it applies, as a click does, so that a colour still being
    // typed is checked and taken first. Escape and Alt+X close at once.
    go_btn->setShortcut(QKeySequence());
    cancel_btn->setShortcut(QKeySequence());
    connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F), this), &QShortcut::activated, this, [this] {
        go_btn->setFocus(Qt::ShortcutFocusReason);
        go_btn_click();
    });
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ALT | Qt::Key_X)})
        connect(new QShortcut(key, this), &QShortcut::activated, this, &colortune_form::cancel_btn_click);
    install_accessibility(*this);
}

void colortune_form::connect_colour_bar(ScrollBar* bar, void (colortune_form::*change)(),
                                        void (colortune_form::*moved)(),
                                        void (colortune_form::*keydown)(int, Qt::KeyboardModifiers)) {
    connect(bar, &QAbstractSlider::valueChanged, this, change);
    connect(bar, &QAbstractSlider::sliderMoved, this, moved);
    connect(bar, &ScrollBar::key_down, this, keydown);
}

void colortune_form::on_text_lost_focus(TextBox* box, void (colortune_form::*handler)()) {
    // The box itself leaves out focus changes that are no move within the
    // dialog (another window activated, this dialog closing, a context menu).
    connect(box, &TextBox::lost_focus, this, handler);
}

void colortune_form::form_load() {
    blue_hbar->setMinimum(1);
    // Each value write raises the bar's change event, so the text is rebuilt
    // after every bar.
    for (ScrollBar* bar : {blue_hbar, green_hbar, red_hbar}) {
        bar->setValue(255);
        bar->setMaximum(255);
    }
    set_current_colour(kMaxColour);
    fontsize_hbar->setMinimum(9);
    fontsize_hbar->setMaximum(48);
    fontsize_hbar->setValue(24);
    for (const QString& item : {QStringLiteral("主関数グラフ色"), QStringLiteral("導関数グラフ色"),
                                QStringLiteral("グラフ背景色"), QStringLiteral("数式窓の文字の大きさ。")})
        List1->add_item(item);
    List1->setCurrentRow(-1);
}

int colortune_form::selected_target() const {
    const QListWidgetItem* item = List1->currentItem();
    return item && item->isSelected() ? List1->row(item) : -1;
}

void colortune_form::set_current_colour(Colour c) {
    current_colour_ = c;
    set_back_colour(Label1, c);
}

void colortune_form::commonevent() {
    Text3->write(bars_colour_text(bar_value(blue_hbar), bar_value(green_hbar), bar_value(red_hbar)));
    set_current_colour(colour_of_text(Text3->text()));
}

void colortune_form::common_fontevent() {
    const TypedFontSize typed = check_font_size_text(fontsize_txt->text());
    if (typed.refused) program().warn(kFontWarning);
    if (!typed.replacement.isNull()) fontsize_txt->write(typed.replacement);
}

void colortune_form::text3_lostfocus() {
    // Only what the user typed is confirmed; the bars' texts are heard on the bars.
    const bool typed_by_user = Text3->isModified();
    Text3->setModified(false);
    const TypedColour typed = check_colour_text(Text3->text());
    if (typed.text != Text3->text()) Text3->write(typed.text);
    if (typed.colour) {
        set_current_colour(*typed.colour);
        if (typed_by_user)
            announce(this, QStringLiteral("見本の色を ") + colour_text(*typed.colour) +
                               QStringLiteral(" にしました"));
    } else {
        program().warn(kColourWarning);
    }
}

void colortune_form::blue_hbar_change() {
    commonevent();
}
void colortune_form::green_hbar_change() {
    commonevent();
}
void colortune_form::red_hbar_change() {
    commonevent();
}
void colortune_form::blue_hbar_scroll() {
    commonevent();
}
void colortune_form::green_hbar_scroll() {
    commonevent();
}
void colortune_form::red_hbar_scroll() {
    commonevent();
}

bool colortune_form::key_step(ScrollBar* bar, int key_code, Qt::KeyboardModifiers shift, double step) {
    if (shift != Qt::NoModifier || (key_code != kKeyRight && key_code != kKeyLeft)) return false;
    const std::optional<int> value =
        key_step_value(bar->value(), bar->minimum(), bar->maximum(), key_code == kKeyRight ? step : -step);
    if (value) bar->setValue(*value);
    return value.has_value();
}

// A colour bar's step always rounds back to the bar's value: these only
// rebuild the colour text.
void colortune_form::blue_hbar_keydown(int key_code, Qt::KeyboardModifiers shift) {
    key_step(blue_hbar, key_code, shift, kColourKeyStep);
    commonevent();
}
void colortune_form::green_hbar_keydown(int key_code, Qt::KeyboardModifiers shift) {
    key_step(green_hbar, key_code, shift, kColourKeyStep);
    commonevent();
}
void colortune_form::red_hbar_keydown(int key_code, Qt::KeyboardModifiers shift) {
    key_step(red_hbar, key_code, shift, kColourKeyStep);
    commonevent();
}

void colortune_form::fontsize_hbar_scroll() {
    fontsize_txt->write(QString::number(bar_value(fontsize_hbar)));
    fontsize_txt_lostfocus();
}

void colortune_form::fontsize_hbar_change() {
    fontsize_hbar_scroll();
}

void colortune_form::fontsize_hbar_keydown(int key_code, Qt::KeyboardModifiers shift) {
    if (key_step(fontsize_hbar, key_code, shift, kFontKeyStep))
        fontsize_txt->write(QString::number(fontsize_hbar->value()));
    common_fontevent();
}

void colortune_form::fontsize_txt_lostfocus() {
    common_fontevent();
}

void colortune_form::go_btn_click() {
    const int target = selected_target();
    fontsize_txt_lostfocus();
    // The checked text's own value, unrounded: 8.6 stays 8.6 points.
    const QFont font = make_font(kGothic, parse_number(fontsize_txt->text()));
    switch (target) {
    case 0: host_.set_main_curve_colour(current_colour_); break;
    case 1: host_.set_deriv_curve_colour(current_colour_); break;
    case 2: host_.set_surface_back_colour(current_colour_); break;
    case 3: host_.set_formula_font(font); break;
    default: break;
    }
    host_.after_apply();
    // Said last, after any new picture the host announced.
    announce(this, apply_result(target));
}

QString colortune_form::apply_result(int target) const {
    if (target < 0) return QStringLiteral("適用先を選んでください");
    QString name = List1->item(target)->text();
    if (name.endsWith(QStringLiteral("。"))) name.chop(1);
    if (target == 3)
        return name + QStringLiteral("を ") + format_qnumber(parse_number(fontsize_txt->text())) +
               QStringLiteral(" ポイントにしました");
    return name + QStringLiteral("を ") + colour_text(current_colour_) + QStringLiteral(" にしました");
}

void colortune_form::cancel_btn_click() {
    // Unloads through the handle, as the close box does; a copy, because the
    // handle clears the one it set while it runs.
    if (const std::function<void()> unload = on_close)
        unload();
    else
        close();
}

}  // namespace tavolan
