#pragma once
// A word over the surface after the picture was saved or copied. It is a
// child widget, never drawn into the picture, and it goes at the next key
// press, mouse press or pointer move in its window: no timer takes it away
// while someone is still reading it. A screen reader hears it as the
// window's notice.

#include <QLabel>

namespace tavolan {

inline const QString kPictureCopied = QStringLiteral("コピーしました");
inline const QString kPictureSaved = QStringLiteral("保存しました");

class PictureNotice : public QLabel {
    Q_OBJECT
public:
    explicit PictureNotice(QWidget* surface);
    // Shows the text at the surface's top left corner until the next input.
    void tell(const QString& text);
    // An event anywhere in the program: input in the notice's window takes it away.
    void input_seen(QObject* watched, QEvent* event);

signals:
    // Shown or hidden: whoever watches the program's input for it knows when to start and stop.
    void shown_changed();

protected:
    void hideEvent(QHideEvent* event) override;
};

}  // namespace tavolan
