#pragma once
// A control's place and size kept unrounded across layout rescales: only what
// goes to the toolkit is rounded to whole pixels, at least 1, so that a shrink
// followed by a restore returns every control exactly, rounding never
// accumulates over many rescales, and no control vanishes at size zero.

#include <QRect>

namespace tavolan {

struct ScaledRect {
    double left, top, width, height;
    // The order in which a control is scaled: top, height, left, width.
    void scale(double height_ratio, double width_ratio) {
        top *= height_ratio;
        height *= height_ratio;
        left *= width_ratio;
        width *= width_ratio;
    }
    QRect to_pixels() const;
};

}  // namespace tavolan
