/*
 * A label that stays hidden until tell() shows it, and hides again when input_seen() is handed a
 * key press, mouse press or pointer move from its own window. Both changes emit shown_changed, so
 * the watcher can stop passing events on while nothing is shown.
 */
#include "graph/widgets/picture_notice.h"

#include "toolkit/widgets/screen_reader.h"

#include <QEvent>

namespace tavolan {

PictureNotice::PictureNotice(QWidget* surface) : QLabel(surface) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xE0));
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
    setFrameShape(QFrame::Box);
    setMargin(4);
    // Hidden explicitly, so that showing the surface later does not show its child too.
    hide();
}

void PictureNotice::tell(const QString& text) {
    setText(text);
    adjustSize();
    move(4, 4);
    raise();
    show();
    announce(parentWidget(), text);  // heard whatever control has the focus
    emit shown_changed();
}

void PictureNotice::input_seen(QObject* watched, QEvent* event) {
    if (!isVisible()) return;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == window()) hide();
        break;
    default: break;
    }
}

void PictureNotice::hideEvent(QHideEvent* event) {
    QLabel::hideEvent(event);
    // Signalled from here so that hiding by any route is reported, not just by input.
    emit shown_changed();
}

}  // namespace tavolan
