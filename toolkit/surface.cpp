#include "toolkit/surface.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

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

// Cohen-Sutherland clipping of a segment to [lo_x, hi_x] x [lo_y, hi_y]. A
// clipped end is put exactly on the boundary, so even ends far beyond the
// surface (1e30) keep their position along it.
bool clip(double& x1, double& y1, double& x2, double& y2, double lo_x, double lo_y, double hi_x,
          double hi_y) {
    auto code = [&](double x, double y) {
        return (x < lo_x ? 1 : 0) | (x > hi_x ? 2 : 0) | (y < lo_y ? 4 : 0) | (y > hi_y ? 8 : 0);
    };
    int c1 = code(x1, y1), c2 = code(x2, y2);
    for (int guard = 0; guard < 8; ++guard) {
        if (!(c1 | c2)) return true;
        if (c1 & c2) return false;
        const int out = c1 ? c1 : c2;
        double x, y;
        if (out & 8) {
            x = x1 + (x2 - x1) * ((hi_y - y1) / (y2 - y1));
            y = hi_y;
        } else if (out & 4) {
            x = x1 + (x2 - x1) * ((lo_y - y1) / (y2 - y1));
            y = lo_y;
        } else if (out & 2) {
            y = y1 + (y2 - y1) * ((hi_x - x1) / (x2 - x1));
            x = hi_x;
        } else {
            y = y1 + (y2 - y1) * ((lo_x - x1) / (x2 - x1));
            x = lo_x;
        }
        if (!std::isfinite(x) || !std::isfinite(y)) return false;
        if (out == c1) {
            x1 = x;
            y1 = y;
            c1 = code(x1, y1);
        } else {
            x2 = x;
            y2 = y;
            c2 = code(x2, y2);
        }
    }
    return !(c1 | c2);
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
    emit flushed();
}

void Surface::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // On a high-density screen each pixel of the drawing becomes a whole block
    // of device pixels: dots and lines stay crisp instead of a blurred upscale.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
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

void Surface::refresh() {
    if (width_ != scale_width() || height_ != scale_height())
        grow();
    else
        bits_ = image_.bits();  // detaches from a copy taken of image()
    checked_width_ = width_;
}

void Surface::grow() {
    const QSize s(scale_width(), scale_height());
    QImage next(s, QImage::Format_RGB32);
    next.fill(to_qrgb(back_));
    // Keep the drawing where both sizes overlap: row by row, as both images
    // have the same format (no painter needed before the first paint).
    const int w = std::min(next.width(), image_.width()), h = std::min(next.height(), image_.height());
    for (int y = 0; y < h; ++y)
        std::memcpy(next.scanLine(y), image_.constScanLine(y), size_t(w) * sizeof(QRgb));
    image_ = std::move(next);
    bind();
    update();
}

void Surface::mousePressEvent(QMouseEvent* event) {
    const QPointF pos = event->position();
    emit mouse_down(int(event->button()), int(event->modifiers()), float(pos.x()), float(pos.y()));
}

}  // namespace tavolan
