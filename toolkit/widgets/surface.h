#pragma once
// The drawing surface: a persistent image in pixel scale, origin top-left and
// y downwards. Drawings stay until cleared; the widget only shows the image.
// Dots and lines are not antialiased, so neighbouring dots stay apart. On a
// screen of more than one device pixel per pixel the image has the screen's
// resolution and is drawn at it: positions stay in pixels, the shapes get
// finer (toolkit/core/dot_stamp.h).

#include "toolkit/core/colour.h"
#include "toolkit/core/dot_stamp.h"
#include "toolkit/core/pixel_line.h"
#include "toolkit/widgets/surface_drawing.h"

#include <QImage>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

namespace tavolan {

// Every pixel of a 32-bit image's scan lines set to rgb: the clear before
// every pass. QImage::fill sets the same pixels, but its wide vector code may
// leave the upper halves of the vector registers in use, and then every scalar
// instruction of the sampling and plot passes after it ran some 1.6 times
// slower on the machine measured; this loop is compiled with the program's own
// flags and leaves nothing behind. A new image (at start, when the surface
// grows, at a new pixel ratio) is still filled by QImage::fill, once.
void fill_pixels(uchar* bits, qsizetype stride, int width, int height, QRgb rgb);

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

    // Draws as circle(), circle_at(), line() and line_between() below do, at
    // ratio 1 or (Fine) at a finer one.
    template <bool Fine>
    class Writer;
    // Runs pass(writer) with the writer for the surface's ratio. A plot pass
    // draws through it: the writer keeps the image's geometry and the area it
    // touched in locals instead of in the surface, where every pixel written
    // through a raw pointer could overwrite them as far as the compiler
    // knows, and each ratio's pass is compiled on its own. pass takes auto&.
    template <class Pass>
    void draw_pass(Pass&& pass);

    // Outlined circle of radius 1 around (x, y): the eight pixels around the
    // centre pixel, which is the one holding (x, y). At a finer ratio the ring
    // is centred on the point itself.
    void circle(float x, float y, Colour c);
    // circle() at whole pixel coordinates, which the rounded-dot plot rule has:
    // the ring around that pixel, at a finer ratio centred on its centre.
    void circle_at(int cx, int cy, Colour c);
    // Straight line between two points, both ends included, clipped to the
    // surface: from the pixel holding one end to the pixel holding the other
    // (at a finer ratio, between their centres).
    void line(float x1, float y1, float x2, float y2, Colour c);
    // line() between whole pixel coordinates.
    void line_between(int x1, int y1, int x2, int y2, Colour c);

    // Counts every drawing (clears included), so whoever needs to know whether
    // the picture changed since it last looked can compare two numbers.
    quint64 drawings() const { return drawings_; }
    // The drawing count right after the last clear: a drawing counted later
    // than this is still on the picture.
    quint64 last_clear() const { return cleared_at_; }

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
    // The image's pixels as plain values, for the drawing paths.
    struct Pixels {
        uchar* bits;
        qsizetype stride;
        int width, height;

        void put(int x, int y, QRgb rgb) const {
            if (unsigned(x) < unsigned(width) && unsigned(y) < unsigned(height))
                reinterpret_cast<QRgb*>(bits + qsizetype(y) * stride)[x] = rgb;
        }
        // The eight pixels around (cx, cy), all on the image.
        void ring(int cx, int cy, QRgb rgb) const {
            QRgb* up = reinterpret_cast<QRgb*>(bits + qsizetype(cy - 1) * stride) + cx;
            QRgb* mid = reinterpret_cast<QRgb*>(reinterpret_cast<uchar*>(up) + stride);
            QRgb* down = reinterpret_cast<QRgb*>(reinterpret_cast<uchar*>(mid) + stride);
            up[-1] = up[0] = up[1] = rgb;
            mid[-1] = mid[1] = rgb;
            down[-1] = down[0] = down[1] = rgb;
        }
        // From a to b, both ends included.
        void bresenham(int ax, int ay, int bx, int by, QRgb rgb) const {
            walk_pixel_line(ax, ay, bx, by, [&](int x, int y) { put(x, y, rgb); });
        }
    };
    Pixels pixels() const { return {bits_, stride_, width_, height_}; }
    void put(int x, int y, QRgb rgb) { pixels().put(x, y, rgb); }
    // The out-of-line paths: a dot or line not wholly on the image, and the
    // finer ratio's shapes. Each marks what it draws itself.
    void circle_at_edge(float x, float y, Colour c);
    void line_clipped(float x1, float y1, float x2, float y2, Colour c);
    // The finer ratio's dot around a device point, and its line between two
    // device points, round(ratio) device pixels thick.
    void device_dot(double x, double y, QRgb rgb);
    void device_line(double ax, double ay, double bx, double by, QRgb rgb);
    void line_of_pixels(float x1, float y1, float x2, float y2, Colour c);
    // Marks pixels for the next repaint, for the out-of-line paths (a writer
    // marks its whole pass at once). Plain integers rather than QRect.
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
        mark_dirty(left, top, right, bottom);
    }
    // Marks the area for the next repaint without counting a drawing.
    void mark_dirty(int left, int top, int right, int bottom) {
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
            const_cast<Surface*>(this)->fit_image();
    }
    // The image to the control's size (kept where both overlap) and its
    // pixels our own again, detached from any copy taken of image().
    void fit_image();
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
    StampOffsets stamp_offsets_;         // the same in the image's scan lines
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

template <bool Fine>
class Surface::Writer {
public:
    void circle(float x, float y, Colour c) {
        if constexpr (Fine) {
            dot(double(x) * ratio_, double(y) * ratio_, to_qrgb(c));
        } else if (x >= 1.0f && y >= 1.0f && x < last_x_ && y < last_y_) {
            // A ring wholly on the image, the plot pass's usual case, is
            // written here; floor(x) is then x truncated, as x >= 1.
            const int cx = int(x), cy = int(y);
            px_.ring(cx, cy, to_qrgb(c));
            touch();
        } else {
            surface_.circle_at_edge(x, y, c);
        }
    }
    void circle_at(int cx, int cy, Colour c) {
        if constexpr (Fine) {
            dot((cx + 0.5) * ratio_, (cy + 0.5) * ratio_, to_qrgb(c));
        } else if (unsigned(cx - 1) < inner_width_ && unsigned(cy - 1) < inner_height_) {
            // 1 <= cx <= width - 2, and the same for cy.
            px_.ring(cx, cy, to_qrgb(c));
            touch();
        } else {
            surface_.circle_at_edge(float(cx), float(cy), c);
        }
    }
    void line(float x1, float y1, float x2, float y2, Colour c) {
        if constexpr (Fine) {
            surface_.line_of_pixels(x1, y1, x2, y2, c);
        } else {
            // Both ends on the image (NaN and infinities are not): the
            // clipping would leave them as they are, since a float below the
            // width is also at most width - 1e-9, its edge; and floor of a
            // value >= 0 is the value truncated.
            const float w = float(px_.width), h = float(px_.height);
            if (x1 >= 0 && y1 >= 0 && x2 >= 0 && y2 >= 0 && x1 < w && y1 < h && x2 < w && y2 < h) {
                const int ax = int(x1), ay = int(y1), bx = int(x2), by = int(y2);
                touch();
                px_.bresenham(ax, ay, bx, by, to_qrgb(c));
            } else {
                surface_.line_clipped(x1, y1, x2, y2, c);
            }
        }
    }
    void line_between(int x1, int y1, int x2, int y2, Colour c) {
        if constexpr (Fine) {
            surface_.device_line((x1 + 0.5) * ratio_, (y1 + 0.5) * ratio_, (x2 + 0.5) * ratio_,
                                 (y2 + 0.5) * ratio_, to_qrgb(c));
        } else if (unsigned(x1) < unsigned(px_.width) && unsigned(x2) < unsigned(px_.width) &&
                   unsigned(y1) < unsigned(px_.height) && unsigned(y2) < unsigned(px_.height)) {
            touch();
            px_.bresenham(x1, y1, x2, y2, to_qrgb(c));
        } else {
            surface_.line_clipped(float(x1), float(y1), float(x2), float(y2), c);
        }
    }

private:
    friend class Surface;
    explicit Writer(Surface& s)
        : surface_(s),
          px_(s.pixels()),
          stamps_(s.stamps_),
          offsets_(&s.stamp_offsets_),
          pair_count_(s.stamp_offsets_.pair_count()),
          single_count_(s.stamp_offsets_.single_count()),
          ratio_(s.ratio_),
          last_x_(float(px_.width - 1)),
          last_y_(float(px_.height - 1)),
          inner_width_(unsigned(std::max(0, px_.width - 2))),
          inner_height_(unsigned(std::max(0, px_.height - 2))),
          reach_(Fine ? stamps_->reach() : 1) {}

    // The finer ratio's dot around a device point: a dot wholly on the image
    // here, any other (NaN and far positions too) by the surface.
    void dot(double x, double y, QRgb rgb) {
        // Then the pixel holding the centre lies at least reach_ + 1 inside
        // every edge (its eighth moves it by at most half an eighth).
        if (x >= reach_ + 1 && y >= reach_ + 1 && x < px_.width - reach_ - 1 && y < px_.height - reach_ - 1) {
            const DotStamps::Place p = DotStamps::place(x, y);
            write_stamp(reinterpret_cast<QRgb*>(px_.bits + qsizetype(p.y) * px_.stride) + p.x,
                        offsets_->shape(p.phase_x, p.phase_y), pair_count_, single_count_, rgb);
            touch();
        } else {
            surface_.device_dot(x, y, rgb);
        }
    }
    // Something drawn on the image. The pass marks the whole image for the
    // next repaint when it ends, instead of the area of every dot and line:
    // a plot pass spans the picture's width, and Go has cleared it all anyway.
    void touch() { ++touches_; }
    // What the pass drew, handed to the surface.
    void finish() {
        if (touches_ == 0) return;
        surface_.drawings_ += touches_;
        surface_.mark_dirty(0, 0, px_.width - 1, px_.height - 1);
    }

    Surface& surface_;
    const Pixels px_;
    const DotStamps* const stamps_;
    const StampOffsets* const offsets_;
    const int pair_count_, single_count_;  // of every shape, padded
    const qreal ratio_;
    const float last_x_, last_y_;                // the last pixel's position in x and y, at ratio 1
    const unsigned inner_width_, inner_height_;  // columns and rows 1 .. width - 2 (height - 2)
    const int reach_;                            // of a dot from the pixel holding its centre
    quint64 touches_ = 0;
};

template <class Pass>
void Surface::draw_pass(Pass&& pass) {
    sync();
    if (stamps_) {
        Writer<true> writer(*this);
        pass(writer);
        writer.finish();
    } else {
        Writer<false> writer(*this);
        pass(writer);
        writer.finish();
    }
}

inline void Surface::circle(float x, float y, Colour c) {
    draw_pass([&](auto& w) { w.circle(x, y, c); });
}
inline void Surface::circle_at(int cx, int cy, Colour c) {
    draw_pass([&](auto& w) { w.circle_at(cx, cy, c); });
}
inline void Surface::line(float x1, float y1, float x2, float y2, Colour c) {
    draw_pass([&](auto& w) { w.line(x1, y1, x2, y2, c); });
}
inline void Surface::line_between(int x1, int y1, int x2, int y2, Colour c) {
    draw_pass([&](auto& w) { w.line_between(x1, y1, x2, y2, c); });
}

}  // namespace tavolan
