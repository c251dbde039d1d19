#include "quintplot/windows/accessibility.h"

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
}

}  // namespace tavolan::quint
