#pragma once
// A window of a main window's own, as the list of points and the 増減表 are:
// it neither keeps the program alive nor counts among its windows, hides
// when its main window hides and goes with it. Ctrl+L and Ctrl+T open one
// (or bring it to the front, laid out anew), and its Enter hands the keys
// back to the main window's surface.

#include <QWidget>

namespace tavolan {

class FormWindow : public QWidget {
public:
    explicit FormWindow(QWidget* form);

protected:
    // The main window comes forward with its surface in the focus, where the
    // trace now stands.
    void back_to(QWidget* surface);
    // Hides with the main window (not when it is only minimised).
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The form's window of type W, made by make() when it has none, else laid
// out anew; shown in front with its table in the focus.
template <class W, class Make>
W& open_form_window(QWidget* form, Make&& make) {
    W* w = form->findChild<W*>(QString(), Qt::FindDirectChildrenOnly);
    if (!w)
        w = make();
    else
        w->refresh();
    w->show();
    w->raise();
    w->activateWindow();
    w->table()->setFocus();
    return *w;
}

}  // namespace tavolan
