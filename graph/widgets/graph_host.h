#pragma once
// What a graph view asks of the main window that carries it: its sampling
// pass, the rule and colours of its plot pass, the formula they plot, and
// where a warning goes. The main window implements it; the view calls it,
// never a callback that may be unset.

#include "graph/core/change_table.h"
#include "graph/core/curve_points.h"
#include "graph/core/trace_curve.h"
#include "toolkit/core/colour.h"

#include <QString>

namespace tavolan {

// The two programs' plot rules (graph/core/plot_rules.h).
enum class PlotRule {
    exact_dots,           // quintplot: both curves as unrounded dots
    rounded_joined_dots,  // nestplot: dots on whole pixels, joined by lines when asked
};

// How the plot pass draws: its rule and the curves' colours.
struct PlotStyle {
    PlotRule rule = PlotRule::exact_dots;
    Colour main = 0, deriv = 0;
    bool join = false;  // the rounded rule's lines
};

class GraphHost {
public:
    virtual ~GraphHost() = default;

    // The sampling pass ("calculate by step": the function and its derivative
    // at each step of the x grid into the view's samples); it ends with the
    // view's plot pass (pixel_func, "the function to pixels").
    virtual void calc_bystep() = 0;
    // The plot pass's rule and colours, asked at every pass.
    virtual PlotStyle plot_style() const = 0;
    // The formula the passes plot, in the host's own form, for the surface's
    // description and the picture's name; empty when none is known.
    virtual QString plotted_formula() const = 0;
    // The program's modal warning.
    virtual void warn(const QString& text) = 0;
    // The points of interest of a curve of the last sampling pass, from the
    // host's own copy of that pass's function and view (never the boxes or
    // the panel as edited since).
    virtual CurvePoints curve_points(TraceCurve curve) const = 0;
    // Whether its curves can break (poles, jumps, domain edges).
    virtual bool curves_can_break() const = 0;
    // The last sampling pass's arithmetic at any x, from the same copy: the
    // 増減表, the value at a typed x and the tangent compute with it.
    virtual CurveArithmetic pass_arithmetic() const = 0;
};

}  // namespace tavolan
