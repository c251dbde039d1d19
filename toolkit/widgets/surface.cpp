#include "toolkit/widgets/surface.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace tavolan {

namespace {

// The shapes of each ratio met, made once: a program meets one or two.
const DotStamps* stamps_for(qreal ratio) {
    if (ratio == 1) return nullptr;
    static std::vector<std::unique_ptr<DotStamps>> made;
    for (const auto& s : made)
        if (s->ratio() == ratio) return s.get();
    made.push_back(std::make_unique<DotStamps>(ratio));
    return made.back().get();
}

// The densities drawn at: any above 0 up to 16 device pixels a pixel, where
// one picture already takes 164 MB. Any other that Qt hands over (0, a
// negative, NaN, infinity, a huge scale factor) is said once on the terminal
// and drawn at 1.
constexpr qreal kMaxPixelRatio = 16;

qreal drawable_ratio(qreal ratio) {
    if (ratio > 0 && ratio <= kMaxPixelRatio) return ratio;
    static quint64 told = 0;
    quint64 bits = 0;
    std::memcpy(&bits, &ratio, sizeof bits);
    if (bits != told) {
        told = bits;
        const QByteArray text = QStringLiteral(
                                    "画面の倍率 %1 では描けません。倍率 1 で描きます。\n"
                                    "Cannot draw at the screen's scale %1; drawing at 1.\n")
                                    .arg(ratio)
                                    .toUtf8();
        std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
        std::fflush(stderr);
    }
    return 1;
}

// Device pixels across n pixels at a ratio; the tiny margin keeps 400 * 1.1
// from becoming 441.
int device_extent(int n, qreal ratio) {
    return ratio == 1 ? n : std::max(1, int(std::ceil(n * ratio - 1e-9)));
}

}  // namespace

void fill_pixels(uchar* bits, qsizetype stride, int width, int height, QRgb rgb) {
    if (stride == qsizetype(width) * qsizetype(sizeof(QRgb))) {
        std::fill_n(reinterpret_cast<QRgb*>(bits), qsizetype(width) * height, rgb);
        return;
    }
    for (int y = 0; y < height; ++y) std::fill_n(reinterpret_cast<QRgb*>(bits + y * stride), width, rgb);
}

Surface::Surface(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_StaticContents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    ratio_ = drawable_ratio(devicePixelRatioF());
    stamps_ = stamps_for(ratio_);
    logical_width_ = logical_height_ = 1;
    image_ = blank_image();
    bind();
}

QImage Surface::blank_image() const {
    QImage image(device_extent(logical_width_, ratio_), device_extent(logical_height_, ratio_),
                 QImage::Format_RGB32);
    if (ratio_ != 1) image.setDevicePixelRatio(ratio_);
    image.fill(to_qrgb(back_));
    return image;
}

void Surface::bind() {
    bits_ = image_.bits();
    stride_ = image_.bytesPerLine();
    width_ = image_.width();
    height_ = image_.height();
    stamp_offsets_ = stamps_ ? StampOffsets(*stamps_, stride_ / qsizetype(sizeof(QRgb))) : StampOffsets();
}

void Surface::set_fixed_pixel_ratio(qreal ratio) {
    fixed_ratio_ = ratio > 0 && std::isfinite(ratio) ? drawable_ratio(ratio) : 0;
    follow_screen();
}

void Surface::follow_screen() {
    const qreal ratio = fixed_ratio_ > 0 ? fixed_ratio_ : drawable_ratio(devicePixelRatioF());
    if (ratio != ratio_) redraw_at(ratio);
}

void Surface::redraw_at(qreal ratio) {
    sync();
    const QImage before = image_;
    ratio_ = ratio;
    stamps_ = stamps_for(ratio);
    image_ = blank_image();
    bind();
    checked_width_ = logical_width_;
    // The same picture, so no new drawing as far as anyone counting them can
    // tell: the kept drawings again, at the new resolution, or, when something
    // was drawn directly, the old image scaled.
    const quint64 drawings = drawings_;
    if (all_drawings_kept()) {
        for (const auto& d : kept_) d->draw_on(*this);
    } else {
        QPainter painter(&image_);
        painter.drawImage(QRectF(0, 0, logical_width_, logical_height_), before);
    }
    drawings_ = drawings;
    update();
}

void Surface::draw(std::shared_ptr<const SurfaceDrawing> drawing) {
    if (!drawing) return;
    const quint64 before = drawings_;
    drawing->draw_on(*this);
    // A picture drawn over and over without a clear is kept up to a bound;
    // beyond it a change of density scales the image instead.
    if (kept_.size() < 256) {
        kept_count_ += drawings_ - before;
        kept_.push_back(std::move(drawing));
    }
}

void Surface::set_back_colour(Colour c) {
    back_ = c;
    clear();
}

void Surface::clear() {
    sync();
    fill_pixels(bits_, stride_, width_, height_, to_qrgb(back_));
    touch(0, 0, width_ - 1, height_ - 1);
    kept_.clear();
    kept_count_ = 0;
    cleared_at_ = drawings_;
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
    pixels().bresenham(ax, ay, bx, by, to_qrgb(c));
}

void Surface::device_dot(double x, double y, QRgb rgb) {
    const int reach = stamps_->reach();
    // NaN and far positions fail the test.
    if (!(x > -reach - 2 && y > -reach - 2 && x < width_ + reach + 2 && y < height_ + reach + 2)) return;
    const DotStamps::Place p = DotStamps::place(x, y);
    const DotStamps::Shape shape = stamps_->shape(p.phase_x, p.phase_y);
    if (p.x >= reach && p.y >= reach && p.x + reach < width_ && p.y + reach < height_) {
        uchar* centre = bits_ + qsizetype(p.y) * stride_;
        for (const DotStamps::Run* r = shape.begin; r != shape.end; ++r) {
            QRgb* row = reinterpret_cast<QRgb*>(centre + qsizetype(r->dy) * stride_) + p.x;
            for (int i = r->x0; i < r->x1; ++i) row[i] = rgb;
        }
        touch_inside(p.x - reach, p.y - reach, p.x + reach, p.y + reach);
    } else {
        for (const DotStamps::Run* r = shape.begin; r != shape.end; ++r)
            for (int i = r->x0; i < r->x1; ++i) put(p.x + i, p.y + r->dy, rgb);
        touch(p.x - reach, p.y - reach, p.x + reach, p.y + reach);
    }
}

void Surface::line_of_pixels(float x1, float y1, float x2, float y2, Colour c) {
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
    const double r = ratio_;
    device_line((std::floor(double(x1)) + 0.5) * r, (std::floor(double(y1)) + 0.5) * r,
                (std::floor(double(x2)) + 0.5) * r, (std::floor(double(y2)) + 0.5) * r, to_qrgb(c));
}

void Surface::device_line(double ax, double ay, double bx, double by, QRgb rgb) {
    // Each column (each row when steep) gets the thickness in device pixels
    // centred on the line; the ends are squared off half the thickness beyond
    // the end points, so a line between two pixels covers both as at ratio 1.
    const int t = stamps_->thickness();
    const double half = t / 2.0;
    // Ends far away (1e30) are brought to the image's edge first; nearer
    // ones, all that a plot pass gives, are walked as they are.
    const double far = 4.0 * (width_ + height_);
    if (!(std::abs(ax) < far && std::abs(ay) < far && std::abs(bx) < far && std::abs(by) < far) &&
        !clip(ax, ay, bx, by, -t - 1.0, -t - 1.0, width_ + t + 1.0, height_ + t + 1.0))
        return;
    const auto sweep = [&](double a0, double c0, double a1, double c1, int along, auto&& plot) {
        if (a0 > a1) {
            std::swap(a0, a1);
            std::swap(c0, c1);
        }
        const double slope = a1 > a0 ? (c1 - c0) / (a1 - a0) : 0;
        const int first = std::max(0, ceil_to_int(a0 - half - 0.5));
        const int last = std::min(along - 1, ceil_to_int(a1 + half - 0.5) - 1);
        for (int i = first; i <= last; ++i) {
            const double a = std::clamp(i + 0.5, a0, a1);
            plot(i, ceil_to_int(c0 + (a - a0) * slope - half - 0.5));
        }
        return std::pair{first, last};
    };
    const int low_x = floor_int(std::min(ax, bx)) - t, high_x = floor_int(std::max(ax, bx)) + t;
    const int low_y = floor_int(std::min(ay, by)) - t, high_y = floor_int(std::max(ay, by)) + t;
    if (std::abs(bx - ax) >= std::abs(by - ay)) {
        const auto [first, last] = sweep(ax, ay, bx, by, width_, [&](int x, int y) {
            for (int k = 0; k < t; ++k) put(x, y + k, rgb);
        });
        touch(first, low_y, last, high_y);
    } else {
        const auto [first, last] = sweep(ay, ax, by, bx, height_, [&](int y, int x) {
            for (int k = 0; k < t; ++k) put(x + k, y, rgb);
        });
        touch(low_x, first, high_x, last);
    }
}

void Surface::schedule_flush() {
    // One repaint for a whole plot pass instead of one per dot.
    flush_pending_ = true;
    QMetaObject::invokeMethod(this, &Surface::flush, Qt::QueuedConnection);
}

void Surface::flush() {
    flush_pending_ = false;
    if (dirty_left_ <= dirty_right_) {
        if (ratio_ == 1) {
            update(QRect(QPoint(dirty_left_, dirty_top_), QPoint(dirty_right_, dirty_bottom_)));
        } else {
            // The pixels holding the dirty device pixels.
            const auto pixel = [this](int device) { return floor_int(device / ratio_); };
            update(QRect(QPoint(pixel(dirty_left_), pixel(dirty_top_)),
                         QPoint(pixel(dirty_right_), pixel(dirty_bottom_))));
        }
    }
    dirty_left_ = dirty_top_ = kNoDirt;
    dirty_right_ = dirty_bottom_ = -kNoDirt;
    emit flushed();
}

bool Surface::event(QEvent* event) {
    // Moved to a screen of another density: the picture is drawn again at it.
    // A density that changes on the same screen shows at the next paint.
    if (event->type() == QEvent::ScreenChangeInternal
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
        || event->type() == QEvent::DevicePixelRatioChange
#endif
    )
        follow_screen();
    return QWidget::event(event);
}

void Surface::paintEvent(QPaintEvent* event) {
    if (fixed_ratio_ == 0 && devicePixelRatioF() != ratio_) follow_screen();
    QPainter painter(this);
    // An image of another ratio than the screen's (a fixed one) is shown in
    // sharp blocks rather than blurred.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    sync();
    const QRect r = event->rect();
    if (ratio_ != 1) {
        painter.drawImage(QRectF(r), image_,
                          QRectF(r.x() * ratio_, r.y() * ratio_, r.width() * ratio_, r.height() * ratio_));
        return;
    }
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

void Surface::fit_image() {
    if (logical_width_ != scale_width() || logical_height_ != scale_height())
        grow();
    else
        bits_ = image_.bits();  // detaches from a copy taken of image()
    checked_width_ = logical_width_;
}

void Surface::grow() {
    logical_width_ = scale_width();
    logical_height_ = scale_height();
    QImage next = blank_image();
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
