/*
 * Keeps widgets in proportion to their window: each rescale works on geometry recorded as doubles,
 * not on the rounded on-screen rectangles, so rounding errors do not pile up.
 */
#include "layout_rescale.h"

#include <algorithm>
#include <cmath>

namespace tavolan {

QRect ScaledRect::to_pixels() const {
    // Non-finite values become 1 because lround gives no usable result for them.
    auto px = [](double v) { return int(std::lround(std::isfinite(v) ? std::clamp(v, -1e6, 1e6) : 1.0)); };
    return QRect(px(left), px(top), std::max(1, px(width)), std::max(1, px(height)));
}

void LayoutRescale::add(QWidget* control) {
    const QRect g = control->geometry();
    entries_.push_back({control, {double(g.left()), double(g.top()), double(g.width()), double(g.height())}});
}

void LayoutRescale::rescale(QSize outer) {
    const double height_ratio = outer.height() / last_height;
    const double width_ratio = outer.width() / last_width;
    remember(outer);
    for (Entry& e : entries_) {
        e.rect.scale(height_ratio, width_ratio);
        e.control->setGeometry(e.rect.to_pixels());
    }
}

}  // namespace tavolan
