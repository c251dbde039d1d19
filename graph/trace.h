#pragma once
// The texts of the pointer over the surface: its coordinates to as many digits
// as the zoom needs, and with Shift held the value on the curve (the sample of
// the last pass nearest the pointer's x). ShiftTrace keeps the overlay's trace
// marker on that sample while Shift is held over the surface.

#include "graph/sample_store.h"

#include <QObject>
#include <QString>

namespace tavolan {

class GraphView;

// The coordinate v of a pixel whose neighbours lie pixel_step away, in the
// house number form: four decimals as long as they tell neighbouring pixels
// apart, else as many more as they need, never more than 15 significant digits.
QString pointer_coordinate_text(double v, double pixel_step);

// The sample 1 .. sample_count whose x is nearest to x (the first of two as
// near), or 0 when there are none. The samples' x grow with the index.
int nearest_sample(const SampleStore& s, double x);

// "x = …, y = …, dy/dx = …" of sample i, as the program computed it.
QString sample_text(const SampleStore& s, int i);

class ShiftTrace : public QObject {
    Q_OBJECT
public:
    explicit ShiftTrace(GraphView& graph);

    // Puts the markers on the sample nearest to the pointer at pos, or takes
    // them away when on_curve is false. Returns the sample, 0 for none.
    int follow(QPointF pos, bool on_curve);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    GraphView& graph_;
};

}  // namespace tavolan
