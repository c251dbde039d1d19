/*
 * Gives three of nestplot's windows the Japanese names a screen reader speaks, and two of them
 * tooltips as well. Each overload takes one window by reference, names the window itself first and
 * then its children. It follows the child pointers without a check, so it must run after the
 * window has built its widgets. No state is kept here: the texts are stored in the widgets.
 */
#include "nestplot/windows/accessibility.h"

#include "graph/widgets/graph_view.h"
#include "graph/widgets/view_accessible_names.h"
#include "nestplot/windows/con_frm.h"
#include "nestplot/windows/equ_frm.h"
#include "nestplot/windows/form1.h"
#include "nestplot/windows/nestplot_app.h"
#include "toolkit/widgets/screen_reader.h"

#include <cmath>

namespace tavolan::nest {

void install_accessibility(Form1& form) {
    set_window_accessibility(&form, QStringLiteral("nestplot 合成関数のグラフ"), QAccessible::Window);
    form.go_btn->setAccessibleName(QStringLiteral("実行"));
    form.exit_btn->setAccessibleName(QStringLiteral("終了"));
    form.color_btn->setAccessibleName(QStringLiteral("色調整"));
    form.callequfixbtn->setAccessibleName(QStringLiteral("数式操作盤を呼ぶ"));
    form.linechk->setAccessibleName(QStringLiteral("点を線で結ぶ"));
    form.stepshsb->setAccessibleName(QStringLiteral("標本数"));
    // The bar holds an exponent, so the spoken value is the sample count itself: position 3 is
    // read as 1000.
    speak_value_as(form.stepshsb, [](int v) { return std::pow(10.0, v); });
    form.stepstxt->setAccessibleName(QStringLiteral("標本数の表示"));
    // The captions are English by design; each says in Japanese what it does,
    // and its key, when the pointer rests on it.
    explain_view_captions(form.graph->zoom_lbl, form.graph->centralx_lbl, form.graph->centraly_lbl);
    // The key in brackets is only text; setting a tooltip binds no shortcut, so the two must be
    // kept in step by hand.
    form.go_btn->setToolTip(QStringLiteral("実行: 操作盤の関数のグラフを描く (Alt+G)"));
    form.exit_btn->setToolTip(QStringLiteral("終了: nestplot を終える (Alt+X)"));
    form.color_btn->setToolTip(QStringLiteral("色調整: 曲線と背景の色、数式の文字の大きさを変える (Alt+C)"));
    form.callequfixbtn->setToolTip(QStringLiteral("数式操作盤を呼ぶ: 関数を組み立てる窓を出す (Alt+Q)"));
    form.linechk->setToolTip(QStringLiteral("点を線で結ぶ: 隣り合う点を線でつなぐ (Alt+L)"));
    form.title_lbl->setToolTip(QStringLiteral("nestplot: 合成関数とその導関数のグラフ (F1: キーの一覧)"));
}

void install_accessibility(con_frm& form) {
    set_window_accessibility(&form, QStringLiteral("nestplot 数式操作盤"), QAccessible::Window);
    // Counted from 1, so a function list and its constant box are spoken with the same number.
    for (int k = 1; k <= 8; ++k) {
        form.f8lst[k]->setAccessibleName(QStringLiteral("関数 %1").arg(k));
        form.n8txt[k]->setAccessibleName(QStringLiteral("定数 %1").arg(k));
    }
    // y = (g1 op1 g2) op4 (g3 op2 g4)
    form.unilst[1]->setAccessibleName(QStringLiteral("演算子 g1 と g2"));
    // The indices follow op1, op2 and op4, so there is no 3.
    form.unilst[2]->setAccessibleName(QStringLiteral("演算子 g3 と g4"));
    form.unilst[4]->setAccessibleName(QStringLiteral("演算子 前半と後半"));
    // Any text other than "(" is named as a closing bracket, so the labels need their text before
    // this runs.
    for (QLabel* paren : form.Label1)
        paren->setAccessibleName(paren->text() == QLatin1String("(") ? QStringLiteral("開き括弧")
                                                                     : QStringLiteral("閉じ括弧"));
    for (Button* go : form.go_btn) go->setAccessibleName(QStringLiteral("実行"));
    for (Button* exit : form.exit_btn) exit->setAccessibleName(QStringLiteral("終了"));
    form.go_btn[0]->setToolTip(QStringLiteral("実行: グラフを描いて操作盤を隠す"));
    form.go_btn[1]->setToolTip(QStringLiteral("実行: グラフを描いて操作盤を隠す (Alt+G)"));
    for (Button* exit : form.exit_btn) exit->setToolTip(QStringLiteral("終了: nestplot を終える"));
    // Must follow the loop, which would otherwise overwrite this text with the one lacking the
    // key.
    form.exit_btn[3]->setToolTip(QStringLiteral("終了: nestplot を終える (Alt+X)"));
    form.title_lbl->setToolTip(QStringLiteral("数式操作盤: 8 つの関数と 3 つの演算子で関数を組み立てる"));
}

void install_accessibility(equ_frm& form) {
    set_window_accessibility(&form, QStringLiteral("nestplot 数式"), QAccessible::Window);
    form.equ_txt->setAccessibleName(QStringLiteral("数式"));
}

}  // namespace tavolan::nest
