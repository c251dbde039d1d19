#pragma once
// The 増減表 of the curve shown, as a Japanese class writes it: a row of x
// from the view's left edge to its right edge through every critical point
// (and pole, domain edge or jump), one column between two of them for the
// sign of y' and the arrow, the rows y', y and, on request, y'' with the
// curvature and the inflections. Also the table of values and the tangent's
// equation. The numbers come from the caller's own arithmetic. No widget
// include.

#include "graph/core/curve_points.h"
#include "graph/core/plot_mapping.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace tavolan {

struct ChangeCell {
    QString text;    // as shown and copied (the arrows as ↗ ↘)
    QString spoken;  // what a screen reader says, when it differs (増加, 減少)
    QString said() const { return spoken.isEmpty() ? text : spoken; }
};

struct ChangeColumn {
    QString header;  // 左端, 極大, 区間, 右端, …
    double x = 0;    // where Enter moves the trace (an interval's middle)
    int stop = -1;   // the point of interest it is, -1 for none
    bool interval = false;
    ChangeCell x_cell, dy, y, d2y;
};

struct ChangeTable {
    QString message;      // said instead of a table (a constant), else empty
    bool second = false;  // the y'' row is included
    std::vector<ChangeColumn> columns;
    QStringList row_headers() const;
    // Every cell as a tab-separated text with a header row, for a spreadsheet.
    QString tsv() const;
};

// The arithmetic of the picture shown: y, y' as the program computes them
// (the difference quotient in nestplot), y'' where it is known (else null).
struct CurveArithmetic {
    std::function<double(double)> y, dy, d2y;
    bool quotient = false;  // y' is a difference quotient: its row is named so
};

// The table over [lo, hi] of the main curve's points pts, numbers to the
// digits of the picture drawn with m; with_second adds the y'' row and the
// inflections.
ChangeTable change_table(const CurvePoints& pts, double lo, double hi, const CurveArithmetic& f,
                         const PlotMapping& m, bool with_second);

// The rows of a table of values: x, y, y' for count x from start by step.
// Empty with a reason in error when the input is no such table.
struct ValueRows {
    std::vector<QStringList> rows;
    QString error;
};
ValueRows value_rows(double start, double step, double count, const CurveArithmetic& f);
inline constexpr int kMaxValueRows = 1000;

// The tangent at (x0, y0) with slope s, "接線 y = 0.75x - 0.25", numbers
// with six significant digits.
QString tangent_equation(double x0, double y0, double s);

}  // namespace tavolan
