/*
 * Draws a boxed crosshair on a point inside the picture, or a dashed vertical line at the column
 * of a point outside it. Both the repaint requests and the painted centre come from area(), so its
 * width must stay odd and cover the pen.
 */
#include "trace_marker.h"

#include <QPainter>
#include <cmath>

namespace tavolan {

namespace {
constexpr int kArm = 8;  // half the crosshair's length
}

TraceMarker::TraceMarker(QWidget* surface) : QWidget(surface) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QStringLiteral("トレース点"));
    setGeometry(surface->rect());
    hide();
}

QRect TraceMarker::area() const {
    if (!std::isfinite(point_.x())) return {};
    // The clamp comes first because converting a far value to int is undefined.
    const int cx = int(std::floor(std::clamp(point_.x(), -1e6, 1e6)));
    if (!on_picture_) return QRect(cx - 2, 0, 5, height());
    const int cy = int(std::floor(std::clamp(point_.y(), -1e6, 1e6)));
    // With cx = 100 this spans 90 to 110: the arms reach 92 and 108, and the rest leaves room for
    // the 3-pixel pen.
    return QRect(cx - kArm - 2, cy - kArm - 2, 2 * kArm + 5, 2 * kArm + 5);
}

void TraceMarker::set_point(QPointF point, bool on_picture) {
    if (point == point_ && on_picture == on_picture_) return;
    // Requested on both sides of the change, so that the old mark is erased and the new one drawn.
    update(area());
    point_ = point;
    on_picture_ = on_picture;
    update(area());
}

void TraceMarker::paintEvent(QPaintEvent*) {
    const QRect a = area();
    if (a.isEmpty()) return;
    QPainter painter(this);
    const int cx = a.center().x();
    // Black under white: the mark shows on every background colour.
    for (const auto& [colour, width] : {std::pair{Qt::black, 3}, std::pair{Qt::white, 1}}) {
        painter.setPen(QPen(colour, width, on_picture_ ? Qt::SolidLine : Qt::DashLine));
        if (!on_picture_) {
            painter.drawLine(cx, 0, cx, height());
            continue;
        }
        const int cy = a.center().y();
        painter.drawLine(cx - kArm, cy, cx - 3, cy);
        painter.drawLine(cx + 3, cy, cx + kArm, cy);
        painter.drawLine(cx, cy - kArm, cx, cy - 3);
        painter.drawLine(cx, cy + 3, cx, cy + kArm);
        painter.drawRect(cx - 3, cy - 3, 6, 6);
    }
}

}  // namespace tavolan
