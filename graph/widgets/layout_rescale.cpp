/*
 * Scales the unrounded rectangles kept for the controls, not their current geometry, so that
 * rounding to pixels does not build up over repeated rescales.
 */
#include "graph/widgets/layout_rescale.h"

#include <algorithm>

namespace tavolan {

void LayoutRescale::add(QWidget* control) {
    const QRect g = control->geometry();
    entries_.push_back({control, {double(g.left()), double(g.top()), double(g.width()), double(g.height())}});
}

void LayoutRescale::rescale(const Window& window) {
    const QSize now = window.outer_size();
    const QSize last = window.outer_size_of(last_client_);
    const double height_ratio = double(now.height()) / std::max(1, last.height());
    const double width_ratio = double(now.width()) / std::max(1, last.width());
    // Only after both ratios are taken: remembered earlier, the window would be compared with
    // itself.
    remember(window);
    for (Entry& e : entries_) {
        e.rect.scale(height_ratio, width_ratio);
        e.control->setGeometry(e.rect.to_pixels());
    }
}

}  // namespace tavolan
