#pragma once
// The keyboard trace as pure code: a point that walks the samples of the last
// pass (1 .. sample_count) on the main or the derivative curve, and the text
// a screen reader reads for it. No widget include.

#include "graph/core/plot_mapping.h"
#include "graph/core/trace_curve.h"

#include <QString>
#include <Qt>

#include <cmath>

namespace tavolan {

enum class TraceKey {
    none,
    left,  // one sample
    right,
    tenth_left,  // one tenth of the width
    tenth_right,
    first,  // the first sample
    last,
    main_curve,        // Up
    derivative_curve,  // Down
};

// The trace key of a key press, or none: Left/Right, the same with Shift,
// Home/End, Up/Down, with no other modifier than the keypad's.
TraceKey trace_key(int key, Qt::KeyboardModifiers modifiers);

class TraceCursor {
public:
    bool active() const { return index_ > 0; }
    int index() const { return index_; }  // 0 while inactive
    TraceCurve curve() const { return curve_; }

    // Applies a key over samples 1 .. count; the point stops at both ends.
    // The first key starts the trace in the middle of the picture (Home and
    // End at their ends). Returns whether the point or its curve changed.
    bool apply(TraceKey key, int count);
    // After a new pass: the point keeps its place in the grid, which is the
    // same column of the picture, unless the grid is shorter now.
    void follow(int count);
    void reset() { *this = TraceCursor{}; }
    // Puts the point on sample index (1 .. count) of its curve, as a point of
    // interest's nearest sample does.
    void jump_to(int index) { index_ = index; }

private:
    int index_ = 0;
    TraceCurve curve_ = TraceCurve::main;
};

// The coordinate v of a pixel whose neighbours lie pixel_step away: the
// decimals that tell neighbouring pixels apart (none where a pixel is wider
// than 1), never more than 15 significant digits, every finite value finite;
// a value that rounds to zero is "0", without a sign.
QString pointer_coordinate_text(double v, double pixel_step);

// The numbers of a point of the picture drawn with m: x to the digits one
// pixel in x needs, a value (y or y') to those one pixel in y needs, a slope
// as a value but with at most six significant digits.
QString x_number(double x, const PlotMapping& m);
QString value_number(double y, const PlotMapping& m);
QString slope_number(double dy, const PlotMapping& m);
// x of a sample whose neighbouring samples stand at before and after (NaN for
// none): where x's pixel digits would say the same for a neighbour, the
// digits that tell the samples apart, so that every move sounds new.
QString trace_x_number(double x, double before, double after, const PlotMapping& m);
// The zoom as it is said: a power of two below 1 as "2 の -10 乗".
QString zoom_words(double zoom);

// What the screen reader hears for a sample: "x = 0.5, y = 0.125, 傾き 0.75"
// on the main curve, "導関数 x = 0.5, y' = 0.75" on the derivative, numbers as
// above. A point whose dot lights no pixel of the picture drawn with m keeps
// its numbers and says the side it is off ("y = 1.92、画面より上"); a value that
// is not a number or infinite is said in words. rounded_dots: the dots stand
// on whole pixels (nestplot's rule), else where the mapping truncates. At the
// first or last sample the end is named. before_x and after_x: the x of the
// neighbouring samples, as trace_x_number takes them.
QString trace_text(TraceCurve curve, double x, double y, double dy, const PlotMapping& m, bool first = false,
                   bool last = false, bool rounded_dots = false, double before_x = std::nan(""),
                   double after_x = std::nan(""));

}  // namespace tavolan
