#pragma once
// The texts of the pointer over the surface: its coordinates to as many digits
// as the zoom needs, and with Shift held the value on the curve (the sample of
// the last pass nearest the pointer's x). ShiftTrace keeps the overlay's trace
// marker on that sample while Shift is held over the surface.

#include "graph/core/plot_mapping.h"
#include "graph/core/sample_store.h"
#include "graph/core/trace_cursor.h"

#include <QObject>
#include <QString>

namespace tavolan {

class GraphView;

// The sample 1 .. sample_count whose x is nearest to x (the first of two as
// near), or 0 when there are none. The samples' x grow with the index.
int nearest_sample(const SampleStore& s, double x);

// "x = …, y = …, dy/dx = …" of sample i, its numbers as the keyboard trace
// says them on the picture drawn with m.
QString sample_text(const SampleStore& s, int i, const PlotMapping& m);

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
