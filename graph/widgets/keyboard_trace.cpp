#include "graph/widgets/keyboard_trace.h"

#include "graph/core/curve_play.h"
#include "graph/core/sample_store.h"
#include "graph/core/sonify.h"
#include "graph/widgets/audio_out.h"
#include "graph/widgets/drawn_picture.h"
#include "graph/widgets/graph_overlay.h"
#include "toolkit/widgets/screen_reader.h"
#include "toolkit/widgets/surface.h"

#include <cmath>
#include <span>

namespace tavolan {

KeyboardTrace::KeyboardTrace(Surface& surface, const SampleStore& samples, GraphOverlay& overlay,
                             DrawnPicture& drawn)
    : surface_(surface), samples_(samples), overlay_(overlay), drawn_(drawn) {}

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

bool KeyboardTrace::marker_visible() const {
    return cursor_.active() && overlay_.marker_sample(cursor_.curve()) == cursor_.index();
}

void KeyboardTrace::place_marker() {
    cursor_.follow(samples_.sample_count);
    if (owns_marker()) {
        const TraceCurve other =
            cursor_.curve() == TraceCurve::main ? TraceCurve::derivative : TraceCurve::main;
        overlay_.show_marker(cursor_.curve(), cursor_.index());
        overlay_.hide_marker(other);
        marked_ = true;
    } else if (marked_) {
        overlay_.hide_markers();
        marked_ = false;
    }
}

void KeyboardTrace::announce() {
    const SampleStore& s = samples_;
    const int i = cursor_.index();
    // The picture's own description is settled first: this replaces it.
    const PlotMapping m = drawn_.mapping();
    const double none = std::nan("");
    const double before = i > 1 ? s.sample_x[i - 1] : none,
                 after = i < s.sample_count ? s.sample_x[i + 1] : none;
    const QString text = trace_text(cursor_.curve(), s.sample_x[i], s.sample_y[i], s.sample_dy[i], m, i == 1,
                                    i == s.sample_count, overlay_.whole_pixel_dots(), before, after);
    surface_.setAccessibleDescription(text);
    // The point is heard as the surface's focused item.
    speak_as_focus(&surface_, text);
    curve_sounding_ = false;
    out().play_tone(tone_pcm(pitch_of(curve_values(s, cursor_.curve())[i], m)));
}

bool KeyboardTrace::key(int key, Qt::KeyboardModifiers modifiers) {
    const TraceKey k = trace_key(key, modifiers);
    const int count = samples_.sample_count;
    if (k == TraceKey::none || count < 1) return false;
    cursor_.follow(count);
    if (cursor_.apply(k, count)) {
        announce();
        place_marker();
    }
    return true;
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
