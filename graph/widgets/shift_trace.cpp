/*
 * Keeps the overlay's markers on the sample under the pointer while Shift is held. Mouse moves
 * over the surface carry the Shift state themselves, while Shift pressed or released with the
 * mouse still is caught by a filter on the whole application. Both routes end in follow(), which
 * also gives the marker back to the keyboard trace when Shift no longer needs it.
 */
#include "graph/widgets/shift_trace.h"

#include "graph/widgets/graph_extras.h"
#include "graph/widgets/graph_overlay.h"
#include "graph/widgets/graph_view.h"
#include "graph/widgets/keyboard_trace.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace tavolan {

int nearest_sample(const SampleStore& s, double x) {
    const int n = s.sample_count;
    if (n < 1) return 0;
    // NaN compares unequal to itself and would break the binary search, so it gets the first
    // sample.
    if (!(x == x)) return 1;
    const auto first = s.sample_x.begin() + 1, last = s.sample_x.begin() + 1 + n;
    const auto at = std::lower_bound(first, last, x);
    if (at == first) return 1;
    if (at == last) return n;
    const int i = int(at - s.sample_x.begin());
    // Here x lies above sample i - 1 and at or below sample i. With these at 2 and 3, x = 2.5 is
    // equally near both and gives i - 1, while 2.6 gives i.
    return x - s.sample_x[i - 1] <= s.sample_x[i] - x ? i - 1 : i;
}

QString sample_text(const SampleStore& s, int i, const PlotMapping& m) {
    return QStringLiteral("x = ") + x_number(s.sample_x[i], m) + QStringLiteral(", y = ") +
           value_number(s.sample_y[i], m) + QStringLiteral(", dy/dx = ") + slope_number(s.sample_dy[i], m);
}

ShiftTrace::ShiftTrace(GraphView& graph) : QObject(&graph), graph_(graph) {
    graph.Picture1->installEventFilter(this);
    // Shift pressed or let go without a move of the mouse reaches whichever
    // control has the keyboard.
    qApp->installEventFilter(this);
}

int ShiftTrace::follow(QPointF pos, bool on_curve) {
    GraphOverlay* overlay = graph_.overlay();
    GraphExtras* extras = graph_.extras();
    if (!overlay || !extras) return 0;
    int i = 0;
    if (on_curve) {
        const PlotMapping m = extras->drawn_mapping();
        // The whole pixel decides, read at its centre: a pointer at 12.7 becomes 12, and x is
        // taken at 12.5. The clamp keeps a huge position within bounds, and one that is not finite
        // counts as pixel 0.
        const double px = std::isfinite(pos.x()) ? std::floor(std::clamp(pos.x(), -1e9, 1e9)) : 0;
        i = nearest_sample(graph_.samples, m.x_at(px + 0.5));
    }
    // Sample numbers start at 1, so 0 means both Shift not held and nothing plotted.
    if (i) {
        overlay->show_marker(TraceCurve::main, i);
        overlay->show_marker(TraceCurve::derivative, i);
    } else if (KeyboardTrace* keys = graph_.trace(); keys && keys->owns_marker()) {
        keys->place_marker();  // the keyboard trace's point comes back
    } else {
        overlay->hide_markers();
    }
    return i;
}

bool ShiftTrace::eventFilter(QObject* watched, QEvent* event) {
    Surface* surface = graph_.Picture1;
    if (watched == surface) {
        if (event->type() == QEvent::MouseMove) {
            const auto* move = static_cast<QMouseEvent*>(event);
            follow(move->position(), move->modifiers() & Qt::ShiftModifier);
        } else if (event->type() == QEvent::Leave || event->type() == QEvent::Hide) {
            // With the pointer gone no position is needed: the markers go, or return to the
            // keyboard trace's point.
            follow({}, false);
        }
        // The event is only watched, so the surface still handles it.
        return false;
    }
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Shift && surface->isVisible() &&
        surface->underMouse()) {
        // Shift with the arrows moves the keyboard trace by tenths: its point
        // keeps the marker.
        if (KeyboardTrace* keys = graph_.trace(); keys && keys->owns_marker()) return false;
        // A key event has no pointer position, so the cursor is asked for it.
        const QPoint pos = surface->mapFromGlobal(QCursor::pos());
        const bool held = event->type() == QEvent::KeyPress;
        follow(pos, held);
        if (GraphExtras* extras = graph_.extras(); extras && QToolTip::isVisible())
            show_surface_tip(surface, QCursor::pos(), extras->tooltip_text(pos, held));
    }
    return false;
}

}  // namespace tavolan
