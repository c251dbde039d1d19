#pragma once
// Layout rescaling: a click on a main window's background stretches its
// controls by the ratio of the window's outer size now to its size at the last
// rescale (or at load).
//
// Each control's place and size are kept unrounded (doubles) and only what goes
// to the toolkit is rounded to whole pixels, at least 1: a shrink followed by a
// restore returns every control exactly, rounding never accumulates over many
// rescales, and no control vanishes at size zero.

#include "toolkit/widgets/program.h"

#include <QRect>
#include <QWidget>

#include <vector>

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

class LayoutRescale {
public:
    // The program's list of controls, in the order they are scaled.
    void add(QWidget* control);
    // Remembers the window's size (at load and after every rescale).
    void remember(const Window& window) { last_client_ = window.size(); }
    // Scales every control by the ratios of the window's outer size now to its
    // outer size when last remembered.
    void rescale(const Window& window);

    double last_width() const { return last_client_.width(); }
    double last_height() const { return last_client_.height(); }

private:
    struct Entry {
        QWidget* control;
        ScaledRect rect;
    };
    std::vector<Entry> entries_;
    QSize last_client_;
};

}  // namespace tavolan
