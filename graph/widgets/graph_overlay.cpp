#include "graph/widgets/graph_overlay.h"

#include "graph/widgets/drawn_picture.h"
#include "toolkit/core/dot_stamp.h"
#include "toolkit/widgets/surface.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tavolan {

namespace {

double luminance(Colour c) {
    const QColor q = to_qcolor(c);
    return 0.299 * q.red() + 0.587 * q.green() + 0.114 * q.blue();
}

// On a finer screen the overlay's lines are whole device pixels as the
// surface's are: `thickness` device pixels centred on the pixel position c,
// as a start and a width in pixels.
std::pair<double, double> device_band(double c, qreal r, int thickness) {
    const int start = ceil_to_int(c * r - thickness / 2.0 - 0.5);
    return {start / r, thickness / r};
}
double device_round(double v, qreal r) {
    return std::round(v * r) / r;
}

}  // namespace

QFont overlay_label_font() {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(10);
    return f;
}

QColor overlay_ink(Colour background) {
    return luminance(background) < 128 ? QColor(255, 255, 255) : QColor(0, 0, 0);
}

QColor overlay_halo(Colour background) {
    return luminance(background) < 128 ? QColor(0, 0, 0, 170) : QColor(255, 255, 255, 170);
}

namespace {

// The widget the overlay paints on: transparent, over the whole surface.
class OverlayLayer final : public QWidget {
public:
    OverlayLayer(QWidget* surface, const GraphOverlay& overlay) : QWidget(surface), overlay_(overlay) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(surface->rect());
        show();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!overlay_.shows_anything()) return;
        QPainter painter(this);
        overlay_.paint_onto(painter);
    }

private:
    const GraphOverlay& overlay_;
};

}  // namespace

GraphOverlay::GraphOverlay(Surface& surface, const SampleStore& samples, DrawnPicture& drawn)
    : surface_(surface),
      samples_(samples),
      drawn_(drawn),
      layer_(std::make_unique<OverlayLayer>(&surface, *this)) {}

GraphOverlay::~GraphOverlay() = default;

void GraphOverlay::repaint_later() {
    if (layer_) layer_->update();
}

void GraphOverlay::follow_surface_size() {
    if (layer_) layer_->setGeometry(surface_.rect());
}

void GraphOverlay::surface_going() {
    layer_.reset();
}

void GraphOverlay::show_marker(TraceCurve curve, int sample_index) {
    if (marker_[int(curve)] == sample_index) return;
    marker_[int(curve)] = sample_index;
    repaint_later();
}

void GraphOverlay::hide_marker(TraceCurve curve) {
    show_marker(curve, -1);
}

void GraphOverlay::hide_markers() {
    hide_marker(TraceCurve::main);
    hide_marker(TraceCurve::derivative);
}

void GraphOverlay::set_grid_shown(bool shown) {
    if (grid_shown_ == shown) return;
    grid_shown_ = shown;
    repaint_later();
}

PlotMapping GraphOverlay::mapping() const {
    return drawn_.mapping();
}

GridLayout GraphOverlay::grid() const {
    return grid_layout(mapping());
}

std::optional<QPoint> GraphOverlay::dot_pixel(double x, double y, const PlotMapping& m) const {
    double px = m.px(x);
    double py = m.py(y);
    if (rounded_dots_) {
        px = std::floor(px + 0.5);
        py = std::floor(py + 0.5);
    }
    if (!(px >= 0 && px < m.w && py >= 0 && py < m.h)) return std::nullopt;  // NaN too
    return QPoint(int(std::floor(px)), int(std::floor(py)));
}

std::optional<QPoint> GraphOverlay::marker_pixel(TraceCurve curve) const {
    const int i = marker_[int(curve)];
    const SampleStore& s = samples_;
    if (i < 1 || i > s.sample_count) return std::nullopt;
    return dot_pixel(s.sample_x[i], curve_values(s, curve)[i], mapping());
}

void GraphOverlay::paint_grid(QPainter& painter, const PlotMapping& m) const {
    // The numbers' font as the painter holds it, for its device.
    painter.setFont(overlay_label_font());
    const QFont font = painter.font();
    if (!grid_labels_ || !(grid_labels_->mapping == m) || grid_labels_->font != font) {
        GridLayout layout = grid_layout(m);
        auto labels = grid_label_rects(layout, m, QFontMetrics(font));
        grid_labels_ = GridLabels{m, font, std::move(layout), std::move(labels)};
    }
    const GridLayout& g = grid_labels_->grid;
    const Colour back = surface_.back_colour();
    QColor line = overlay_ink(back);
    line.setAlpha(80);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(line, 0));
    const int w = int(m.w), h = int(m.h);
    const qreal r = painter.device()->devicePixelRatioF();
    if (r == 1) {
        // One-pixel rectangles: the pixels of the cosmetic pen's lines, at a
        // fraction of a line's cost.
        for (const GridLine& l : g.xs) painter.fillRect(QRect(l.pixel, 0, 1, h), line);
        for (const GridLine& l : g.ys) painter.fillRect(QRect(0, l.pixel, w, 1), line);
    } else {
        const int t = device_thickness(r);
        for (const GridLine& l : g.xs) {
            const auto [x, width] = device_band(l.pixel + 0.5, r, t);
            painter.fillRect(QRectF(x, 0, width, h), line);
        }
        for (const GridLine& l : g.ys) {
            const auto [y, height] = device_band(l.pixel + 0.5, r, t);
            painter.fillRect(QRectF(0, y, w, height), line);
        }
    }

    for (const auto& [text, rect] : grid_labels_->labels) {
        painter.fillRect(rect, overlay_halo(back));
        painter.setPen(overlay_ink(back));
        painter.drawText(rect, Qt::AlignCenter, text);
    }
}

std::vector<std::pair<QString, QRect>> grid_label_rects(const GridLayout& g, const PlotMapping& m,
                                                        const QFontMetrics& fm) {
    std::vector<std::pair<QString, QRect>> out;
    const int w = int(m.w), h = int(m.h);
    const int th = fm.height();
    // A number that would run past an edge is moved in until it ends there,
    // and left out when it would then cover its neighbour: cut, "1.05" would
    // read "1.0" beside its line.
    auto place = [&](const QString& label, QRect rect, size_t group_start) {
        const QRect inside(std::clamp(rect.x(), 0, std::max(0, w - rect.width())),
                           std::clamp(rect.y(), 0, std::max(0, h - rect.height())), rect.width(),
                           rect.height());
        if (inside != rect && out.size() > group_start && out.back().second.intersects(inside)) return;
        out.push_back({label, inside});
    };
    // Under the x axis (above it at the bottom edge); right of the y axis
    // (left of it at the right edge). 0 is written once, at the origin's corner.
    const bool below = g.label_row + 2 + th <= h;
    for (const GridLine& l : g.xs) {
        if (l.value == 0) continue;
        const int tw = fm.horizontalAdvance(l.label) + 2;
        const int top = below ? g.label_row + 2 : g.label_row - 1 - th;
        place(l.label, QRect(l.pixel + 2, top, tw, th), 0);
    }
    const size_t ys_start = out.size();
    for (const GridLine& l : g.ys) {
        const int tw = fm.horizontalAdvance(l.label) + 2;
        const bool right = g.label_col + 3 + tw <= w;
        const int left = right ? g.label_col + 3 : g.label_col - 2 - tw;
        place(l.label, QRect(left, l.pixel - th - 1, tw, th), ys_start);
    }
    return out;
}

void GraphOverlay::paint_markers(QPainter& painter, const PlotMapping& m) const {
    (void)m;
    const Colour back = surface_.back_colour();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const qreal r = painter.device()->devicePixelRatioF();
    for (TraceCurve c : {TraceCurve::main, TraceCurve::derivative}) {
        const std::optional<QPoint> p = marker_pixel(c);
        if (!p) continue;
        const double cx = p->x() + 0.5, cy = p->y() + 0.5;
        if (r != 1) {
            // The same arms in whole device pixels: the ink round(r) thick,
            // its halo three times that.
            const int t = device_thickness(r);
            for (const auto& [colour, thickness] :
                 {std::pair{overlay_halo(back), 3 * t}, std::pair{overlay_ink(back), t}}) {
                const auto [y, height] = device_band(cy, r, thickness);
                const auto [x, width] = device_band(cx, r, thickness);
                for (const double sign : {-1.0, 1.0}) {
                    const double near = device_round(cx + sign * 2, r), far = device_round(cx + sign * 7, r);
                    painter.fillRect(QRectF(std::min(near, far), y, std::abs(far - near), height), colour);
                    const double near_y = device_round(cy + sign * 2, r),
                                 far_y = device_round(cy + sign * 7, r);
                    painter.fillRect(QRectF(x, std::min(near_y, far_y), width, std::abs(far_y - near_y)),
                                     colour);
                }
            }
            continue;
        }
        // A cross with a gap that leaves the dot itself visible, each arm
        // edged in the halo colour so it reads on any background and curve.
        for (const auto& [pen, width] :
             {std::pair{overlay_halo(back), 3.0}, std::pair{overlay_ink(back), 1.0}}) {
            painter.setPen(QPen(pen, width, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(QPointF(cx - 7, cy), QPointF(cx - 2, cy));
            painter.drawLine(QPointF(cx + 2, cy), QPointF(cx + 7, cy));
            painter.drawLine(QPointF(cx, cy - 7), QPointF(cx, cy - 2));
            painter.drawLine(QPointF(cx, cy + 2), QPointF(cx, cy + 7));
        }
    }
}

void GraphOverlay::set_marks(bool shown, std::vector<PointMark> marks) {
    marks_shown_ = shown;
    marks_ = shown ? std::move(marks) : std::vector<PointMark>{};
    repaint_later();
}

void GraphOverlay::set_tangent(std::optional<TangentLine> t) {
    tangent_ = std::move(t);
    repaint_later();
}

void GraphOverlay::paint_onto(QPainter& painter, bool with_markers) const {
    const PlotMapping m = mapping();
    painter.save();
    if (grid_shown_) paint_grid(painter, m);
    if (marks_shown_) paint_marks(painter, marks_, m, surface_.back_colour(), rounded_dots_);
    if (tangent_) paint_tangent(painter, *tangent_, m, surface_.back_colour());
    if (with_markers) paint_markers(painter, m);
    painter.restore();
}

QImage GraphOverlay::composed_image(bool with_markers) const {
    // A deep copy: the surface keeps drawing straight into its own buffer.
    QImage image = surface_.image().copy();
    if (grid_shown_ || marks_shown_ || tangent_ || with_markers) {
        QPainter painter(&image);
        paint_onto(painter, with_markers);
    }
    return image;
}

}  // namespace tavolan
