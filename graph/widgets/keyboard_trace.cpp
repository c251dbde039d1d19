#include "graph/widgets/keyboard_trace.h"

#include "graph/core/curve_play.h"
#include "graph/core/point_sound.h"
#include "graph/core/pointer_text.h"
#include "graph/core/sample_store.h"
#include "graph/core/sonify.h"
#include "graph/widgets/audio_out.h"
#include "graph/widgets/drawn_picture.h"
#include "graph/widgets/graph_overlay.h"
#include "graph/widgets/pass_points.h"
#include "toolkit/widgets/screen_reader.h"
#include "toolkit/widgets/surface.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

namespace tavolan {

namespace {

struct PointKey {
    bool is = false;
    PointGroup group = PointGroup::any;
    bool forward = true;
    bool summary = false;
};

// The point keys: Ctrl+Right/Left every kind, the letters one group each
// (Shift for backwards), S the summary. Only the keypad's modifier besides.
PointKey point_key_of(int key, Qt::KeyboardModifiers modifiers) {
    const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier && (key == Qt::Key_Right || key == Qt::Key_Left))
        return {true, PointGroup::any, key == Qt::Key_Right};
    if (mods != Qt::NoModifier && mods != Qt::ShiftModifier) return {};
    const bool forward = mods == Qt::NoModifier;
    switch (key) {
    case Qt::Key_Z: return {true, PointGroup::axis, forward};
    case Qt::Key_M: return {true, PointGroup::extremum, forward};
    case Qt::Key_I: return {true, PointGroup::inflection, forward};
    case Qt::Key_D: return {true, PointGroup::breaks, forward};
    case Qt::Key_Y: return forward ? PointKey{true, PointGroup::intercept, true} : PointKey{};
    case Qt::Key_S: return forward ? PointKey{true, PointGroup::any, true, true} : PointKey{};
    default: return {};
    }
}

}  // namespace

bool is_recentre_key(int key, Qt::KeyboardModifiers modifiers) {
    return (key == Qt::Key_Return || key == Qt::Key_Enter) &&
           (modifiers & ~Qt::KeypadModifier) == Qt::NoModifier;
}

KeyboardTrace::KeyboardTrace(Surface& surface, const SampleStore& samples, GraphOverlay& overlay,
                             DrawnPicture& drawn, PassPoints& points)
    : surface_(surface), samples_(samples), overlay_(overlay), drawn_(drawn), points_(points) {}

KeyboardTrace::~KeyboardTrace() = default;

void KeyboardTrace::set_audio_out(std::unique_ptr<AudioOut> out) {
    out_ = std::move(out);
}

AudioOut& KeyboardTrace::out() {
    if (!out_) out_ = make_sound_out();
    return *out_;
}

bool KeyboardTrace::playing() const {
    return curve_sounding_ && out_ && out_->playing();
}

bool KeyboardTrace::owns_marker() const {
    return cursor_.active() && surface_.hasFocus();
}

// Compares with the sample the overlay really shows, so a marker moved elsewhere by the Shift
// trace does not count.
bool KeyboardTrace::marker_visible() const {
    return cursor_.active() && overlay_.marker_sample(cursor_.curve()) == cursor_.index();
}

// As of the picture's last look: every new picture is looked at before the
// trace follows it, and a key looks again first (key()).
bool KeyboardTrace::curve_shown() const {
    return samples_.sample_count > 0 && drawn_.had_plot();
}

void KeyboardTrace::place_marker() {
    cursor_.follow(samples_.sample_count);
    if (!curve_shown()) {
        // A cleared picture: nothing to mark until the next plot.
        overlay_.set_tangent(std::nullopt);
        if (marked_) overlay_.hide_markers();
        overlay_.set_readout(cursor_.curve(), {});
        marked_ = false;
        return;
    }
    if (tangent_) follow_tangent();  // a new picture: the line on the point's new sample
    if (owns_marker()) {
        const TraceCurve other =
            cursor_.curve() == TraceCurve::main ? TraceCurve::derivative : TraceCurve::main;
        overlay_.show_marker(cursor_.curve(), cursor_.index());
        overlay_.hide_marker(other);
        // What the reader hears, shown beside the marker for the eye.
        overlay_.set_readout(cursor_.curve(), sample_text(samples_, cursor_.index(), drawn_.mapping()));
        marked_ = true;
    } else if (marked_) {
        overlay_.hide_markers();
        overlay_.set_readout(cursor_.curve(), {});
        marked_ = false;
    }
}

void KeyboardTrace::say(const QString& text) {
    last_text_ = text;
    surface_.setAccessibleDescription(text);
    // The point is heard as the surface's focused item.
    speak_as_focus(&surface_, text);
}

void KeyboardTrace::announce(const QString& extra) {
    const SampleStore& s = samples_;
    const int i = cursor_.index();
    // The picture's own description is settled first: this replaces it.
    const PlotMapping m = drawn_.mapping();
    const double none = std::nan("");
    const double before = i > 1 ? s.sample_x[i - 1] : none,
                 after = i < s.sample_count ? s.sample_x[i + 1] : none;
    say(trace_text(cursor_.curve(), s.sample_x[i], s.sample_y[i], s.sample_dy[i], m, i == 1,
                   i == s.sample_count, overlay_.whole_pixel_dots(), before, after) +
        extra + follow_tangent());
    curve_sounding_ = false;
    out().play_tone(tone_pcm(pitch_of(curve_values(s, cursor_.curve())[i], m)));
}

int KeyboardTrace::stop() const {
    return stop_ >= 0 && stop_generation_ == points_.generation() && cursor_.active() ? stop_ : -1;
}

// Where the point stands in x: its stop's exact x, else its sample's; before
// the first key, outside the view on the side a key starts from.
double KeyboardTrace::position() const {
    if (!cursor_.active()) return std::numeric_limits<double>::quiet_NaN();
    if (const int k = stop(); k >= 0) {
        const CurvePoints& pts = points_.get(cursor_.curve());
        if (k < int(pts.points.size())) return pts.points[size_t(k)].x;
    }
    return samples_.sample_x[size_t(cursor_.index())];
}

bool KeyboardTrace::key(int key, Qt::KeyboardModifiers modifiers) {
    drawn_.catch_up();
    const int count = samples_.sample_count;
    // Samples of a picture since cleared are no curve the user can see.
    const bool trace_or_point_key = trace_key(key, modifiers) != TraceKey::none ||
                                    point_key_of(key, modifiers).is || is_recentre_key(key, modifiers) ||
                                    (key == Qt::Key_T && (modifiers & ~Qt::KeypadModifier) == Qt::NoModifier);
    if (count >= 1 && trace_or_point_key && !curve_shown()) {
        say(kNoCurveShown);
        return true;
    }
    if (key == Qt::Key_T && (modifiers & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (count < 1 || !points_.plotted()) return false;
        cursor_.follow(count);
        toggle_tangent();
        return true;
    }
    if (is_recentre_key(key, modifiers)) {
        const std::optional<QPoint> pixel = recentre_pixel();
        if (!pixel || !recentre_) return false;
        recentre_(*pixel, position());
        return true;
    }
    if (const PointKey p = point_key_of(key, modifiers); p.is) {
        if (count < 1) return false;
        cursor_.follow(count);
        if (p.summary)
            summary();
        else
            point_key(p.group, p.forward);
        return true;
    }
    const TraceKey k = trace_key(key, modifiers);
    if (k == TraceKey::none || count < 1) return false;
    cursor_.follow(count);
    step(k, count);
    return true;
}

void KeyboardTrace::step(TraceKey k, int count) {
    const SampleStore& s = samples_;
    const bool started = cursor_.active();
    const double before = position();
    const int stop_before = stop();
    const TraceCursor was = cursor_;
    bool moved = false;
    if (stop_before >= 0 && (k == TraceKey::right || k == TraceKey::left)) {
        // Off a stop, to the first sample beyond it.
        int i = cursor_.index();
        if (k == TraceKey::right) {
            while (i <= count && !(s.sample_x[size_t(i)] > before)) ++i;
            i = std::min(i, count);
        } else {
            while (i >= 1 && !(s.sample_x[size_t(i)] < before)) --i;
            i = std::max(i, 1);
        }
        cursor_.jump_to(i);
        moved = true;
    } else {
        moved = cursor_.apply(k, count);
    }
    stop_ = -1;
    if (!moved) return;
    // A step along the curve names the points it passed over.
    QString passed;
    const double after = s.sample_x[size_t(cursor_.index())];
    // Home and End jump rather than step: they name nothing on the way.
    const bool stepped = k == TraceKey::left || k == TraceKey::right || k == TraceKey::tenth_left ||
                         k == TraceKey::tenth_right;
    if (stepped && started && cursor_.curve() == was.curve() && points_.plotted() && before != after) {
        const CurvePoints& pts = points_.get(cursor_.curve());
        const double lo = std::min(before, after), hi = std::max(before, after);
        for (const CurvePoint& p : pts.points) {
            // (before, after] in the direction of the step.
            const bool inside = after > before ? p.x > lo && p.x <= hi : p.x >= lo && p.x < hi;
            if (inside) passed += QStringLiteral("、") + passing_name(p) + QStringLiteral("を通過");
        }
    }
    announce(passed);
    place_marker();
}

bool KeyboardTrace::point_key(PointGroup group, bool forward) {
    if (!points_.plotted()) return false;
    const CurvePoints& pts = points_.get(cursor_.curve());
    int target = -1;
    if (group == PointGroup::intercept) {
        target = next_stop(pts, group, -std::numeric_limits<double>::infinity(), true);
    } else {
        const double from = position();
        const double x =
            std::isnan(from) ? (forward ? -1 : 1) * std::numeric_limits<double>::infinity() : from;
        target = next_stop(pts, group, x, forward);
    }
    if (target < 0) {
        const bool any = next_stop(pts, group, -std::numeric_limits<double>::infinity(), true) >= 0;
        say(any ? no_further_text(group, forward) : no_point_text(pts, group, points_.can_break()));
        return true;
    }
    go_to_stop(target);
    return true;
}

void KeyboardTrace::go_to_stop(int k) {
    const int count = samples_.sample_count;
    if (count < 1 || !points_.plotted()) return;
    const CurvePoints& pts = points_.get(cursor_.curve());
    if (k < 0 || k >= int(pts.points.size())) return;
    const CurvePoint& p = pts.points[size_t(k)];
    // The trace keeps the nearest sample too, for Up, Down and the next picture.
    cursor_.jump_to(std::max(1, nearest_sample(samples_, p.x)));
    stop_ = k;
    stop_generation_ = points_.generation();
    const PlotMapping m = drawn_.mapping();
    say(stop_text(pts, k, cursor_.curve(), m, points_.lo(), points_.hi(), overlay_.whole_pixel_dots()) +
        follow_tangent());
    out().play_tone(point_pcm(sounding_kind(p), pitch_of(p.y, m)));
    curve_sounding_ = false;
    place_marker();
}

void KeyboardTrace::go_to_x(double x, bool speak) {
    const int count = samples_.sample_count;
    if (count < 1 || !std::isfinite(x)) return;
    cursor_.follow(count);
    cursor_.jump_to(std::max(1, nearest_sample(samples_, x)));
    stop_ = -1;
    if (speak)
        announce();
    else if (tangent_)
        follow_tangent();
    place_marker();
}

std::optional<QPoint> KeyboardTrace::recentre_pixel() {
    if (!cursor_.active() || !curve_shown()) return std::nullopt;
    const int i = cursor_.index();
    const double x = position();
    double y = curve_values(samples_, cursor_.curve())[size_t(i)];
    if (const int k = stop(); k >= 0) y = points_.get(cursor_.curve()).points[size_t(k)].y;
    // Where the dot is drawn in the picture shown, as the pass puts it.
    const PlotMapping m = drawn_.mapping();
    double px = m.px(x), py = m.py(y);
    if (overlay_.whole_pixel_dots()) px = std::floor(px + 0.5), py = std::floor(py + 0.5);
    const int w = surface_.scale_width(), h = surface_.scale_height();
    const double row = std::isnan(py) ? h / 2 : std::clamp(std::floor(py), 0.0, double(h - 1));
    const double column = std::clamp(std::floor(px), 0.0, double(w - 1));
    return QPoint(int(column), int(row));
}

QString KeyboardTrace::follow_tangent() {
    if (!tangent_ || !cursor_.active() || !curve_shown()) {
        overlay_.set_tangent(std::nullopt);
        return {};
    }
    // The main curve's tangent at the point's x: at a stop its exact x, with
    // the program's own arithmetic; on a sample the sample's values, the
    // slope the derivative curve draws there.
    const SampleStore& s = samples_;
    const int i = cursor_.index();
    double x = s.sample_x[size_t(i)], y = s.sample_y[size_t(i)], slope = s.sample_dy[size_t(i)];
    if (const int k = stop(); k >= 0) {
        x = position();
        const CurveArithmetic f = points_.arithmetic();
        if (f.y && f.dy) y = f.y(x), slope = f.dy(x);
    }
    const QString equation = tangent_equation(x, y, slope);
    if (std::isfinite(x) && std::isfinite(y) && std::isfinite(slope))
        overlay_.set_tangent(TangentLine{x, y, slope, equation});
    else
        overlay_.set_tangent(std::nullopt);
    return QStringLiteral("、") + equation;
}

void KeyboardTrace::toggle_tangent() {
    tangent_ = !tangent_;
    if (!tangent_) {
        overlay_.set_tangent(std::nullopt);
        say(QStringLiteral("接線を消しました"));
        return;
    }
    if (!cursor_.active())
        cursor_.apply(TraceKey::right, samples_.sample_count);  // the middle, as a first key
    say(follow_tangent().mid(1));
    place_marker();
}

void KeyboardTrace::summary() {
    if (!points_.plotted()) return;
    say(points_summary(points_.get(cursor_.curve()), cursor_.curve()));
}

void KeyboardTrace::play_or_stop() {
    // Only a play is stopped: a trace tone still sounding is replaced by it.
    if (playing()) {
        out_->stop();
        curve_sounding_ = false;
        return;
    }
    const SampleStore& s = samples_;
    if (s.sample_count < 1) return;
    const auto& values = curve_values(s, cursor_.curve());
    auto play = std::make_unique<CurvePlay>(play_columns(std::span(s.sample_x.data() + 1, s.sample_count),
                                                         std::span(values.data() + 1, s.sample_count),
                                                         drawn_.mapping()));
    // Silence alone would leave the user guessing: the window says why.
    curve_sounding_ = out().play_curve(std::move(play));
    if (!curve_sounding_) tavolan::announce(&surface_, QStringLiteral("音を出せません"));
}

}  // namespace tavolan
