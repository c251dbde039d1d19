#include "tuner/widgets/accessibility.h"

#include "toolkit/widgets/screen_reader.h"
#include "tuner/widgets/colortune_form.h"

#include <QCoreApplication>

namespace tavolan {

void install_accessibility(colortune_form& form) {
    // Both programs open the tuner: its name says whose it is.
    const QString program = QCoreApplication::applicationName();
    set_window_accessibility(
        &form, (program.isEmpty() ? QString() : program + QLatin1Char(' ')) + QStringLiteral("色調整"),
        QAccessible::Dialog);
    form.Label2->setAccessibleName(QStringLiteral("色調整"));
    form.List1->setAccessibleName(QStringLiteral("適用先"));
    form.Text3->setAccessibleName(QStringLiteral("１６進色彩値"));
    form.cancel_btn->setAccessibleName(QStringLiteral("終了"));
    form.go_btn->setAccessibleName(QStringLiteral("確定"));
    form.Label1->setAccessibleName(QStringLiteral("色見本"));
    form.labelb->setAccessibleName(QStringLiteral("青"));
    form.blue_hbar->setAccessibleName(QStringLiteral("青の強さ"));
    form.labelG->setAccessibleName(QStringLiteral("緑"));
    form.green_hbar->setAccessibleName(QStringLiteral("緑の強さ"));
    form.labelr->setAccessibleName(QStringLiteral("赤"));
    form.red_hbar->setAccessibleName(QStringLiteral("赤の強さ"));
    form.Line1->setAccessibleName(QStringLiteral("区切り線"));
    form.Label3->setAccessibleName(QStringLiteral("文字の大きさ"));
    form.fontsize_txt->setAccessibleName(QStringLiteral("文字の大きさ（ポイント）"));
    form.fontsize_hbar->setAccessibleName(QStringLiteral("文字の大きさの調整"));
    // The captions are no buddies: a screen reader would name the bars and
    // the box by them ("青") instead of their own names. They hold no access key.
    // The English captions say in Japanese what they are, the buttons their keys.
    form.Label2->setToolTip(QStringLiteral("色調整: 色を混ぜて、選んだ適用先に当てる"));
    form.labelb->setToolTip(QStringLiteral("青の強さ (右のバー、1 から 255)"));
    form.labelG->setToolTip(QStringLiteral("緑の強さ (右のバー、0 から 255)"));
    form.labelr->setToolTip(QStringLiteral("赤の強さ (右のバー、0 から 255)"));
    form.Label3->setToolTip(QStringLiteral("数式の文字の大きさ: 9 から 48 ポイント"));
    form.go_btn->setToolTip(QStringLiteral("確定: 選んだ適用先に色か文字の大きさを当てる (Alt+F)"));
    form.cancel_btn->setToolTip(QStringLiteral("終了: 色調整を閉じる (Alt+X, Esc)"));
}

}  // namespace tavolan
