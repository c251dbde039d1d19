#pragma once
// Controls that raise their events the way the windows expect: a write of a
// value raises the change or click event as a user edit does, text boxes report
// losing the focus and being clicked, scroll bars report key presses before
// taking their own arrow step.

#include "toolkit/core/colour.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

namespace tavolan {

// Places a control at left, top with width x height in its window's pixels.
void place(QWidget* control, int left, int top, int width, int height);

class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent, const QString& text = {});
    // Writes the text; a different text raises the change event (textChanged).
    // The cursor goes to the start, so a text longer than the box shows its
    // beginning, as the box's text at start does.
    void write(const QString& text);
    // True while write() writes: a program's text, not its user's.
    bool writing() const { return writing_; }
signals:
    void lost_focus();
    void clicked();

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool writing_ = false;
};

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
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

private:
    void focus_current_row();

    class RowDelegate;
    RowDelegate* rows_;
    bool writing_ = false;
    int row_at_press_ = -2;
};

// The change event (valueChanged) is raised when the value changes, not at
// every place a dragged thumb passes: the drag raises the scroll event
// (sliderMoved), the change follows once, when the thumb is let go.
// The key codes a scroll bar's key-down event reports for the arrow keys.
enum ArrowKeyCode : int { kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40 };

class ScrollBar : public QScrollBar {
    Q_OBJECT
public:
    ScrollBar(Qt::Orientation orientation, QWidget* parent);
signals:
    // Raised before the bar's own arrow step, with the key code (an
    // ArrowKeyCode for the arrows, else Qt's key) and the modifiers.
    void key_down(int key_code, Qt::KeyboardModifiers shift);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A command button whose caption wraps when the button is too narrow for it.
class Button : public QPushButton {
    Q_OBJECT
public:
    Button(QWidget* parent, const QString& caption);
    QSize minimumSizeHint() const override;
    // Where the caption is drawn: inside the button's bevel.
    QRect caption_area() const { return rect().adjusted(2, 2, -2, -2); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A label whose caption wraps at blanks, lines one em of its font apart: the
// pitch of the faces the windows were laid out for, where the free faces would
// add a leading that pushes the last line out of the smaller labels.
class WrapLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    // The caption as drawn into the given width, line by line.
    QStringList wrapped_lines(int width) const;
    int line_pitch() const;
    // The first line's baseline below the top of the caption's area.
    int first_baseline(const QStringList& lines) const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A label with a background colour and, if asked, a single border.
QLabel* make_label(QWidget* parent, const QString& caption, int left, int top, int width, int height,
                   bool border = false);
WrapLabel* make_wrap_label(QWidget* parent, const QString& caption, int left, int top, int width, int height,
                           bool border = false);
void set_back_colour(QWidget* control, Colour c);

}  // namespace tavolan
