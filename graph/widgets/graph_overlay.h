#pragma once
// What is shown over the drawing surface without ever being drawn into its
// image: the trace marker (a small hollow square around a sample of the last pass) and,
// on request, grid lines with axis numbers. It paints on a transparent layer,
// a child of the surface that follows its size; mouse events pass through it
// to the surface. It maps samples with the mapping of the picture shown
// (DrawnPicture), so it agrees with the picture, not with a zoom bar that
// moved without a redraw.
//
// Trace marker API (used by the Shift trace and by any other trace):
//   GraphOverlay& o = graph.overlay();
//   o.show_marker(TraceCurve::main, i);        // square on sample i's y
//   o.show_marker(TraceCurve::derivative, i);  // and on its dy/dx
//   o.hide_marker(TraceCurve::main);           // or hide_markers() for both
//   o.marker_sample(TraceCurve::main);         // -1 when none is shown
//   o.marker_pixel(TraceCurve::main);          // where the marker stands
//   o.repaint_later();                         // after the samples or picture changed
// Sample indices are those of SampleStore, 1 .. sample_count; an index outside
// them, or a sample whose dot lies off the surface, shows no marker.

#include "graph/core/grid_layout.h"
#include "graph/core/plot_mapping.h"
#include "graph/core/trace_curve.h"
#include "graph/widgets/point_marks.h"
#include "toolkit/core/colour.h"

#include <QFontMetrics>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QPainter;

namespace tavolan {

class DrawnPicture;
class Surface;
struct SampleStore;

class GraphOverlay {
public:
    GraphOverlay(Surface& surface, const SampleStore& samples, DrawnPicture& drawn);
    ~GraphOverlay();

    // --- trace marker ---
    void show_marker(TraceCurve curve, int sample_index);
    void hide_marker(TraceCurve curve);
    void hide_markers();
    int marker_sample(TraceCurve curve) const { return marker_[int(curve)]; }
    // The centre pixel of the marked dot, or nothing when no marker is shown.
    std::optional<QPoint> marker_pixel(TraceCurve curve) const;
    // Asks for a repaint; the marker and grid are laid out again from the
    // samples and the picture's mapping at that time.
    void repaint_later();
    // The layer takes the surface's size again.
    void follow_surface_size();
    // The surface is going: the layer, its child, goes now while the surface
    // still holds it.
    void surface_going();

    // The values of the keyboard trace's point, written beside its marker on
    // the curve given, inside the surface; an empty text shows none.
    void set_readout(TraceCurve curve, const QString& text);
    const QString& readout() const { return readout_; }
    // Where the readout stands now, in pixels; nothing when it is not shown.
    std::optional<QRect> readout_rect() const;

    // The rounded-dot rule puts its dots on whole pixels, the exact-dot rule
    // truncates: the marker stands on the dot as the host's plot pass put it.
    void set_whole_pixel_dots(bool rounded) { rounded_dots_ = rounded; }
    bool whole_pixel_dots() const { return rounded_dots_; }

    // --- marks of the points of interest (Ctrl+M) ---
    bool marks_shown() const { return marks_shown_; }
    // Shows these marks, or none when shown is false.
    void set_marks(bool shown, std::vector<PointMark> marks);
    const std::vector<PointMark>& marks() const { return marks_; }

    // --- the tangent at the trace point (T) ---
    void set_tangent(std::optional<TangentLine> t);
    const std::optional<TangentLine>& tangent() const { return tangent_; }

    // --- grid and axis numbers ---
    bool grid_shown() const { return grid_shown_; }
    void set_grid_shown(bool shown);
    void toggle_grid() { set_grid_shown(!grid_shown_); }
    // The grid as it would be drawn now.
    GridLayout grid() const;

    // Draws what the overlay shows now with any painter: the widget's own
    // paint, the exported PNG and the SVG share it. Export and copy leave the
    // trace marker out: it follows the pointer, and Ctrl+Shift+C itself holds
    // the Shift that shows it.
    void paint_onto(QPainter& painter, bool with_markers = true) const;
    // The surface's picture with the overlay on top, at the pixel model's
    // size: what export and copy take.
    QImage composed_image(bool with_markers = false) const;
    // Whether there is anything to paint over the picture.
    bool shows_anything() const {
        return grid_shown_ || marks_shown_ || tangent_ || marker_[0] >= 0 || marker_[1] >= 0;
    }

private:
    PlotMapping mapping() const;
    std::optional<QPoint> dot_pixel(double x, double y, const PlotMapping& m) const;
    void paint_grid(QPainter& painter, const PlotMapping& m) const;
    void paint_markers(QPainter& painter, const PlotMapping& m) const;
    void paint_readout(QPainter& painter) const;
    // The readout's lines: one, or one value a line where one would not fit.
    QStringList readout_lines() const;

    Surface& surface_;
    const SampleStore& samples_;
    DrawnPicture& drawn_;
    std::unique_ptr<QWidget> layer_;  // a child of the surface
    std::array<int, 2> marker_{-1, -1};
    QString readout_;
    TraceCurve readout_curve_ = TraceCurve::main;
    bool rounded_dots_ = false;
    bool grid_shown_ = false;
    bool marks_shown_ = false;
    std::vector<PointMark> marks_;
    std::optional<TangentLine> tangent_;
    // The grid and its numbers' boxes for the last mapping and font painted:
    // laying the numbers out (formatting and measuring each) took a third of
    // every repaint, and the picture moves far less often than it repaints.
    struct GridLabels {
        PlotMapping mapping;
        QFont font;
        GridLayout grid;
        std::vector<std::pair<QString, QRect>> labels;
    };
    mutable std::optional<GridLabels> grid_labels_;
};

// The axis numbers' boxes for a grid, in the font metrics they are drawn with.
std::vector<std::pair<QString, QRect>> grid_label_rects(const GridLayout& g, const PlotMapping& m,
                                                        const QFontMetrics& fm);

// The font the axis numbers are written in.
QFont overlay_label_font();

// Ink and halo colours readable on the given background.
QColor overlay_ink(Colour background);
QColor overlay_halo(Colour background);

}  // namespace tavolan
