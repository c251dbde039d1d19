#pragma once
// What a graph view asks of the main window that carries it: its sampling and
// plot passes, and the formula they plot. The main window implements it; the
// view and its extras call it, never a callback that may be unset.

#include <QString>

namespace tavolan {

class GraphHost {
public:
    virtual ~GraphHost() = default;

    // The sampling pass; it ends with the plot pass.
    virtual void calc_bystep() = 0;
    // The plot pass over the stored samples, into the surface.
    virtual void pixel_func() = 0;
    // The formula the passes plot, in the host's own form, for the surface's
    // description and the picture's name; empty when none is known.
    virtual QString plotted_formula() const = 0;
};

}  // namespace tavolan
