/*
 * Paints a push button in two steps: the style's button without text, then the caption,
 * word-wrapped and centred, over it.
 */
#include "toolkit/widgets/button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace tavolan {

Button::Button(QWidget* parent, const QString& caption) : QPushButton(caption, parent) {}

QSize Button::minimumSizeHint() const {
    // Lets a layout make the button narrower than its caption.
    return {1, 1};
}

void Button::paintEvent(QPaintEvent*) {
    // Tall narrow buttons wrap their caption, as the windows are laid out for.
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QString caption = opt.text;
    // Otherwise the style would draw the caption too, on one line under the wrapped one.
    opt.text.clear();
    p.drawControl(QStyle::CE_PushButton, opt);
    const QRect area = caption_area();
    const int flags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
    p.setPen(palette().color(isEnabled() ? QPalette::ButtonText : QPalette::PlaceholderText));
    p.drawText(area, flags, caption);
}

}  // namespace tavolan
