#include "controls.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace tavolan {

void place(QWidget* control, int left, int top, int width, int height) {
    control->setGeometry(left, top, width, height);
}

TextBox::TextBox(QWidget* parent, const QString& text) : QLineEdit(text, parent) {}

void TextBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    emit lost_focus();
}

void TextBox::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    emit clicked();
}

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Keyboard and mouse moves of the selection are clicks; a click on the row
    // already selected moves nothing, so it is raised from the press below.
    connect(this, &QListWidget::currentRowChanged, this, [this](int) {
        if (!writing_) emit list_clicked();
    });
}

void ListBox::write_index(int index) {
    writing_ = true;
    setCurrentRow(index);
    if (index < 0) clearSelection();
    writing_ = false;
    emit list_clicked();
}

void ListBox::mousePressEvent(QMouseEvent* event) {
    const int before = currentRow();
    QListWidget::mousePressEvent(event);
    const QListWidgetItem* hit = itemAt(event->position().toPoint());
    if (hit && row(hit) == before && event->button() == Qt::LeftButton) emit list_clicked();
}

void ListBox::set_back_colour(Colour c) { tavolan::set_back_colour(this, c); }

ScrollBar::ScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {
    setFocusPolicy(Qt::StrongFocus);
}

void ScrollBar::keyPressEvent(QKeyEvent* event) {
    int code = event->key();
    switch (event->key()) {
    case Qt::Key_Left: code = 37; break;
    case Qt::Key_Up: code = 38; break;
    case Qt::Key_Right: code = 39; break;
    case Qt::Key_Down: code = 40; break;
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

void set_back_colour(QWidget* control, Colour c) {
    QPalette pal = control->palette();
    pal.setColor(QPalette::Window, to_qcolor(c));
    pal.setColor(QPalette::Base, to_qcolor(c));
    control->setPalette(pal);
    control->setAutoFillBackground(true);
}

QLabel* make_label(QWidget* parent, const QString& caption, int left, int top, int width, int height,
                   bool border) {
    auto* label = new QLabel(caption, parent);
    place(label, left, top, width, height);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (border) {
        label->setFrameShape(QFrame::Box);
        label->setLineWidth(1);
    }
    return label;
}

}  // namespace tavolan
