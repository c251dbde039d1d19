#pragma once
// The drawing surface: a persistent image in pixel scale, origin top-left and
// y downwards. Drawings stay until cleared; the widget only shows the image.
// Dots and lines are not antialiased, so neighbouring dots stay apart. On a
// screen of more than one device pixel per pixel the image has the screen's
// resolution and is drawn at it: positions stay in pixels, the shapes get
// finer (toolkit/dot_stamp.h).

#include "toolkit/colour.h"
#include "toolkit/dot_stamp.h"

#include <QImage>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

namespace tavolan {

class Surface;

// A drawing that the surface keeps with its picture until the next clear, so
// that it can draw the picture again when the screen's pixel density changes,
// and others can draw the same picture elsewhere (as a vector file).
class SurfaceDrawing {
public:
    virtual ~SurfaceDrawing() = default;
    virtual void draw_on(Surface& surface) const = 0;
};

class Surface : public QWidget {
    Q_OBJECT
public:
    explicit Surface(QWidget* parent);

    // Scale width and height in pixels; they follow a resize of the control.
    int scale_width() const { return std::max(1, width()); }
    int scale_height() const { return std::max(1, height()); }

    Colour back_colour() const { return back_; }
    // Writing the background colour clears the drawing.
    void set_back_colour(Colour c);
    Colour fore_colour() const { return fore_; }
    void set_fore_colour(Colour c) { fore_ = c; }
    int draw_width() const { return draw_width_; }
    void set_draw_width(int w) { draw_width_ = w; }

    void clear();

    // Device pixels per pixel: the screen's, unless fixed.
    qreal pixel_ratio() const { return ratio_; }
    // Draws at this ratio whatever the screen's; 0 follows the screen again.
    void set_fixed_pixel_ratio(qreal ratio);

    // Draws the drawing and keeps it with the picture until the next clear.
    void draw(std::shared_ptr<const SurfaceDrawing> drawing);
    // What draw() drew since the last clear, in order; and whether that is all
    // that was drawn since (a drawing made by a direct call is not kept).
    const std::vector<std::shared_ptr<const SurfaceDrawing>>& kept_drawings() const { return kept_; }
    bool all_drawings_kept() const { return drawings_ - cleared_at_ == kept_count_; }

    // Outlined circle of radius 1 around (x, y): the eight pixels around the
    // centre pixel, which is the one holding (x, y). At a finer ratio the ring
    // is centred on the point itself.
    void circle(float x, float y, Colour c) {
        sync();
        if (stamps_) {
            device_dot(double(x) * ratio_, double(y) * ratio_, to_qrgb(c));
            return;
        }
        // A ring wholly on the image, the plot pass's usual case, is written
        // here; floor(x) is then x truncated, as x >= 1.
        if (x >= 1.0f && y >= 1.0f && x < float(width_ - 1) && y < float(height_ - 1)) {
            ring(int(x), int(y), to_qrgb(c));
        } else {
            circle_at_edge(x, y, c);
        }
    }
    // circle() at whole pixel coordinates, which the rounded-dot plot rule has:
    // the ring around that pixel, at a finer ratio centred on its centre.
    void circle_at(int cx, int cy, Colour c) {
        sync();
        if (stamps_) {
            device_dot((cx + 0.5) * ratio_, (cy + 0.5) * ratio_, to_qrgb(c));
            return;
        }
        if (cx >= 1 && cy >= 1 && cx + 1 < width_ && cy + 1 < height_)
            ring(cx, cy, to_qrgb(c));
        else
            circle_at_edge(float(cx), float(cy), c);
    }
    // Straight line between two points, both ends included, clipped to the
    // surface: from the pixel holding one end to the pixel holding the other
    // (at a finer ratio, between their centres).
    void line(float x1, float y1, float x2, float y2, Colour c) {
        sync();
        if (stamps_) {
            line_of_pixels(x1, y1, x2, y2, c);
            return;
        }
        // Both ends on the image (NaN and infinities are not): the clipping
        // would leave them as they are, since a float below the width is also
        // at most width - 1e-9, its edge; and floor of a value >= 0 is the
        // value truncated.
        const float w = float(width_), h = float(height_);
        if (x1 >= 0 && y1 >= 0 && x2 >= 0 && y2 >= 0 && x1 < w && y1 < h && x2 < w && y2 < h) {
            const int ax = int(x1), ay = int(y1), bx = int(x2), by = int(y2);
            touch_inside(std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by));
            bresenham(ax, ay, bx, by, to_qrgb(c));
        } else {
            line_clipped(x1, y1, x2, y2, c);
        }
    }
    // line() between whole pixel coordinates.
    void line_between(int x1, int y1, int x2, int y2, Colour c) {
        sync();
        if (stamps_) {
            device_line((x1 + 0.5) * ratio_, (y1 + 0.5) * ratio_, (x2 + 0.5) * ratio_, (y2 + 0.5) * ratio_,
                        to_qrgb(c));
            return;
        }
        if (unsigned(x1) < unsigned(width_) && unsigned(x2) < unsigned(width_) &&
            unsigned(y1) < unsigned(height_) && unsigned(y2) < unsigned(height_)) {
            touch_inside(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
            bresenham(x1, y1, x2, y2, to_qrgb(c));
        } else {
            line_clipped(float(x1), float(y1), float(x2), float(y2), c);
        }
    }

    // Counts every drawing (clears included), so whoever needs to know whether
    // the picture changed since it last looked can compare two numbers.
    quint64 drawings() const { return drawings_; }

    // The picture at the device resolution, with its device pixel ratio.
    const QImage& image() const {
        sync();
        // A copy taken of it would share the buffer that the drawing writes
        // through a raw pointer: the next drawing takes a buffer of its own.
        checked_width_ = -1;
        return image_;
    }

signals:
    void mouse_down(int button, int shift, float x, float y);
    // The drawings made since the last one are on their way to the screen: one
    // signal for a whole plot pass, after its last dot.
    void flushed();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // floor of a value that fits an int, without a call into the maths library.
    static int floor_int(double v) {
        const int i = int(v);
        return double(i) > v ? i - 1 : i;
    }
    // The eight pixels around (cx, cy), all on the image.
    void ring(int cx, int cy, QRgb rgb) {
        QRgb* up = reinterpret_cast<QRgb*>(bits_ + qsizetype(cy - 1) * stride_) + cx;
        QRgb* mid = reinterpret_cast<QRgb*>(reinterpret_cast<uchar*>(up) + stride_);
        QRgb* down = reinterpret_cast<QRgb*>(reinterpret_cast<uchar*>(mid) + stride_);
        up[-1] = up[0] = up[1] = rgb;
        mid[-1] = mid[1] = rgb;
        down[-1] = down[0] = down[1] = rgb;
        touch_inside(cx - 1, cy - 1, cx + 1, cy + 1);
    }
    void circle_at_edge(float x, float y, Colour c);
    void line_clipped(float x1, float y1, float x2, float y2, Colour c);
    // The finer ratio's dot around a device point, and its line between two
    // device points, round(ratio) device pixels thick. Out of line, so that
    // the ratio-1 path stays as small as it was.
    void device_dot(double x, double y, QRgb rgb);
    void device_line(double ax, double ay, double bx, double by, QRgb rgb);
    void line_of_pixels(float x1, float y1, float x2, float y2, Colour c);
    // From a to b, both ends included.
    void bresenham(int ax, int ay, int bx, int by, QRgb rgb) {
        const int dx = std::abs(bx - ax), sx = ax < bx ? 1 : -1;
        const int dy = -std::abs(by - ay), sy = ay < by ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            put(ax, ay, rgb);
            if (ax == bx && ay == by) break;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                ax += sx;
            }
            if (e2 <= dx) {
                err += dx;
                ay += sy;
            }
        }
    }
    void put(int x, int y, QRgb rgb) {
        if (unsigned(x) < unsigned(width_) && unsigned(y) < unsigned(height_))
            reinterpret_cast<QRgb*>(bits_ + qsizetype(y) * stride_)[x] = rgb;
    }
    // Marks pixels for the next repaint. Plain integers rather than QRect:
    // a plot pass touches 40000 small areas, and this runs for every one.
    void touch(int left, int top, int right, int bottom) {
        left = std::max(left, 0);
        top = std::max(top, 0);
        right = std::min(right, width_ - 1);
        bottom = std::min(bottom, height_ - 1);
        if (left > right || top > bottom) return;
        touch_inside(left, top, right, bottom);
    }
    // The same for an area known to lie on the image.
    void touch_inside(int left, int top, int right, int bottom) {
        ++drawings_;
        dirty_left_ = std::min(dirty_left_, left);
        dirty_top_ = std::min(dirty_top_, top);
        dirty_right_ = std::max(dirty_right_, right);
        dirty_bottom_ = std::max(dirty_bottom_, bottom);
        if (!flush_pending_) schedule_flush();
    }
    void schedule_flush();
    void flush();
    void bind();
    // The image follows the control's size, also while it is hidden (Qt delays
    // the resize event of a hidden widget until it is shown). One comparison
    // on the drawing path: image() spoils checked_width_ to be called back.
    void sync() const {
        if (checked_width_ != scale_width() || logical_height_ != scale_height())
            const_cast<Surface*>(this)->refresh();
    }
    void refresh();
    void grow();
    // The ratio to draw at now: the fixed one, else the screen's.
    void follow_screen();
    // The picture drawn again at another ratio.
    void redraw_at(qreal ratio);
    QImage blank_image() const;

    mutable QImage image_;
    mutable int checked_width_ = -1;  // logical_width_ once bits_ is known to be ours alone
    uchar* bits_ = nullptr;
    quint64 drawings_ = 0;
    qsizetype stride_ = 0;
    int width_ = 0, height_ = 0;                  // of the image, in device pixels
    int logical_width_ = 0, logical_height_ = 0;  // the same in pixels
    qreal ratio_ = 1;
    qreal fixed_ratio_ = 0;
    const DotStamps* stamps_ = nullptr;  // the finer ratio's shapes; none at ratio 1
    std::vector<std::shared_ptr<const SurfaceDrawing>> kept_;
    quint64 cleared_at_ = 0;  // drawings_ right after the last clear
    quint64 kept_count_ = 0;  // the drawings that the kept ones made
    Colour back_ = 0;
    Colour fore_ = 0;
    int draw_width_ = 1;
    // Empty as the widest inverted area, so that a union is a plain min and max.
    static constexpr int kNoDirt = std::numeric_limits<int>::max();
    int dirty_left_ = kNoDirt, dirty_top_ = kNoDirt, dirty_right_ = -kNoDirt, dirty_bottom_ = -kNoDirt;
    bool flush_pending_ = false;
};

}  // namespace tavolan
