#pragma once
// The list of the points of interest (Ctrl+L): a window of its main window's
// own with a table of 種類 / x / y / 傾き for the curve traced. Enter moves
// the trace to the row's point, Ctrl+C copies the selected rows (all when
// none is selected) with a header row, tab-separated and with 15 digits, for
// a spreadsheet; Escape closes. It follows its main window's hide and goes
// with it, as the key list does, and is laid out anew at every picture.

#include "graph/widgets/form_window.h"

class QTableWidget;

namespace tavolan {

class GraphView;

class PointList : public FormWindow {
    Q_OBJECT
public:
    PointList(QWidget* form, GraphView& view);
    QTableWidget* table() const { return table_; }

    // The rows of the picture shown now.
    void refresh();
    // The text Ctrl+C puts on the clipboard.
    QString copied_text() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void enter_row(int row);

    GraphView& view_;
    QTableWidget* table_;
};

// Ctrl+L on the form opens (or brings to the front) its list of points.
void open_point_list(QWidget* form, GraphView& view);

}  // namespace tavolan
