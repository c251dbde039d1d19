#pragma once
// The frame of every picture, kept by the surface with it.

#include "graph/core/frame.h"
#include "graph/widgets/picture_drawing.h"

namespace tavolan {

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

}  // namespace tavolan
