#pragma once
// The graph view of a main window: the drawing surface Picture1, the zoom bar
// and the three readouts, with the Viewport and the SampleStore, and what the
// view offers beside the drawing (the picture's description, the overlay, the
// tooltip, export, the keyboard and Shift traces, zoom at the pointer). The
// host window supplies its sampling pass and the rule and colours of its plot
// pass; the view runs the passes. The two programs' views differ in the zoom
// bar's height and the picture's name (the constructor's arguments) and in
// what their hosts answer.
//
// The view is the only one that watches the surface: one event filter hands
// each event to the helpers in a written order, and each helper is given only
// what it works on. No helper reaches another except through what the view
// hands it.
//
// A click on quintplot's surface, in order:
//   Surface::mousePressEvent emits mouse_down (x, y in pixels)
//   GraphView::picture1_mousedown: Viewport::pan puts the clicked pixel at the centre
//   GraphView::init_persepective: the surface cleared, a FrameDrawing (axes, grid),
//     the centre computed and written to centralx_txt and centraly_txt
//   GraphHost::calc_bystep, that is Form1::calc_bystep: keeps the pass's function
//     and view, sample_polynomial fills samples, then Form1::pixel_func
//   GraphView::pixel_func: the host's plot_style, an ExactDotsDrawing drawn on the
//     surface (plot_rules.h into its writer), the pass's points, marks and windows
//   Surface::flush (queued, once per pass): the dirty part repainted, flushed emitted
//   GraphView::picture_flushed: the picture's description, the trace's point
// Go: Form1::go_btn_click checks each coefficient box (coef_txt_lostfocus, which
// may warn), writes both formula boxes, GraphView::reset_view (Viewport::reset,
// the readouts, the zoom to two decimals, init_persepective), then calc_bystep
// as above. nestplot's Go is reset_view, clear_samples and its calc_bystep (the
// panel's function through sample_function), drawn as a RoundedJoinedDrawing.

#include "graph/core/notch_counter.h"
#include "graph/core/picture_name.h"
#include "graph/core/sample_store.h"
#include "graph/core/viewport.h"
#include "graph/widgets/drawn_picture.h"
#include "graph/widgets/graph_host.h"
#include "graph/widgets/graph_overlay.h"
#include "graph/widgets/keyboard_trace.h"
#include "graph/widgets/pass_points.h"
#include "graph/widgets/picture_export.h"
#include "graph/widgets/surface_tip.h"
#include "toolkit/widgets/controls.h"
#include "toolkit/widgets/surface.h"

#include <QLabel>
#include <QObject>
#include <QPointF>

#include <functional>
#include <memory>
#include <vector>

class QShortcut;
class QWheelEvent;

namespace tavolan {

inline const QString kGridShown = QStringLiteral("目盛り線を表示しました");
inline const QString kGridHidden = QStringLiteral("目盛り線を消しました");

class GraphView : public QObject {
    Q_OBJECT
public:
    // Creates the controls as children of the main window; the zoom bar's
    // height is the one thing in which the two programs differ.
    GraphView(QWidget* form, GraphHost& host, int zoom_bar_height, PictureName name);
    // The filters go before the helpers: the surface outlives the view (it is
    // a later child of the form) and its own destruction still sends it focus
    // events.
    ~GraphView() override;

    Surface* Picture1;
    ScrollBar* zoom_vsb = nullptr;
    TextBox* zoom_txt = nullptr;
    QLabel* zoom_lbl = nullptr;
    QLabel* centralx_lbl = nullptr;
    TextBox* centralx_txt = nullptr;
    QLabel* centraly_lbl = nullptr;
    TextBox* centraly_txt = nullptr;

    Viewport view;
    SampleStore samples;

    GraphHost& host() const { return host_; }
    DrawnPicture& drawn() { return drawn_; }
    GraphOverlay& overlay() { return overlay_; }
    const GraphOverlay& overlay() const { return overlay_; }
    SurfaceTip& tip() { return tip_; }
    PictureExport& picture() { return picture_; }
    KeyboardTrace& trace() { return trace_; }
    // The points of interest of the picture shown, computed when first asked.
    PassPoints& points() { return points_; }
    // Ctrl+M: shows or hides the marks of the traced curve's points.
    void toggle_marks();
    const KeyboardTrace& trace() const { return trace_; }
    // False once the surface has gone before the view: nothing reaches the
    // helpers any more.
    bool watches_surface() const { return surface_ != nullptr; }

    double W() const { return Picture1->scale_width(); }
    double H() const { return Picture1->scale_height(); }
    Colour back_colour() const { return Picture1->back_colour(); }
    // Writing the background colour clears the picture.
    void set_back_colour(Colour c) { Picture1->set_back_colour(c); }

    void init_view();
    void reset_view();
    void zoom_vsb_change();
    void picture1_mousedown(int button, int shift, float xx, float yy);
    void init_persepective();
    void clear_samples() { samples.clear_samples(); }
    // The plot pass over the stored samples, by the host's rule and colours.
    void pixel_func();
    // After a layout rescale: the function origin to the centre of the resized
    // surface (home and zoom kept), a fresh frame, the stored samples again.
    void redraw_after_rescale();

    // Zoom at the pointer: the mouse wheel over the surface (with or without
    // Ctrl) moves the zoom bar one step per notch and redraws at once,
    // keeping the function point under the pointer where it is; Ctrl+Plus
    // and Ctrl+Minus do the same about the surface centre, Ctrl+0 goes back
    // to zoom 1. Built from the view's own operations (bar value, centre,
    // sampling and plot passes), so bar, readouts, samples and tooltip agree
    // with the picture. At the bar's limits it stops without a word.
    //
    // Moves the bar to bar (held to its range) and redraws so that the point
    // shown at anchor stays there. Nothing happens when bar and picture
    // already are at that zoom.
    void zoom_to(int bar, QPointF anchor);
    // The point the frame's centre cross marks.
    QPointF zoom_centre() const;
    void zoom_in() { zoom_step(1, zoom_centre()); }
    void zoom_out() { zoom_step(-1, zoom_centre()); }
    void zoom_one() { zoom_to(0, zoom_centre()); }

    // The Shift trace: puts the markers on the sample nearest to the pointer
    // at pos, or takes them away when on_curve is false (the keyboard trace's
    // point then comes back). Returns the sample, 0 for none.
    int follow_pointer(QPointF pos, bool on_curve);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The program-wide filter, installed only while the view needs it: while
    // the pointer is over the surface (Shift pressed or let go without a move
    // of the mouse reaches whichever control has the keyboard) and while the
    // picture's notice is shown (any input in its window takes it away).
    class ProgramWatch final : public QObject {
    public:
        explicit ProgramWatch(GraphView& view) : view_(view) {}
        bool eventFilter(QObject* watched, QEvent* event) override;

    private:
        GraphView& view_;
    };

    void program_event(QObject* watched, QEvent* event);
    void watch_program_as_needed();
    void shift_key(bool held);
    void zoom_step(int notches, QPointF anchor);
    void wheel_turned(const QWheelEvent& wheel);
    void picture_flushed();
    void surface_gone();
    void add_shortcut(const QKeySequence& keys, std::function<void()> action);
    void refresh_marks();
    // The marks, the list and the 増減表 after the points changed.
    void refresh_point_windows();

    GraphHost& host_;
    QWidget* surface_;  // a QWidget: it is read while the surface is being destroyed
    bool pointer_over_ = false;
    bool program_watched_ = false;
    ProgramWatch program_watch_{*this};
    std::vector<std::unique_ptr<QShortcut>> shortcuts_;  // children of the form

    DrawnPicture drawn_;
    GraphOverlay overlay_;
    SurfaceTip tip_;
    PictureExport picture_;
    PassPoints points_;
    KeyboardTrace trace_;
    NotchCounter notches_;
};

}  // namespace tavolan
