#pragma once
// Zoom at the pointer: the mouse wheel over the surface (with or without Ctrl)
// moves the zoom bar one step per notch and redraws at once, keeping the
// function point under the pointer where it is; Ctrl+Plus and Ctrl+Minus do
// the same about the surface centre, Ctrl+0 goes back to zoom 1. Built from
// the view's own operations (bar value, centre, sampling and plot passes), so
// bar, readouts, samples and tooltip agree with the picture. At the bar's
// limits it stops without a word.

#include "graph/core/plot_mapping.h"

#include <QObject>
#include <QPointF>

namespace tavolan {

class GraphView;

inline constexpr int kWheelNotch = 120;  // QWheelEvent's angle delta of one notch

// The home that, at new_zoom, puts the function point shown at anchor (a
// position in surface pixels) of the drawn picture back under anchor. The
// origin is held to a whole pixel, as a click's pan holds it.
struct ZoomHome {
    double home_x, home_y;
};
ZoomHome zoom_home_at(const PlotMapping& drawn, double new_zoom, QPointF anchor, double w, double h);

// Wheel deltas in eighths of a degree to whole notches: a touchpad's fine
// deltas add up, a change of direction starts afresh.
class NotchCounter {
public:
    int add(int delta);
    void reset() { rest_ = 0; }

private:
    int rest_ = 0;
};

class ZoomAtPointer : public QObject {
    Q_OBJECT
public:
    explicit ZoomAtPointer(GraphView& graph);

    // Moves the bar to bar (held to its range) and redraws so that the point
    // shown at anchor stays there. Nothing happens when bar and picture
    // already are at that zoom.
    void zoom_to(int bar, QPointF anchor);
    // The point the frame's centre cross marks.
    QPointF centre() const;
    void zoom_in() { step(1, centre()); }
    void zoom_out() { step(-1, centre()); }
    void zoom_one();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void step(int notches, QPointF anchor);

    GraphView& graph_;
    NotchCounter notches_;
};

}  // namespace tavolan
