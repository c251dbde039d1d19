#pragma once
// What a screen reader hears beyond each control's own name and role.
//
// Qt 6.4 puts a changed name or description on the accessibility bus without
// its new text, and the screen reader (Orca 43) speaks only what happens to
// the object it holds as focused, so a changed text alone is never heard. Two
// events do reach the ear, and both carry their text as the name of an object
// that the reader asks for:
// - the focus moving to another object: a control's own two items take the
//   accessible focus in turn, each named with what is to be said (the trace
//   point on the surface);
// - an object of the notification role being shown: the window's notice,
//   spoken whatever control has the focus (a new picture).
// The windows' role and accessible name, and the bars' spoken values, are here
// as well, as one factory gives all these controls their accessible objects.

#include <QAccessible>
#include <QString>

#include <functional>

class QScrollBar;
class QWidget;

namespace tavolan {

// Says text as the focused item of control, which holds the keyboard focus.
void speak_as_focus(QWidget* control, const QString& text);
// The text said last through control's focused item, empty when none.
QString focused_item_text(const QWidget* control);

// Says text through the notice of control's window, whatever has the focus.
void announce(QWidget* control, const QString& text);
// The text the window of control announced last, empty when none.
QString last_announcement(const QWidget* control);

// A check rewrote box after its warning: the box's name and its new text are
// said, whatever has the focus (a screen reader speaks no change of a text it
// is not reading).
void say_rewritten(QWidget* box);

// A top-level window's accessible name and role (a window or a dialog): its
// title may be the same in several windows.
void set_window_accessibility(QWidget* window, const QString& name, QAccessible::Role role);

// The bar's accessible value becomes meaning(value) (the zoom factor of the
// exponent the bar holds, the number of samples), said with the digits it
// needs; the bar's own value stays as it is.
void speak_value_as(QScrollBar* bar, std::function<double(int)> meaning);
// The accessible value of a bar as a screen reader reads it.
double spoken_value(QScrollBar* bar);

}  // namespace tavolan
