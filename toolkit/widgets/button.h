#pragma once

#include <QPushButton>

namespace tavolan {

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
    // Enter presses a focused button as Space does, and only the focused one:
    // no button is a window's default.
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace tavolan
