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
}

}  // namespace tavolan
