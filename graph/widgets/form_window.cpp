/*
 * Ties a window to its parent form, whose events it filters to hide along with it, and hands the
 * focus back.
 */
#include "graph/widgets/form_window.h"

#include <QEvent>

namespace tavolan {

FormWindow::FormWindow(QWidget* form) : QWidget(form, Qt::Window) {
    setAttribute(Qt::WA_QuitOnClose, false);
    form->installEventFilter(this);
}

void FormWindow::back_to(QWidget* surface) {
    QWidget* form = parentWidget();
    form->activateWindow();
    form->raise();
    surface->setFocus();
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Hide &&
        !static_cast<QWidget*>(watched)->isMinimized())
        hide();
    // False lets the form still handle the event itself.
    return false;
}

}  // namespace tavolan
