#pragma once

#include "toolkit/core/colour.h"

#include <QListWidget>

namespace tavolan {

// A list box as a classic toolkit draws one: rows one em of its font high, texts
// clipped rather than elided (two kinds that differ only at their end must not
// look alike), each item's full text also its tooltip and accessible name.
class ListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent);
    void add_item(const QString& text);
    // A narrow vertical scroll bar, for lists whose longest item needs the room.
    void set_slim_scroll_bar();
    // Rows of the given height instead of one line of the list's font.
    void set_row_height(int pixels);
    // Writes the selected position (-1 for none) and raises the click event,
    // also when the position does not change.
    void write_index(int index);
    int index() const { return currentRow(); }
    void set_back_colour(Colour c);
signals:
    void list_clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

private:
    void focus_current_row();

    class RowDelegate;
    RowDelegate* rows_;
    bool writing_ = false;
    int row_at_press_ = -2;
};

}  // namespace tavolan
