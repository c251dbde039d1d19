#pragma once
// What the graph view draws on its surface, kept by the surface until the next
// clear: the frame and each plot pass, with the mapping, size and colours they
// were drawn with. The surface draws them again at a new pixel density, and
// the vector export draws exactly them, so both show what the screen shows
// (nothing after a background colour change, no frame under nestplot's
// redraw after a tuner apply).
//
// A plot pass reads the sample store when it is drawn again. The samples
// change only in a sampling pass, which runs after the frame drawing cleared
// the surface and so after every kept pass is gone.

#include "graph/core/plot_sink.h"
#include "toolkit/widgets/surface.h"

namespace tavolan {

class PictureDrawing : public SurfaceDrawing {
public:
    // The same drawing into another sink.
    virtual void draw_into(PlotSink& sink) const = 0;
};

}  // namespace tavolan
