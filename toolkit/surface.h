#pragma once
// The drawing surface: a persistent image in pixel scale, origin top-left and
// y downwards. Drawings stay until cleared; the widget only shows the image.
// Dots and lines are not antialiased, so neighbouring dots stay apart.

#include "colour.h"

#include <QImage>
#include <QWidget>

#include <algorithm>

namespace tavolan {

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
    // Outlined circle of radius 1 around (x, y): the eight pixels around the
    // centre pixel, which is the one holding (x, y).
    void circle(float x, float y, Colour c);
    // Straight line between two points, both ends included, clipped to the
    // surface.
    void line(float x1, float y1, float x2, float y2, Colour c);

    const QImage& image() const {
        sync();
        return image_;
    }

signals:
    void mouse_down(int button, int shift, float x, float y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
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
        if (dirty_left_ > dirty_right_) {
            dirty_left_ = left, dirty_top_ = top, dirty_right_ = right, dirty_bottom_ = bottom;
        } else {
            dirty_left_ = std::min(dirty_left_, left);
            dirty_top_ = std::min(dirty_top_, top);
            dirty_right_ = std::max(dirty_right_, right);
            dirty_bottom_ = std::max(dirty_bottom_, bottom);
        }
        if (!flush_pending_) schedule_flush();
    }
    void schedule_flush();
    void flush();
    void bind();
    // The image follows the control's size, also while it is hidden (Qt delays
    // the resize event of a hidden widget until it is shown).
    void sync() const {
        if (width_ != scale_width() || height_ != scale_height()) const_cast<Surface*>(this)->grow();
    }
    void grow();

    mutable QImage image_;
    uchar* bits_ = nullptr;
    qsizetype stride_ = 0;
    int width_ = 0, height_ = 0;
    Colour back_ = 0;
    Colour fore_ = 0;
    int draw_width_ = 1;
    int dirty_left_ = 0, dirty_top_ = 0, dirty_right_ = -1, dirty_bottom_ = -1;  // empty while right < left
    bool flush_pending_ = false;
};

}  // namespace tavolan
