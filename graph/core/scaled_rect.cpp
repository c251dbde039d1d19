/*
 * Gives whole pixels while the stored doubles stay as they are.
 */
#include "graph/core/scaled_rect.h"

#include <algorithm>
#include <cmath>

namespace tavolan {

QRect ScaledRect::to_pixels() const {
    // The clamp keeps the result within int; NaN and infinities become 1.
    auto px = [](double v) { return int(std::lround(std::isfinite(v) ? std::clamp(v, -1e6, 1e6) : 1.0)); };
    return QRect(px(left), px(top), std::max(1, px(width)), std::max(1, px(height)));
}

}  // namespace tavolan
