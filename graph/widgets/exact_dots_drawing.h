#pragma once
// quintplot's plot pass, kept by the surface with its picture.

#include "graph/core/plot_rules.h"
#include "graph/core/sample_store.h"
#include "graph/core/viewport.h"
#include "graph/widgets/picture_drawing.h"

namespace tavolan {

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

}  // namespace tavolan
