#pragma once
// The 増減表 window (Ctrl+T): the table of the curve shown as a class writes
// it, the value of y and y' at a typed x, and a table of values from a start,
// a step and a count. A window of its main window's own, like the key list:
// it follows the main window's hide and goes with it, is laid out anew at
// every picture, and Escape closes it. In a table Enter moves the main
// window's trace to that column's x or row's x, and Ctrl+C copies the whole
// table as tab-separated text; in a box Ctrl+C stays the box's copy.

#include "graph/core/change_table.h"
#include "graph/widgets/form_window.h"

class QCheckBox;
class QLabel;
class QTableWidget;

namespace tavolan {

class GraphView;
class TextBox;

class ChangeWindow : public FormWindow {
    Q_OBJECT
public:
    ChangeWindow(QWidget* form, GraphView& view);

    QTableWidget* table() const { return table_; }
    QCheckBox* second_check() const { return second_; }  // null where y'' is not known
    TextBox* x_box() const { return x_box_; }
    QLabel* x_result() const { return x_result_; }
    TextBox* start_box() const { return start_; }
    TextBox* step_box() const { return step_; }
    TextBox* count_box() const { return count_; }
    QTableWidget* values() const { return values_; }
    QLabel* values_message() const { return values_message_; }
    const ChangeTable& shown() const { return shown_; }

    // Everything of the picture shown now.
    void refresh();
    // The typed x's values, and the table of values, computed now.
    void value_at_typed_x();
    void make_values();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill_table();
    QString values_tsv() const;

    GraphView& view_;
    QTableWidget* table_;
    QCheckBox* second_ = nullptr;
    QLabel* message_;
    TextBox* x_box_;
    QLabel* x_result_;
    TextBox* start_;
    TextBox* step_;
    TextBox* count_;
    QTableWidget* values_;
    QLabel* values_message_;
    ChangeTable shown_;
    QString last_x_text_;  // the typed x last computed, so that a lost focus does not repeat it
};

// Ctrl+T on the form opens (or brings to the front) its 増減表.
void open_change_window(QWidget* form, GraphView& view);

}  // namespace tavolan
