#pragma once
// Layout rescaling: a click on a main window's background stretches its
// controls by the ratio of the window's outer size now to its size at the last
// rescale (or at load).
// Each control's place and size are kept unrounded (graph/core/scaled_rect.h).

#include "graph/core/scaled_rect.h"
#include "toolkit/widgets/window.h"

#include <QRect>
#include <QWidget>

#include <vector>

namespace tavolan {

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
