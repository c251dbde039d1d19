#pragma once
// A one-line text box whose program writes raise the change event as a user
// edit does, and which reports losing the focus and being clicked.

#include <QLineEdit>

namespace tavolan {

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

}  // namespace tavolan
