/*
 * Turns wheel movement and zoom shortcuts into moves of the zoom bar that hold one surface point
 * in place. Wheel deltas pass through the notch counter, while the shortcuts use the centre as
 * their anchor; both end in zoom_to. There the new home is computed from the drawn picture and
 * stored before the bar moves, and the redraw comes last.
 */
#include "graph/widgets/zoom_at_pointer.h"

#include "graph/widgets/graph_extras.h"
#include "graph/widgets/graph_view.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace tavolan {

ZoomHome zoom_home_at(const PlotMapping& drawn, double new_zoom, QPointF anchor, double w, double h) {
    // px = origin + x * (zoom * w / 2) + 0.5 with x fixed and px = anchor gives
    // the new origin; the zoom bar's rule origin = home * zoom + (1 - zoom) * w / 2
    // gives the home that leads there.
    const double ratio = new_zoom / drawn.zoom;
    // With w = 400, drawn zoom 1, origin 200, anchor 300.5 and new zoom 2, ox is 300 - 100 * 2 =
    // 100 and the home is (100 + 200) / 2 = 150.
    const double ox = std::round(anchor.x() - 0.5 - (anchor.x() - 0.5 - drawn.origin_x) * ratio);
    const double oy = std::round(anchor.y() - 0.5 - (anchor.y() - 0.5 - drawn.origin_y) * ratio);
    return {(ox - (1 - new_zoom) * w / 2) / new_zoom, (oy - (1 - new_zoom) * h / 2) / new_zoom};
}

int NotchCounter::add(int delta) {
    if ((delta > 0 && rest_ < 0) || (delta < 0 && rest_ > 0)) rest_ = 0;
    rest_ += delta;
    // Division truncates toward zero, so the remainder keeps its sign: three deltas of 50 give one
    // notch and leave 30, which a following -120 discards before giving -1.
    const int notches = rest_ / kWheelNotch;
    rest_ -= notches * kWheelNotch;
    return notches;
}

ZoomAtPointer::ZoomAtPointer(GraphView& graph) : QObject(&graph), graph_(graph) {
    graph.Picture1->installEventFilter(this);
    QWidget* form = graph.Picture1->parentWidget();
    // Without a parent widget to hold the shortcuts, only the wheel zooms.
    if (!form) return;
    auto shortcut = [&](const QKeySequence& keys, void (ZoomAtPointer::*slot)()) {
        connect(new QShortcut(keys, form), &QShortcut::activated, this, slot);
    };
    shortcut(QKeySequence::ZoomIn, &ZoomAtPointer::zoom_in);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), &ZoomAtPointer::zoom_in);  // plus without Shift
    shortcut(QKeySequence::ZoomOut, &ZoomAtPointer::zoom_out);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_0), &ZoomAtPointer::zoom_one);
}

QPointF ZoomAtPointer::centre() const {
    return {graph_.W() / 2 + 0.5, graph_.H() / 2 + 0.5};
}

void ZoomAtPointer::zoom_one() {
    zoom_to(0, centre());
}

void ZoomAtPointer::step(int notches, QPointF anchor) {
    const ScrollBar* bar = graph_.zoom_vsb;
    const int target = std::clamp(bar->value() + notches, bar->minimum(), bar->maximum());
    if (target == bar->value()) notches_.reset();  // at a limit: nothing is kept for later
    zoom_to(target, anchor);
}

void ZoomAtPointer::zoom_to(int target, QPointF anchor) {
    ScrollBar* bar = graph_.zoom_vsb;
    target = std::clamp(target, bar->minimum(), bar->maximum());
    GraphExtras* extras = graph_.extras();
    const double w = graph_.W(), h = graph_.H();
    const PlotMapping drawn = extras ? extras->drawn_mapping() : PlotMapping::of(graph_.view, w, h);
    const double zoom = std::ldexp(1.0, target);
    // The bar alone is not enough to stop here: a picture drawn at another zoom or size still has
    // to be redrawn.
    if (target == bar->value() && drawn.zoom == zoom && drawn.w == w && drawn.h == h) return;

    const ZoomHome home = zoom_home_at(drawn, zoom, anchor, w, h);
    // Home goes first because the bar's handler reads it. setValue signals only a changed value,
    // hence the direct handler call when the bar already stands at target.
    graph_.view.home_x = home.home_x;
    graph_.view.home_y = home.home_y;
    // The bar's own handler sets zoom and origin from home and writes the readout.
    if (bar->value() != target)
        bar->setValue(target);
    else
        graph_.zoom_vsb_change();
    graph_.init_persepective();
    graph_.host().calc_bystep();
}

bool ZoomAtPointer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == graph_.Picture1 && event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const int notches = notches_.add(wheel->angleDelta().y());
        if (notches) {
            const QPointF p = wheel->position();
            // The middle of the pixel is the anchor, so 300.7 becomes 300.5 and zoom_home_at works
            // from whole pixel 300.
            step(notches, QPointF(std::floor(p.x()) + 0.5, std::floor(p.y()) + 0.5));
        }
        // Consumed even when no full notch has built up, so partial deltas go no further.
        event->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tavolan
