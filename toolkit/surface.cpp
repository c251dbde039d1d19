#include "surface.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tavolan {

Surface::Surface(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_StaticContents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    image_ = QImage(1, 1, QImage::Format_RGB32);
    image_.fill(to_qrgb(back_));
    bind();
}

void Surface::bind() {
    bits_ = image_.bits();
    stride_ = image_.bytesPerLine();
    width_ = image_.width();
    height_ = image_.height();
}

void Surface::set_back_colour(Colour c) {
    back_ = c;
    clear();
}

void Surface::clear() {
    sync();
    image_.fill(to_qrgb(back_));
    touch(0, 0, width_ - 1, height_ - 1);
}

void Surface::circle_at_edge(float x, float y, Colour c) {
    // floor(x) < -2 exactly when x < -2, and floor(x) > width + 1 exactly when
    // x >= width + 2; NaN fails both tests. In between, truncation corrected
    // downwards is floor.
    if (!(x >= -2.0f && x < float(width_ + 2) && y >= -2.0f && y < float(height_ + 2))) return;
    int cx = int(x), cy = int(y);
    if (float(cx) > x) --cx;
    if (float(cy) > y) --cy;
    const QRgb rgb = to_qrgb(c);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx || dy) put(cx + dx, cy + dy, rgb);
    touch(cx - 1, cy - 1, cx + 1, cy + 1);
}

namespace {

// Liang-Barsky clipping of a segment to [lo_x, hi_x] x [lo_y, hi_y].
bool clip(double& x1, double& y1, double& x2, double& y2, double lo_x, double lo_y, double hi_x, double hi_y) {
    double t0 = 0, t1 = 1;
    const double dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - lo_x, hi_x - x1, y1 - lo_y, hi_y - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
        } else {
            const double t = q[i] / p[i];
            if (p[i] < 0) t0 = std::max(t0, t);
            else t1 = std::min(t1, t);
            if (t0 > t1) return false;
        }
    }
    const double ox = x1, oy = y1;
    x1 = ox + t0 * dx;
    y1 = oy + t0 * dy;
    x2 = ox + t1 * dx;
    y2 = oy + t1 * dy;
    return true;
}

}  // namespace

void Surface::line_clipped(float fx1, float fy1, float fx2, float fy2, Colour c) {
    double x1 = fx1, y1 = fy1, x2 = fx2, y2 = fy2;
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
    if (!clip(x1, y1, x2, y2, 0, 0, width_ - 1e-9, height_ - 1e-9)) return;
    const int ax = floor_int(x1), ay = floor_int(y1);
    const int bx = floor_int(x2), by = floor_int(y2);
    touch(std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by));
    bresenham(ax, ay, bx, by, to_qrgb(c));
}

void Surface::schedule_flush() {
    // One repaint for a whole plot pass instead of one per dot.
    flush_pending_ = true;
    QMetaObject::invokeMethod(this, &Surface::flush, Qt::QueuedConnection);
}

void Surface::flush() {
    flush_pending_ = false;
    if (dirty_left_ <= dirty_right_)
        update(QRect(QPoint(dirty_left_, dirty_top_), QPoint(dirty_right_, dirty_bottom_)));
    dirty_left_ = dirty_top_ = kNoDirt;
    dirty_right_ = dirty_bottom_ = -kNoDirt;
}

void Surface::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    sync();
    const QRect r = event->rect();
    painter.drawImage(r, image_, r);
    if (r.right() >= image_.width() || r.bottom() >= image_.height()) {
        painter.fillRect(QRect(image_.width(), 0, width() - image_.width(), height()), to_qcolor(back_));
        painter.fillRect(QRect(0, image_.height(), width(), height() - image_.height()), to_qcolor(back_));
    }
}

void Surface::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    sync();
}

void Surface::grow() {
    const QSize s(scale_width(), scale_height());
    QImage next(s, QImage::Format_RGB32);
    next.fill(to_qrgb(back_));
    QPainter p(&next);
    p.drawImage(0, 0, image_);
    p.end();
    image_ = next;
    bind();
    update();
}

void Surface::mousePressEvent(QMouseEvent* event) {
    const QPointF pos = event->position();
    emit mouse_down(int(event->button()), int(event->modifiers()), float(pos.x()), float(pos.y()));
}

}  // namespace tavolan
