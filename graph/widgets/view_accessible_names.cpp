/*
 * Gives the graph view's controls Japanese names for screen readers and its captions Japanese
 * tooltips; the widgets are used unchecked, so none may be null.
 */
#include "graph/widgets/view_accessible_names.h"

#include "toolkit/widgets/screen_reader.h"

#include <QScrollBar>

#include <cmath>

namespace tavolan {

void name_view_controls(QWidget* surface, QScrollBar* zoom_bar, QWidget* zoom_readout, QWidget* centre_x,
                        QWidget* centre_y) {
    surface->setAccessibleName(QStringLiteral("描画面"));
    zoom_bar->setAccessibleName(QStringLiteral("拡大率"));
    // The bar holds an exponent, so its raw value would mislead a listener: 3 is spoken as 8 and
    // -1 as 0.5.
    speak_value_as(zoom_bar, [](int v) { return std::ldexp(1.0, v); });
    zoom_readout->setAccessibleName(QStringLiteral("拡大率の表示"));
    centre_x->setAccessibleName(QStringLiteral("中心X"));
    centre_y->setAccessibleName(QStringLiteral("中心Y"));
}

void explain_view_captions(QWidget* zoom_caption, QWidget* x_caption, QWidget* y_caption) {
    zoom_caption->setToolTip(QStringLiteral(
        "拡大率: 左は描いた絵の拡大率、右のバーで次の実行の拡大率を選ぶ (Ctrl+Plus, Ctrl+Minus, Ctrl+0)"));
    x_caption->setToolTip(QStringLiteral("中心 X: 絵の中心の x 座標 (絵をクリックするとそこが中心になる)"));
    y_caption->setToolTip(QStringLiteral("中心 Y: 絵の中心の y 座標 (絵をクリックするとそこが中心になる)"));
}

}  // namespace tavolan
