#pragma once
// The mark of the keyboard trace's point: a widget laid over the surface, so
// that nothing is drawn into the surface's image and every pixel of the
// picture, its export and its copy stay as they are.

#include <QPointF>
#include <QWidget>

namespace tavolan {

class TraceMarker : public QWidget {
    Q_OBJECT
public:
    // Covers the whole surface; the mouse goes through to it.
    explicit TraceMarker(QWidget* surface);

    // The point in surface pixels; a point off the picture (or not a number)
    // marks only its column.
    void set_point(QPointF point, bool on_picture);
    QPointF point() const { return point_; }
    bool on_picture() const { return on_picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect area() const;

    QPointF point_;
    bool on_picture_ = false;
};

}  // namespace tavolan
