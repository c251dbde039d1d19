#include "quintplot/windows/accessibility.h"

#include "graph/widgets/graph_view.h"
#include "graph/widgets/view_accessible_names.h"
#include "quintplot/windows/form1.h"
#include "toolkit/widgets/screen_reader.h"

namespace tavolan::quint {

void install_accessibility(Form1& form) {
    set_window_accessibility(&form, QStringLiteral("quintplot 多項式のグラフ"), QAccessible::Window);
    for (int i = 5; i >= 1; --i) form.coef_txt[i]->setAccessibleName(QStringLiteral("係数 x^%1").arg(i));
    form.coef_txt[0]->setAccessibleName(QStringLiteral("係数 定数項"));
    // The captions are no buddies of their boxes: a screen reader would name
    // each box by its caption ("X", "CN ST") instead of the name it has. They
    // hold no access key, so nothing else changes.
    form.go_btn->setAccessibleName(QStringLiteral("実行"));
    form.exit_btn->setAccessibleName(QStringLiteral("終了"));
    form.color_btn->setAccessibleName(QStringLiteral("色調整"));
    form.Displayequation_txt->setAccessibleName(QStringLiteral("数式"));
    form.deff_txt->setAccessibleName(QStringLiteral("導関数の数式"));
    // The captions are English by design; each says in Japanese what it does,
    // and its key, when the pointer rests on it.
    explain_view_captions(form.graph->zoom_lbl, form.graph->centralx_lbl, form.graph->centraly_lbl);
    form.go_btn->setToolTip(QStringLiteral("実行: グラフを描く (Alt+G)"));
    form.exit_btn->setToolTip(QStringLiteral("終了: quintplot を終える (Alt+X)"));
    form.color_btn->setToolTip(QStringLiteral("色調整: 曲線と背景の色、数式の文字の大きさを変える (Alt+C)"));
    form.title_lbl->setToolTip(
        QStringLiteral("quintplot: 5 次までの多項式とその導関数のグラフ (F1: キーの一覧)"));
    form.coef_lbl[0]->setToolTip(QStringLiteral("定数項: 左の欄に -100 から 100 までの数を入れる"));
    form.coef_lbl[1]->setToolTip(QStringLiteral("x の係数: 左の欄に -100 から 100 までの数を入れる"));
    for (int i = 2; i <= 5; ++i)
        form.coef_lbl[i]->setToolTip(
            QStringLiteral("x^%1 の係数: 左の欄に -100 から 100 までの数を入れる").arg(i));
}

}  // namespace tavolan::quint
