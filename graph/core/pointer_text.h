#pragma once
// The texts of the pointer over the surface: its coordinates to as many digits
// as the zoom needs, and with Shift held the value on the curve (the sample of
// the last pass nearest the pointer's x).

#include "graph/core/plot_mapping.h"
#include "graph/core/sample_store.h"

#include <QPointF>
#include <QString>

namespace tavolan {

// The sample 1 .. sample_count whose x is nearest to x (the first of two as
// near), or 0 when there are none. The samples' x grow with the index.
int nearest_sample(const SampleStore& s, double x);

// "x = …, y = …, dy/dx = …" of sample i, its numbers as the keyboard trace
// says them on the picture drawn with m.
QString sample_text(const SampleStore& s, int i, const PlotMapping& m);

// The whole pixel a pointer position falls in; a position far outside (or
// not a number) still names some pixel.
double pixel_index(double v);

// The sample nearest to the centre of the pixel column under the pointer's x
// on the picture drawn with m, 0 when there are none.
int sample_under(const SampleStore& s, const PlotMapping& m, double pointer_x);

// The coordinates of the pixel under the pointer at pos, "x = …, y = …"; with
// on_curve, the nearest sample's text instead when there is one.
QString pointer_text(QPointF pos, const PlotMapping& m, const SampleStore* on_curve = nullptr);

}  // namespace tavolan
