#pragma once
// The graph view of a main window: the drawing surface Picture1, the zoom bar
// and the three readouts, with the Viewport and the SampleStore. The host
// window supplies its sampling pass and its plot pass.

#include "controls.h"
#include "plot_sink.h"
#include "sample_store.h"
#include "surface.h"
#include "viewport.h"

#include <QLabel>
#include <QObject>

#include <functional>

namespace tavolan {

class GraphView : public QObject {
    Q_OBJECT
public:
    // Creates the controls as children of the main window; the zoom bar's
    // height is the one thing in which the two programs differ.
    GraphView(QWidget* form, int zoom_bar_height);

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

    // The host's sampling pass (ends with its plot pass) and plot pass.
    std::function<void()> calc_bystep;
    std::function<void()> pixel_func;
    // The host's plot pass into another sink with the given mapping (the SVG
    // export's vector sink, with the mapping of the picture shown).
    std::function<void(PlotSink&, const Viewport&)> pixel_func_into;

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
};

}  // namespace tavolan
