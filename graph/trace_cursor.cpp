/*
 * Moves a keyboard cursor over numbered samples and puts the point it stands on into words. A key
 * press is first mapped to a TraceKey, which apply() turns into a sample index and a curve;
 * trace_text() describes the values at such a point. Indexes run from 1 to count, and 0 stands for
 * no sample. follow() fits the index to a new number of samples and leaves the curve as it is.
 */
#include "graph/trace_cursor.h"

#include "toolkit/number_text.h"

#include <algorithm>
#include <cmath>

namespace tavolan {

namespace {

// A value that is not a number, or that the picture does not show, in words;
// the empty text where the number itself is to be read.
QString value_words(double v) {
    if (std::isnan(v)) return QStringLiteral("は定義されていません");
    if (std::isinf(v)) return v > 0 ? QStringLiteral("は正の無限大") : QStringLiteral("は負の無限大");
    return {};
}

QString point_words(double x, double y, const PlotMapping& m) {
    if (QString words = value_words(y); !words.isEmpty()) return words;
    const double px = m.origin_x + x * (m.zoom * m.w / 2) + 0.5;
    // The factor is negative because pixel rows grow downwards: with origin_y 150, zoom 0.5 and
    // m.h 300, y = 1 gives 150 - 75 + 0.5 = 75.5.
    const double py = m.origin_y + y * (-m.zoom * m.h / 2) + 0.5;
    if (py < 0) return QStringLiteral("は画面より上");
    if (py >= m.h) return QStringLiteral("は画面より下");
    // Written as a negation so that a px that is not a number also counts as outside.
    if (!(px >= 0 && px < m.w)) return QStringLiteral("は画面の外");
    return {};
}

QString named(const QString& name, const QString& words, double v) {
    return words.isEmpty() ? name + QStringLiteral(" = ") + format_qnumber(v)
                           : name + QLatin1Char(' ') + words;
}

}  // namespace

TraceKey trace_key(int key, Qt::KeyboardModifiers modifiers) {
    // Arrows on the keypad carry this flag, so it must not count as a modifier.
    const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
    const bool shift = mods == Qt::ShiftModifier;
    if (mods != Qt::NoModifier && !shift) return TraceKey::none;
    switch (key) {
    case Qt::Key_Left: return shift ? TraceKey::tenth_left : TraceKey::left;
    case Qt::Key_Right: return shift ? TraceKey::tenth_right : TraceKey::right;
    default: break;
    }
    if (shift) return TraceKey::none;
    switch (key) {
    case Qt::Key_Home: return TraceKey::first;
    case Qt::Key_End: return TraceKey::last;
    case Qt::Key_Up: return TraceKey::main_curve;
    case Qt::Key_Down: return TraceKey::derivative_curve;
    default: return TraceKey::none;
    }
}

bool TraceCursor::apply(TraceKey key, int count) {
    if (key == TraceKey::none || count < 1) return false;
    const TraceCursor before = *this;
    const int tenth = std::max(1, count / 10);
    // The first key only places the cursor and does not step: with 401 samples, left lands on 200.
    if (!active()) {
        // The grid's middle sample is the one at the picture's centre.
        index_ = key == TraceKey::first ? 1 : key == TraceKey::last ? count : std::max(1, count / 2);
        if (key == TraceKey::derivative_curve) curve_ = TraceCurve::derivative;
        return true;
    }
    index_ = std::min(index_, count);
    switch (key) {
    case TraceKey::left: index_ = std::max(1, index_ - 1); break;
    case TraceKey::right: index_ = std::min(count, index_ + 1); break;
    case TraceKey::tenth_left: index_ = std::max(1, index_ - tenth); break;
    case TraceKey::tenth_right: index_ = std::min(count, index_ + tenth); break;
    case TraceKey::first: index_ = 1; break;
    case TraceKey::last: index_ = count; break;
    case TraceKey::main_curve: curve_ = TraceCurve::main; break;
    case TraceKey::derivative_curve: curve_ = TraceCurve::derivative; break;
    case TraceKey::none: break;
    }
    // The copy in before was taken ahead of the clamp, so a clamp alone counts as a change: index
    // 50 with count 30 and right gives 30 and true.
    return index_ != before.index_ || curve_ != before.curve_;
}

void TraceCursor::follow(int count) {
    if (count < 1)
        index_ = 0;
    else
        index_ = std::min(index_, count);
}

QString trace_text(TraceCurve curve, double x, double y, double dy, const PlotMapping& m, bool first,
                   bool last) {
    QString text;
    if (curve == TraceCurve::main) {
        text = QStringLiteral("x = ") + format_qnumber(x) + QStringLiteral(", ") +
               named(QStringLiteral("y"), point_words(x, y, m), y) + QStringLiteral(", ");
        const QString slope = value_words(dy);
        text +=
            slope.isEmpty() ? QStringLiteral("傾き ") + format_qnumber(dy) : QStringLiteral("傾き") + slope;
    } else {
        // Here dy is the plotted height, so it is checked against the picture's edges; as a slope
        // above it is not.
        text = QStringLiteral("導関数 x = ") + format_qnumber(x) + QStringLiteral(", ") +
               named(QStringLiteral("y'"), point_words(x, dy, m), dy);
    }
    if (first) text += QStringLiteral(", 左端");
    if (last) text += QStringLiteral(", 右端");
    return text;
}

}  // namespace tavolan
