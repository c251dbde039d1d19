#pragma once

#include <QLabel>

namespace tavolan {

// A label whose caption wraps at blanks, lines one em of its font apart: the
// pitch of the faces the windows were laid out for, where the free faces would
// add a leading that pushes the last line out of the smaller labels.
class WrapLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    // The caption as drawn into the given width, line by line.
    QStringList wrapped_lines(int width) const;
    int line_pitch() const;
    // The first line's baseline below the top of the caption's area.
    int first_baseline(const QStringList& lines) const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tavolan
