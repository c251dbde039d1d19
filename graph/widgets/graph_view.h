#pragma once
// The graph view of a main window: the drawing surface Picture1, the zoom bar
// and the three readouts, with the Viewport and the SampleStore. The host
// window supplies its sampling pass and its plot pass.

#include "graph/core/sample_store.h"
#include "graph/core/viewport.h"
#include "graph/widgets/graph_host.h"
#include "toolkit/widgets/controls.h"
#include "toolkit/widgets/surface.h"

#include <QLabel>
#include <QObject>
#include <QPointer>

namespace tavolan {

class GraphExtras;
class GraphOverlay;
class KeyboardTrace;
class ShiftTrace;
class ZoomAtPointer;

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
    // The helpers go first, with their event filters: the surface outlives
    // the view (it is a later child of the form) and its own destruction
    // still sends it focus events.
    ~GraphView() override;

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
    // Null once the view has let its helpers go.
    GraphExtras* extras() const;
    GraphOverlay* overlay() const;
    KeyboardTrace* trace() const;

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
    // Removes the helpers' event filters and deletes them, newest first; also
    // when the surface goes before the view. The overlay is the surface's
    // child, so each is watched rather than owned outright.
    void release_helpers();

    GraphHost& host_;
    QPointer<QWidget> surface_;  // a QWidget: it is read while the surface is being destroyed
    QPointer<GraphExtras> extras_;
    QPointer<GraphOverlay> overlay_;
    QPointer<ZoomAtPointer> zoom_;
    QPointer<ShiftTrace> shift_;
    QPointer<KeyboardTrace> trace_;
};

}  // namespace tavolan
