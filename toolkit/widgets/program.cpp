#include "toolkit/widgets/program.h"

#include "toolkit/widgets/fonts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QWindow>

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

Program::Program() : end_action_([] { QCoreApplication::quit(); }) {
    install_house_fonts();
}

Program::~Program() = default;

void Program::warn(const QString& text) {
    if (warning_sink_) {
        warning_sink_(text);
        return;
    }
    QMessageBox box(QMessageBox::Warning, QString(), text, QMessageBox::Ok, QApplication::activeWindow());
    box.setWindowTitle(QStringLiteral(" "));
    box.exec();
}

void Program::window_unloaded() {
    check_end();
}

void Program::window_hidden() {
    check_end();
}

void Program::check_end() {
    if (ended_ || checking_ || shutting_down_) return;
    bool any_loaded = false;
    bool any_visible = false;
    for (const WindowHandleBase* h : handles_) {
        if (!h->is_loaded()) continue;
        any_loaded = true;
        if (h->widget()->isVisible()) any_visible = true;
    }
    if (any_loaded && any_visible) return;
    if (any_loaded) {
        // Only hidden windows are left: nothing could bring one back, so the
        // program ends, unloading everything in its own order.
        checking_ = true;
        unload_all();
        checking_ = false;
    }
    ended_ = true;
    if (end_action_) end_action_();
}

}  // namespace tavolan
