#pragma once
// The colour tuner: mixes a colour on three bars or as six hexadecimal digits
// (BBGGRR), shows it in a preview, checks a font size, and applies one of the
// two to a target of the host program. Modeless; every opening starts afresh.

#include "toolkit/widgets/controls.h"
#include "toolkit/widgets/window.h"
#include "tuner/widgets/tuner_host.h"

#include <QFrame>

namespace tavolan {

class colortune_form : public Window {
    Q_OBJECT
public:
    colortune_form(Program& program, TunerHost& host);

    void form_load();

    // The preview's background: the colour that apply takes.
    Colour current_colour() const { return current_colour_; }
    // The selected target, -1 when none is selected (a row that only holds the
    // list's keyboard cursor is not selected).
    int selected_target() const;

    void commonevent();
    void common_fontevent();
    void text3_lostfocus();
    void blue_hbar_change();
    void green_hbar_change();
    void red_hbar_change();
    void blue_hbar_scroll();
    void green_hbar_scroll();
    void red_hbar_scroll();
    void blue_hbar_keydown(int key_code, Qt::KeyboardModifiers shift);
    void green_hbar_keydown(int key_code, Qt::KeyboardModifiers shift);
    void red_hbar_keydown(int key_code, Qt::KeyboardModifiers shift);
    void fontsize_hbar_scroll();
    void fontsize_hbar_change();
    void fontsize_hbar_keydown(int key_code, Qt::KeyboardModifiers shift);
    void fontsize_txt_lostfocus();
    void go_btn_click();
    void cancel_btn_click();

    QLabel* Label2;
    ListBox* List1;
    TextBox* Text3;
    Button* cancel_btn;
    Button* go_btn;
    QLabel* Label1;
    QLabel* labelb;
    ScrollBar* blue_hbar;
    QLabel* labelG;
    ScrollBar* green_hbar;
    QLabel* labelr;
    ScrollBar* red_hbar;
    QFrame* Line1;
    QLabel* Label3;
    TextBox* fontsize_txt;
    ScrollBar* fontsize_hbar;

private:
    void set_current_colour(Colour c);
    // What an apply did, as the dialog's notice says it.
    QString apply_result(int target) const;
    // The shared key step: sets the bar to the rounded candidate when the
    // candidate lies within the bar's range; returns whether it did.
    static bool key_step(ScrollBar* bar, int key_code, Qt::KeyboardModifiers shift, double step);
    void connect_colour_bar(ScrollBar* bar, void (colortune_form::*change)(), void (colortune_form::*moved)(),
                            void (colortune_form::*keydown)(int, Qt::KeyboardModifiers));
    void on_text_lost_focus(TextBox* box, void (colortune_form::*handler)());

    TunerHost& host_;
    Colour current_colour_ = kFrameGrey;
};

}  // namespace tavolan
