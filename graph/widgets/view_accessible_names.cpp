/*
 * Sets fixed accessible names on five controls of the view and gives the zoom bar a spoken value
 * computed from its position.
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
    // Bar value 3 is spoken as 8, and -2 as 0.25.
    speak_value_as(zoom_bar, [](int v) { return std::ldexp(1.0, v); });
    zoom_readout->setAccessibleName(QStringLiteral("拡大率の表示"));
    centre_x->setAccessibleName(QStringLiteral("中心X"));
    centre_y->setAccessibleName(QStringLiteral("中心Y"));
}

}  // namespace tavolan
