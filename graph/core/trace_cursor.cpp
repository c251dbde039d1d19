#include "graph/core/trace_cursor.h"

#include "toolkit/core/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace tavolan {

namespace {

// A value that is not a number or infinite, in words; empty for a number.
QString value_words(double v) {
    if (std::isnan(v)) return QStringLiteral("は定義されていません");
    if (std::isinf(v)) return v > 0 ? QStringLiteral("は正の無限大") : QStringLiteral("は負の無限大");
    return {};
}

// A dot lights the pixels around its centre pixel, so it shows while that
// pixel lies at most one outside the surface. The side a centre pixel c of a
// surface of size n is off: -1 before, 1 after, 0 on it. NaN is on no side
// here; it is said in words before this is asked.
int side_off(double p, double n, bool rounded) {
    const double c = std::floor(rounded ? p + 0.5 : p);
    if (c < -1) return -1;
    if (c > n) return 1;
    return 0;
}

// "name = number", with the side of the picture it is off, or "name" and words.
QString named(const QString& name, double v, const QString& number, int side, const char* before,
              const char* after) {
    if (QString words = value_words(v); !words.isEmpty()) return name + QLatin1Char(' ') + words;
    QString text = name + QStringLiteral(" = ") + number;
    if (side) text += QStringLiteral("、画面より") + QString::fromUtf8(side < 0 ? before : after);
    return text;
}

// v rounded to the given significant digits.
double significant(double v, int digits) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, digits - 1);
    double rounded = 0;
    std::from_chars(buf, r.ptr, rounded);
    return rounded;
}

}  // namespace

TraceKey trace_key(int key, Qt::KeyboardModifiers modifiers) {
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
    return index_ != before.index_ || curve_ != before.curve_;
}

void TraceCursor::follow(int count) {
    if (count < 1)
        index_ = 0;
    else
        index_ = std::min(index_, count);
}

namespace {

// v rounded to the decimals that tell neighbouring pixels pixel_step apart
// (10^-d no wider than a pixel, at every zoom), never more than 15
// significant digits; a value that rounds to zero is 0, without a sign.
double pixel_rounded(double v, double pixel_step) {
    // From 10^15 on, the fifteen digits written all stand before the point.
    if (!std::isfinite(v) || std::abs(v) >= 1e15) return v;
    int decimals = 4;
    if (pixel_step > 0 && std::isfinite(pixel_step))
        decimals = int(std::ceil(-std::log10(pixel_step) - 1e-9));
    const int magnitude = v == 0 ? 0 : int(std::floor(std::log10(std::abs(v)))) + 1;
    decimals = std::clamp(decimals, 0, std::max(0, 15 - std::max(magnitude, 1)));
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    double rounded = 0;
    std::from_chars(buf, r.ptr, rounded);
    return rounded == 0 ? 0.0 : rounded;
}

}  // namespace

QString pointer_coordinate_text(double v, double pixel_step) {
    return format_qnumber(pixel_rounded(v, pixel_step));
}

// One pixel is 1 / (zoom * size / 2) function units.
QString x_number(double x, const PlotMapping& m) {
    return pointer_coordinate_text(x, 2 / (m.zoom * m.w));
}

QString trace_x_number(double x, double before, double after, const PlotMapping& m) {
    const QString text = x_number(x, m);
    double apart = std::numeric_limits<double>::infinity();
    for (const double n : {before, after})
        if (std::isfinite(n) && n != x && x_number(n, m) == text) apart = std::min(apart, std::abs(n - x));
    return std::isfinite(apart) ? pointer_coordinate_text(x, apart) : text;
}

QString value_number(double y, const PlotMapping& m) {
    return pointer_coordinate_text(y, 2 / (m.zoom * m.h));
}

QString slope_number(double dy, const PlotMapping& m) {
    if (!std::isfinite(dy)) return format_qnumber(dy);
    // The digits a value has, and of these six at most; kept as a number, so
    // that the largest doubles stay finite.
    const double cut = significant(pixel_rounded(dy, 2 / (m.zoom * m.h)), 6);
    return format_qnumber(cut == 0 ? 0.0 : cut);
}

QString zoom_words(double zoom) {
    int exponent = 0;
    // A power of two below 1 in words: 2^-10 is no number to listen to.
    if (std::isfinite(zoom) && zoom > 0 && zoom < 1 && std::frexp(zoom, &exponent) == 0.5)
        return QStringLiteral("2 の ") + QString::number(exponent - 1) + QStringLiteral(" 乗");
    return format_qnumber(zoom);
}

QString trace_text(TraceCurve curve, double x, double y, double dy, const PlotMapping& m, bool first,
                   bool last, bool rounded_dots, double before_x, double after_x) {
    const double px = m.px(x);
    const int x_side = std::isfinite(x) ? side_off(px, m.w, rounded_dots) : 0;
    const QString x_text =
        named(QStringLiteral("x"), x, trace_x_number(x, before_x, after_x, m), x_side, "左", "右");
    auto value_text = [&](const QString& name, double v) {
        const double py = m.py(v);
        const int side = std::isfinite(v) ? side_off(py, m.h, rounded_dots) : 0;
        return named(name, v, value_number(v, m), side, "上", "下");
    };
    QString text;
    if (curve == TraceCurve::main) {
        text = x_text + QStringLiteral(", ") + value_text(QStringLiteral("y"), y) + QStringLiteral(", ");
        const QString slope = value_words(dy);
        text +=
            slope.isEmpty() ? QStringLiteral("傾き ") + slope_number(dy, m) : QStringLiteral("傾き") + slope;
    } else {
        text =
            QStringLiteral("導関数 ") + x_text + QStringLiteral(", ") + value_text(QStringLiteral("y'"), dy);
    }
    if (first) text += QStringLiteral(", 左端");
    if (last) text += QStringLiteral(", 右端");
    return text;
}

}  // namespace tavolan
