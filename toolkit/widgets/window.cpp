#include "toolkit/widgets/window.h"

#include "toolkit/widgets/program.h"

#include <QCloseEvent>
#include <QMouseEvent>

namespace tavolan {

Window::Window(Program& program) : QWidget(nullptr), program_(program) {}

Window::~Window() {
    // The window's own part is gone by now, but its controls are deleted only
    // after this (moving the focus as they go): none of them may reach the
    // window's handlers any more.
    for (QObject* child : findChildren<QObject*>()) child->blockSignals(true);
}

void Window::set_client_size(int width, int height) {
    resize(width, height);
}

QSize Window::outer_size_of(QSize client) const {
    const QRect frame = frameGeometry();
    const QSize extra = frame.isValid() ? frame.size() - size() : QSize(0, 0);
    return client + extra.expandedTo(QSize(0, 0));
}

void Window::show_in_front() {
    show();
    raise();
    activateWindow();
}

bool Window::on_background(QPointF pos) const {
    // A label lets presses through to its window, so "no control under the
    // pointer" is asked of the window rather than taken from the event.
    const QPoint p = pos.toPoint();
    return rect().contains(p) && childAt(p) == nullptr;
}

void Window::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    background_pressed_ = event->button() == Qt::LeftButton && on_background(event->position());
}

void Window::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    // A click is a press and a release on the background; a press released
    // over a control or outside the window is none.
    const bool click = background_pressed_ && on_background(event->position());
    background_pressed_ = false;
    if (click) form_click();
}

void Window::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double-click is no new click: the first press and
    // release already made one.
    event->accept();
    background_pressed_ = false;
}

void Window::closeEvent(QCloseEvent* event) {
    event->accept();
    if (on_close) on_close();
}

void Window::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A hide by the window system (minimise) leaves the window reachable.
    if (!event->spontaneous()) program_.window_hidden();
}

}  // namespace tavolan
