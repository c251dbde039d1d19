#pragma once
// The controls of the windows, each in a file of its own, which raise their
// events the way the windows expect: a write of a value raises the change or
// click event as a user edit does, text boxes report losing the focus and
// being clicked, scroll bars report key presses before taking their own arrow
// step. Beside them, how a window places its controls and makes its labels.

#include "toolkit/core/colour.h"
#include "toolkit/widgets/button.h"
#include "toolkit/widgets/list_box.h"
#include "toolkit/widgets/scroll_bar.h"
#include "toolkit/widgets/text_box.h"
#include "toolkit/widgets/wrap_label.h"

#include <QLabel>

namespace tavolan {

// Places a control at left, top with width x height in its window's pixels.
void place(QWidget* control, int left, int top, int width, int height);

// A label with a background colour and, if asked, a single border.
QLabel* make_label(QWidget* parent, const QString& caption, int left, int top, int width, int height,
                   bool border = false);
WrapLabel* make_wrap_label(QWidget* parent, const QString& caption, int left, int top, int width, int height,
                           bool border = false);
void set_back_colour(QWidget* control, Colour c);

}  // namespace tavolan
