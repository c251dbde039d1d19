#include "graph/widgets/graph_overlay.h"

#include "graph/widgets/drawn_picture.h"
#include "toolkit/core/dot_stamp.h"
#include "toolkit/widgets/surface.h"

#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace tavolan {

namespace {

constexpr int kMarkerReach = 5;  // from the dot's centre to the marker's edges
constexpr int kReadoutPad = 3;   // inside the readout's frame

// Weighted brightness from 0 to 255. Pure green gives about 150 and so counts as light against the
// threshold of 128, pure blue about 29 and counts as dark.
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
        // Presses, moves and tooltips have to reach the surface underneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(surface->rect());
        // A child added to a parent that is already visible stays hidden until it is shown.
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

// No layout manages the layer, so it keeps its old size until this is called.
void GraphOverlay::follow_surface_size() {
    if (layer_) layer_->setGeometry(surface_.rect());
}

// The layer is held by layer_ and is also a child of the surface, which deletes its children.
// Releasing it here first prevents a second deletion; afterwards layer_ is null, which the two
// methods above check for.
void GraphOverlay::surface_going() {
    layer_.reset();
}

// Only the index is stored, so a marker moves with its sample when the curve is plotted anew.
// Repeating the index asks for no repaint.
void GraphOverlay::show_marker(TraceCurve curve, int sample_index) {
    if (marker_[int(curve)] == sample_index) return;
    marker_[int(curve)] = sample_index;
    repaint_later();
}

void GraphOverlay::hide_marker(TraceCurve curve) {
    // Samples count from 1, so marker_pixel() finds nothing to show for -1.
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

// Asking may take a new snapshot, so even a const call or a paint can update the surface's
// description and announce it.
PlotMapping GraphOverlay::mapping() const {
    return drawn_.mapping();
}

GridLayout GraphOverlay::grid() const {
    return grid_layout(mapping());
}

// The pixel a plotted dot falls on, or none outside the picture. Rounding comes before the range
// test: px = -0.3 becomes 0 and is kept with rounded dots, but is outside without them.
std::optional<QPoint> GraphOverlay::dot_pixel(double x, double y, const PlotMapping& m) const {
    double px = m.px(x);
    double py = m.py(y);
    if (rounded_dots_) {
        px = std::floor(px + 0.5);
        py = std::floor(py + 0.5);
    }
    // Has to precede the conversion to int, which is undefined for NaN and for values an int
    // cannot hold.
    if (!(px >= 0 && px < m.w && py >= 0 && py < m.h)) return std::nullopt;  // NaN too
    return QPoint(int(std::floor(px)), int(std::floor(py)));
}

std::optional<QPoint> GraphOverlay::marker_pixel(TraceCurve curve) const {
    const int i = marker_[int(curve)];
    const SampleStore& s = samples_;
    // An index kept from a longer sampling pass may now lie beyond the last sample.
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
        // The inner max keeps the clamp's upper bound from falling below 0 when a number is larger
        // than the picture; it then starts at 0. With w = 400, a number 24 wide at x = 390 moves
        // to 376.
        const QRect inside(std::clamp(rect.x(), 0, std::max(0, w - rect.width())),
                           std::clamp(rect.y(), 0, std::max(0, h - rect.height())), rect.width(),
                           rect.height());
        // Only a number that was moved is tested, and only against the last one kept in its own
        // group, so a y number is never dropped here because of an x number.
        if (inside != rect && out.size() > group_start && out.back().second.intersects(inside)) return;
        out.push_back({label, inside});
    };
    // Under the x axis (above it at the bottom edge); right of the y axis
    // (left of it at the right edge). 0 is written once, at the origin's corner.
    const bool below = g.label_row + 2 + th <= h;
    for (const GridLine& l : g.xs) {
        if (l.value == 0) continue;
        const int tw = fm.horizontalAdvance(l.label) + 2;
        // With h = 300 and th = 12, an axis at row 286 still has its numbers below, ending at 300;
        // at row 287 they go above, starting at 274.
        const int top = below ? g.label_row + 2 : g.label_row - 1 - th;
        place(l.label, QRect(l.pixel + 2, top, tw, th), 0);
    }
    const size_t ys_start = out.size();
    for (const GridLine& l : g.ys) {
        const int tw = fm.horizontalAdvance(l.label) + 2;
        const bool right = g.label_col + 3 + tw <= w;
        // On the left the number ends two pixels short of the axis column.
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
    const int t = r == 1 ? 1 : device_thickness(r);
    for (TraceCurve c : {TraceCurve::main, TraceCurve::derivative}) {
        const std::optional<QPoint> p = marker_pixel(c);
        if (!p) continue;
        const double cx = p->x() + 0.5, cy = p->y() + 0.5;
        // A hollow square around the dot, which stays visible inside it:
        // nothing like the centre cross's long straight arms. Each edge is
        // edged in the halo colour so it reads on any background and curve,
        // in whole device pixels on a finer screen.
        for (const auto& [colour, thickness] :
             {std::pair{overlay_halo(back), 3 * t}, std::pair{overlay_ink(back), t}}) {
            const auto [left, left_w] = device_band(cx - kMarkerReach, r, thickness);
            const auto [right, right_w] = device_band(cx + kMarkerReach, r, thickness);
            const auto [top, top_h] = device_band(cy - kMarkerReach, r, thickness);
            const auto [bottom, bottom_h] = device_band(cy + kMarkerReach, r, thickness);
            const double across = right + right_w - left, down = bottom + bottom_h - top;
            painter.fillRect(QRectF(left, top, across, top_h), colour);
            painter.fillRect(QRectF(left, bottom, across, bottom_h), colour);
            painter.fillRect(QRectF(left, top, left_w, down), colour);
            painter.fillRect(QRectF(right, top, right_w, down), colour);
        }
    }
    paint_readout(painter);
}

void GraphOverlay::set_readout(TraceCurve curve, const QString& text) {
    if (readout_ == text && readout_curve_ == curve) return;
    readout_ = text;
    readout_curve_ = curve;
    repaint_later();
}

QStringList GraphOverlay::readout_lines() const {
    const QFontMetrics fm(QToolTip::font());
    // As the Shift trace's tooltip: one value a line where the line is too wide.
    if (fm.horizontalAdvance(readout_) + 2 * kReadoutPad + 2 > surface_.scale_width())
        return readout_.split(QStringLiteral(", "));
    return {readout_};
}

std::optional<QRect> GraphOverlay::readout_rect() const {
    if (readout_.isEmpty()) return std::nullopt;
    const std::optional<QPoint> p = marker_pixel(readout_curve_);
    if (!p) return std::nullopt;
    const QFontMetrics fm(QToolTip::font());
    const QStringList lines = readout_lines();
    int width = 0;
    for (const QString& l : lines) width = std::max(width, fm.horizontalAdvance(l));
    const int w = surface_.scale_width(), h = surface_.scale_height();
    const QSize size(std::min(w, width + 2 * kReadoutPad + 2),
                     std::min(h, int(lines.size()) * fm.height() + 2 * kReadoutPad + 2));
    // Below and right of the marker, else on the side that has room, and
    // always inside the surface.
    const int gap = kMarkerReach + 4;
    int x = p->x() + gap, y = p->y() + gap;
    if (x + size.width() > w) x = p->x() - gap - size.width() + 1;
    if (y + size.height() > h) y = p->y() - gap - size.height() + 1;
    x = std::clamp(x, 0, w - size.width());
    y = std::clamp(y, 0, h - size.height());
    return QRect(QPoint(x, y), size);
}

void GraphOverlay::paint_readout(QPainter& painter) const {
    const std::optional<QRect> rect = readout_rect();
    if (!rect) return;
    // The tooltip's own look, so that it reads as the Shift trace's values do.
    const QPalette tip = QToolTip::palette();
    painter.fillRect(*rect, tip.color(QPalette::ToolTipBase));
    painter.setPen(QPen(tip.color(QPalette::ToolTipText), 0));
    painter.drawRect(rect->adjusted(0, 0, -1, -1));
    painter.setFont(QToolTip::font());
    const QFontMetrics fm(painter.font());
    int y = rect->top() + 1 + kReadoutPad;
    for (const QString& line : readout_lines()) {
        painter.drawText(
            QRect(rect->left() + 1 + kReadoutPad, y, rect->width() - 2 - 2 * kReadoutPad, fm.height()),
            Qt::AlignLeft | Qt::AlignVCenter, line);
        y += fm.height();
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
