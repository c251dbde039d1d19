#include "nestplot/windows/con_frm.h"

#include "nestplot/windows/accessibility.h"
#include "nestplot/windows/nestplot_app.h"
#include "toolkit/core/number_text.h"
#include "toolkit/widgets/fonts.h"
#include "toolkit/widgets/full_width.h"
#include "toolkit/widgets/screen_reader.h"

#include <cmath>

namespace tavolan::nest {

namespace {

// Places of the slots: (list left, list top) of slots 1..8; the constant box
// stands 56 pixels right of its list.
// clang-format off
constexpr int kSlotPlace[9][2] = {{0, 0},     {160, 8},   {72, 8},    {424, 8},  {336, 8},
                                  {160, 248}, {72, 248},  {424, 248}, {336, 248}};
// clang-format on

struct Paren {
    const char* text;
    int left, top, width;
};
// clang-format off
constexpr Paren kParens[] = {
    {"(", 56, 72, 17},   {"(", 144, 72, 17},  {")", 232, 72, 17},  {")", 248, 72, 17},
    {"(", 320, 72, 17},  {"(", 408, 72, 17},  {")", 496, 72, 17},  {")", 512, 72, 17},
    {"(", 56, 304, 17},  {"(", 144, 304, 17}, {")", 224, 304, 17}, {")", 240, 304, 17},
    {"(", 320, 304, 17}, {"(", 408, 304, 9},  {")", 488, 304, 17}, {")", 504, 304, 17},
};
// clang-format on

}  // namespace

con_frm::con_frm(NestplotApp& app) : Window(app), app_(app) {
    setWindowTitle(QStringLiteral("Nestplot Control Panel."));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    set_client_size(581, 443);

    const QFont op_font = make_font(kPGothic, 21.75);
    const QFont paren_font = make_font(kPGothic, 26.25);
    const QFont slot_font = make_font(kPGothic, 8);

    for (const Paren& p : kParens) {
        QLabel* l = make_label(this, QString::fromLatin1(p.text), p.left, p.top, p.width, 41);
        l->setFont(paren_font);
        Label1.push_back(l);
    }
    for (int k = 1; k <= 8; ++k) {
        f8lst[k] = new ListBox(this);
        place(f8lst[k], kSlotPlace[k][0], kSlotPlace[k][1], 57, 196);
        // The narrow lists hold their longest kind ("cotanh x") whole: a
        // smaller Gothic and a slim scroll bar, never a horizontal one.
        f8lst[k]->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        f8lst[k]->setFont(slot_font);
        f8lst[k]->set_slim_scroll_bar();
        n8txt[k] = new TextBox(this);
        place(n8txt[k], kSlotPlace[k][0] + 56, kSlotPlace[k][1], 33, 33);
        connect(f8lst[k], &QListWidget::currentRowChanged, this, [this, k] { sync_slot(k); });
        connect(f8lst[k], &ListBox::list_clicked, this, [this, k] { f8lst_click(k); });
        connect(n8txt[k], &QLineEdit::textChanged, this, [this, k] { n8txt_change(k); });
        connect(n8txt[k], &TextBox::clicked, this, [this, k] { n8txt_click(k); });
        // Return runs the box's check and then Go, as a press of the Go button would.
        connect(n8txt[k], &QLineEdit::returnPressed, this, [this, k] {
            n8txt_click(k);
            go_btn_click(1);
        });
        take_number_input(n8txt[k]);
    }
    const int op_place[5][4] = {{0}, {264, 56, 49, 120}, {264, 272, 49, 120}, {0}, {64, 208, 457, 33}};
    for (int i : {1, 2, 4}) {
        unilst[i] = new ListBox(this);
        place(unilst[i], op_place[i][0], op_place[i][1], op_place[i][2], op_place[i][3]);
        unilst[i]->setFont(op_font);
        // Rows one em of the operator font high: the four operators fill the
        // tall lists without a scroll bar.
        unilst[i]->set_row_height(QFontInfo(op_font).pixelSize());
        connect(unilst[i], &QListWidget::currentRowChanged, this, [this, i] { sync_operator(i); });
        connect(unilst[i], &ListBox::list_clicked, this, [this, i] { unilst_click(i); });
    }

    title_lbl = make_wrap_label(this, QStringLiteral("Control Form 1.01"), 264, 8, 49, 41, true);
    set_back_colour(title_lbl, 0xFFFF80);

    go_btn[0] = new Button(this, QStringLiteral("Go"));
    place(go_btn[0], 0, 40, 49, 361);
    go_btn[1] = new Button(this, QStringLiteral("Go(&G)"));
    place(go_btn[1], 528, 40, 49, 361);
    const int exit_place[4][2] = {{0, 0}, {528, 408}, {0, 408}, {528, 0}};
    for (int i = 0; i < 4; ++i) {
        exit_btn[i] = new Button(this, i == 3 ? QStringLiteral("Exit(&X)") : QStringLiteral("Exit"));
        place(exit_btn[i], exit_place[i][0], exit_place[i][1], 49, 33);
        connect(exit_btn[i], &QPushButton::clicked, this, [this, i] { exit_btn_click(i); });
    }
    for (int i = 0; i < 2; ++i)
        connect(go_btn[i], &QPushButton::clicked, this, [this, i] { go_btn_click(i); });

    // Focus walks the formula as it reads: each pair outer then inner, the
    // operators between them, then Go.
    QWidget* order[] = {f8lst[2],  n8txt[2], f8lst[1],  n8txt[1], unilst[1], f8lst[4],  n8txt[4],
                        f8lst[3],  n8txt[3], unilst[4], f8lst[6], n8txt[6],  f8lst[5],  n8txt[5],
                        unilst[2], f8lst[8], n8txt[8],  f8lst[7], n8txt[7],  go_btn[1], exit_btn[3]};
    for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
    install_accessibility(*this);
    app_.install_equation_key(this);
}

void con_frm::form_load() {
    equ_frm& equ = app_.equ.get();
    equ.show();
    // No one sees the texts while the lists fill: the checks run at every
    // write, the equation text is built once, at the end of the load.
    filling_ = true;
    initialize();
    filling_ = false;
    app_.equ.get().recieve_btn_click();
}

void con_frm::initialize() {
    for (int k = 1; k <= 8; ++k) {
        for (int i = 0; i < kFunctionKindCount; ++i)
            f8lst[k]->add_item(QString::fromUtf8(kFunctionKindTexts[i]));
        f8lst[k]->write_index(0);
        n8txt[k]->write(QStringLiteral("1"));
    }
    f8lst[1]->set_back_colour(0xFFFF80);
    f8lst[2]->write_index(1);
    n8txt[3]->write(QStringLiteral("0"));
    n8txt[4]->write(QStringLiteral("0"));
    for (int k = 5; k <= 8; ++k) n8txt[k]->write(format_qnumber(0.5));
    for (int i : {1, 2, 4}) {
        for (const char* op : kOperatorTexts) unilst[i]->add_item(QString::fromLatin1(op));
        unilst[i]->write_index(i == 4 ? 3 : 0);
    }
}

void con_frm::sync_slot(int index) {
    model.slot[index].kind = f8lst[index]->currentRow();
    const QByteArray text = n8txt[index]->text().toUtf8();
    model.slot[index].constant_text.assign(text.constData(), size_t(text.size()));
}

void con_frm::sync_operator(int index) {
    const int op = unilst[index]->currentRow();
    if (index == 1)
        model.op1 = op;
    else if (index == 2)
        model.op2 = op;
    else
        model.op4 = op;
}

void con_frm::n8txtvaluechk(int index) {
    sync_slot(index);
    const int kind = f8lst[index]->currentRow();
    const double n = parse_number(n8txt[index]->text());
    if (kind == kLog && n == 1) {
        app_.warn(QStringLiteral("対数の底に１は使えません。"));
        n8txt[index]->write(QStringLiteral("10"));
        say_rewritten(n8txt[index]);
    }
    if (kind == kPower && n != std::floor(n)) {
        app_.warn(QStringLiteral("この関数の定数は整数以外は使えません。"));
        n8txt[index]->write(QStringLiteral("1"));
        say_rewritten(n8txt[index]);
    }
}

void con_frm::rebuild_equation() {
    if (filling_) return;
    app_.equ.get().recieve_btn_click();
}

void con_frm::f8lst_click(int index) {
    n8txtvaluechk(index);
    rebuild_equation();
}

void con_frm::n8txt_click(int index) {
    n8txtvaluechk(index);
    rebuild_equation();
}

void con_frm::n8txt_change(int index) {
    sync_slot(index);
    n8txtvaluechk(index);
    rebuild_equation();
}

void con_frm::unilst_click(int index) {
    sync_operator(index);
    rebuild_equation();
}

void con_frm::go_btn_click(int) {
    app_.main_window().go_btn_click();
    // The panel may have been unloaded meanwhile (never by Go itself, but a
    // handler must not touch a window that is gone).
    if (app_.con.peek() == this) hide();
    // The keys go back to the main window rather than to the equation window,
    // which has no key of its own; a window not loaded or not shown is left so.
    if (Form1* main = app_.form1.peek(); main && main->isVisible()) main->activateWindow();
}

void con_frm::exit_btn_click(int) {
    app_.exit_btn_click();
}

}  // namespace tavolan::nest
