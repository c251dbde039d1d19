#pragma once
// nestplot's plot pass, kept by the surface with its picture.

#include "graph/core/plot_rules.h"
#include "graph/core/sample_store.h"
#include "graph/core/viewport.h"
#include "graph/widgets/picture_drawing.h"

namespace tavolan {

// nestplot's plot pass: rounded dots, joined by lines when asked. The pen
// markers it leaves are those of its last drawing (every drawing starts them
// afresh, so a redraw leaves the same ones).
class RoundedJoinedDrawing final : public PictureDrawing {
public:
    RoundedJoinedDrawing(const SampleStore& samples, const Viewport& view, double w, double h, Colour main,
                         Colour deriv, bool join)
        : samples_(samples), view_(view), w_(w), h_(h), main_(main), deriv_(deriv), join_(join) {}
    void draw_on(Surface& s) const override {
        s.draw_pass([&](auto& w) { draw(w); });
    }
    void draw_into(PlotSink& s) const override { draw(s); }

private:
    template <class Sink>
    [[gnu::always_inline]] void draw(Sink& sink) const {  // inline as ExactDotsDrawing's
        plot_rounded_joined_dots(sink, pen_, samples_, view_, w_, h_, main_, deriv_, join_);
    }
    const SampleStore& samples_;
    Viewport view_;
    double w_, h_;
    Colour main_, deriv_;
    bool join_;
    mutable PenMarkers pen_;
};

}  // namespace tavolan
