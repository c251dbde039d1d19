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

#include "graph/core/frame.h"
#include "graph/core/plot_rules.h"
#include "graph/core/plot_sink.h"
#include "graph/core/sample_store.h"
#include "graph/core/viewport.h"
#include "toolkit/widgets/surface.h"

namespace tavolan {

class PictureDrawing : public SurfaceDrawing {
public:
    // The same drawing into another sink.
    virtual void draw_into(PlotSink& sink) const = 0;
};

class FrameDrawing final : public PictureDrawing {
public:
    FrameDrawing(double origin_x, double origin_y, double w, double h)
        : origin_x_(origin_x), origin_y_(origin_y), w_(w), h_(h) {}
    void draw_on(Surface& s) const override {
        s.draw_pass([&](auto& w) { draw_frame(w, origin_x_, origin_y_, w_, h_); });
    }
    void draw_into(PlotSink& s) const override { draw_frame(s, origin_x_, origin_y_, w_, h_); }

private:
    double origin_x_, origin_y_, w_, h_;
};

// quintplot's plot pass: both curves as unrounded dots.
class ExactDotsDrawing final : public PictureDrawing {
public:
    ExactDotsDrawing(const SampleStore& samples, const Viewport& view, double w, double h, Colour main,
                     Colour deriv)
        : samples_(samples), view_(view), w_(w), h_(h), main_(main), deriv_(deriv) {}
    void draw_on(Surface& s) const override {
        s.draw_pass([&](auto& w) { draw(w); });
    }
    void draw_into(PlotSink& s) const override { draw(s); }

private:
    // Forced inline into the surface's pass, so that its writer is a local
    // there and stays in registers, as the plot rules' own comments ask.
    template <class Sink>
    [[gnu::always_inline]] void draw(Sink& sink) const {
        plot_exact_dots(sink, samples_, view_, w_, h_, main_, deriv_);
    }
    const SampleStore& samples_;
    Viewport view_;
    double w_, h_;
    Colour main_, deriv_;
};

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
    const PenMarkers& pen_markers() const { return pen_; }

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
