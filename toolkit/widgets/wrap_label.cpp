/*
 * Breaks the caption greedily into lines and paints them itself, in place of QLabel's own text
 * layout. paintEvent wraps to the contents width, asks first_baseline where to start and steps
 * down by line_pitch.
 */
#include "toolkit/widgets/wrap_label.h"

#include <QPainter>

namespace tavolan {

QStringList WrapLabel::wrapped_lines(int width) const {
    const QFontMetrics fm(font());
    QStringList lines;
    QString line;
    for (const QString& word : text().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        // An empty line takes any word, so one wider than the label gets its own line, which
        // paintEvent clips.
        if (line.isEmpty() || fm.horizontalAdvance(joined) <= width) {
            line = joined;
        } else {
            lines << line;
            line = word;
        }
    }
    if (!line.isEmpty()) lines << line;
    return lines;
}

int WrapLabel::line_pitch() const {
    return QFontInfo(font()).pixelSize();
}

int WrapLabel::first_baseline(const QStringList& lines) const {
    // The free faces' ascent leaves room above the capitals that the tight
    // labels need below: the first line starts one pixel above its ink.
    const QFontMetrics fm(font());
    if (lines.isEmpty()) return fm.ascent();
    // top() is negative above the baseline: with top -9 and ascent 14 this gives min(14, 10) = 10,
    // so the ink starts at 1.
    return qMin(fm.ascent(), 1 - fm.tightBoundingRect(lines.first()).top());
}

void WrapLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    drawFrame(&p);
    const QRect area = contentsRect();
    p.setClipRect(area);
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    const QStringList lines = wrapped_lines(area.width());
    int baseline = area.top() + first_baseline(lines);
    for (const QString& line : lines) {
        p.drawText(area.left(), baseline, line);
        baseline += line_pitch();
    }
}

}  // namespace tavolan
