#include "controls.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace tavolan {

void place(QWidget* control, int left, int top, int width, int height) {
    control->setGeometry(left, top, width, height);
}

TextBox::TextBox(QWidget* parent, const QString& text) : QLineEdit(text, parent) {
    setCursorPosition(0);
}

void TextBox::write(const QString& text) {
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

QItemSelectionModel::SelectionFlags ListBox::selectionCommand(const QModelIndex& index,
                                                              const QEvent* event) const {
    // A Ctrl+click (or Ctrl+Space) on the selected row would deselect it while
    // its row stays the list's position: the row stays highlighted instead.
    QItemSelectionModel::SelectionFlags flags = QListWidget::selectionCommand(index, event);
    if (index.isValid() && flags.testAnyFlags(QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
        flags = QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    return flags;
}

void ListBox::set_back_colour(Colour c) {
    QPalette pal = palette();
    pal.setColor(QPalette::Base, to_qcolor(c));
    setPalette(pal);
}

ScrollBar::ScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {
    setFocusPolicy(Qt::StrongFocus);
    setTracking(false);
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
    control->setPalette(pal);
    control->setAutoFillBackground(true);
}

Button::Button(QWidget* parent, const QString& caption) : QPushButton(caption, parent) {}

QSize Button::minimumSizeHint() const { return {1, 1}; }

void Button::paintEvent(QPaintEvent*) {
    // Tall narrow buttons wrap their caption, as the windows are laid out for.
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QString caption = opt.text;
    opt.text.clear();
    p.drawControl(QStyle::CE_PushButton, opt);
    const QRect area = rect().adjusted(3, 3, -3, -3);
    const int flags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
    p.setPen(palette().color(isEnabled() ? QPalette::ButtonText : QPalette::PlaceholderText));
    p.drawText(area, flags, caption);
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
