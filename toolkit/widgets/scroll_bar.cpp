#include "toolkit/widgets/scroll_bar.h"

#include <QKeyEvent>

namespace tavolan {

ScrollBar::ScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {
    setFocusPolicy(Qt::StrongFocus);
    setTracking(false);
}

void ScrollBar::keyPressEvent(QKeyEvent* event) {
    int code = event->key();
    switch (event->key()) {
    case Qt::Key_Left: code = kKeyLeft; break;
    case Qt::Key_Up: code = kKeyUp; break;
    case Qt::Key_Right: code = kKeyRight; break;
    case Qt::Key_Down: code = kKeyDown; break;
    default: break;
    }
    emit key_down(code, event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    // The bar's own step: Right and Down towards the maximum, Left and Up
    // towards the minimum (Qt's horizontal bar would step the other way).
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up: triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case Qt::Key_Right:
    case Qt::Key_Down: triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    default: QScrollBar::keyPressEvent(event); break;
    }
}

}  // namespace tavolan
