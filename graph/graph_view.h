#pragma once
// The graph view of a main window: the drawing surface Picture1, the zoom bar
// and the three readouts, with the Viewport and the SampleStore. The host
// window supplies its sampling pass and its plot pass.

#include "graph/graph_host.h"
#include "graph/sample_store.h"
#include "graph/viewport.h"
#include "toolkit/controls.h"
#include "toolkit/surface.h"

#include <QLabel>
#include <QObject>

namespace tavolan {

class GraphExtras;
class GraphOverlay;
class GraphTrace;

// The name the save dialog proposes for the picture: the fallback, or one made
// from the formula of the picture shown when after_formula and something is
// plotted.
struct PictureName {
    QString fallback;
    bool after_formula = false;
};

class GraphView : public QObject {
    Q_OBJECT
public:
    // Creates the controls as children of the main window, and what the view
    // offers beside the drawing (tooltip, export, overlay, traces); the zoom
    // bar's height is the one thing in which the two programs differ.
    GraphView(QWidget* form, GraphHost& host, int zoom_bar_height, PictureName name);

    Surface* Picture1;
    ScrollBar* zoom_vsb;
    TextBox* zoom_txt;
    QLabel* zoom_lbl;
    QLabel* centralx_lbl;
    TextBox* centralx_txt;
    QLabel* centraly_lbl;
    TextBox* centraly_txt;

    Viewport view;
    SampleStore samples;

    GraphHost& host() const { return host_; }
    GraphExtras* extras() const { return extras_; }
    GraphOverlay* overlay() const { return overlay_; }
    GraphTrace* trace() const { return trace_; }

    double W() const { return Picture1->scale_width(); }
    double H() const { return Picture1->scale_height(); }

    void init_view();
    void reset_view();
    void zoom_vsb_change();
    void picture1_mousedown(int button, int shift, float xx, float yy);
    void init_persepective();
    void clear_samples() { samples.clear_samples(); }
    // After a layout rescale: the function origin to the centre of the resized
    // surface (home and zoom kept), a fresh frame, the stored samples again.
    void redraw_after_rescale();

private:
    GraphHost& host_;
    GraphExtras* extras_;
    GraphOverlay* overlay_;
    GraphTrace* trace_;
};

}  // namespace tavolan
