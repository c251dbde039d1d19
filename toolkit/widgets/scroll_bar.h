#pragma once
// A scroll bar that reports its key presses before taking its own arrow step.

#include <QScrollBar>

namespace tavolan {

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

}  // namespace tavolan
