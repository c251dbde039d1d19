/*
 * Places widgets and gives them their background, alignment and border. Both label makers go
 * through one template, so a QLabel and a WrapLabel made with the same arguments get the same
 * geometry and frame.
 */
#include "toolkit/widgets/controls.h"

namespace tavolan {

void place(QWidget* control, int left, int top, int width, int height) {
    control->setGeometry(left, top, width, height);
}

void set_back_colour(QWidget* control, Colour c) {
    QPalette pal = control->palette();
    pal.setColor(QPalette::Window, to_qcolor(c));
    control->setPalette(pal);
    // A child widget shows its parent's background by default, so the new Window colour would not
    // appear without this.
    control->setAutoFillBackground(true);
}

namespace {

template <class L>
L* made_label(QWidget* parent, const QString& caption, int left, int top, int width, int height,
              bool border) {
    auto* label = new L(caption, parent);
    place(label, left, top, width, height);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (border) {
        // The frame is drawn inside the given size, so the caption loses a pixel at each side.
        label->setFrameShape(QFrame::Box);
        label->setLineWidth(1);
    }
    return label;
}

}  // namespace

QLabel* make_label(QWidget* parent, const QString& caption, int left, int top, int width, int height,
                   bool border) {
    return made_label<QLabel>(parent, caption, left, top, width, height, border);
}

WrapLabel* make_wrap_label(QWidget* parent, const QString& caption, int left, int top, int width, int height,
                           bool border) {
    WrapLabel* label = made_label<WrapLabel>(parent, caption, left, top, width, height, border);
    label->setWordWrap(true);
    return label;
}

}  // namespace tavolan
