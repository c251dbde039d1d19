#include "toolkit/widgets/text_box.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTextEdit>

namespace tavolan {

namespace {

// Alt with a letter is an access key or nothing: it never types into a text
// box, whichever box has the focus and whether or not the window has that key
// (the line edit would insert the letter). Ctrl with Alt is AltGr on some
// keyboards, which types as ever.
class AltTypesNothing final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers();
        if (!(mods & Qt::AltModifier) || (mods & Qt::ControlModifier) || key->text().isEmpty() ||
            !key->text().at(0).isPrint())
            return false;
        return qobject_cast<QLineEdit*>(watched) || qobject_cast<QPlainTextEdit*>(watched) ||
               qobject_cast<QTextEdit*>(watched);
    }
};

void keep_alt_from_typing() {
    static QPointer<AltTypesNothing> filter;
    if (filter || !qApp) return;
    filter = new AltTypesNothing(qApp);
    qApp->installEventFilter(filter);
}

}  // namespace

TextBox::TextBox(QWidget* parent, const QString& text) : QLineEdit(text, parent) {
    setCursorPosition(0);
    keep_alt_from_typing();
}

void TextBox::write(const QString& text) {
    const QScopedValueRollback<bool> writing(writing_, true);
    setText(text);
    setCursorPosition(0);
}

void TextBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Another window becoming active (a message box included) or a popup
    // menu takes the keyboard only for a while: the focus has not moved to
    // another control, so the box's check does not run. Otherwise a warning
    // raised by one box's check would run the next box's check under it.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
    emit lost_focus();
}

void TextBox::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    emit clicked();
}

}  // namespace tavolan
