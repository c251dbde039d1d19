#include "graph/widgets/keyboard_trace.h"

#include "graph/core/sonify.h"
#include "graph/widgets/audio_out.h"
#include "graph/widgets/graph_extras.h"
#include "graph/widgets/graph_overlay.h"
#include "graph/widgets/graph_view.h"
#include "toolkit/widgets/screen_reader.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QShortcut>

#include <cmath>
#include <span>

namespace tavolan {

KeyboardTrace::KeyboardTrace(GraphView& graph) : QObject(&graph), graph_(graph) {
    Surface* surface = graph.Picture1;
    surface->installEventFilter(this);
    // A new picture (Go, a pan, a zoom) brings new samples under the point.
    connect(surface, &Surface::flushed, this, &KeyboardTrace::place_marker);
    if (QWidget* form = surface->parentWidget()) {
        connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), form), &QShortcut::activated, this,
                &KeyboardTrace::play_or_stop);
    }
}

KeyboardTrace::~KeyboardTrace() = default;

void KeyboardTrace::set_audio_out(std::unique_ptr<AudioOut> out) {
    out_ = std::move(out);
}

AudioOut& KeyboardTrace::out() {
    if (!out_) out_ = make_sound_out();
    return *out_;
}

bool KeyboardTrace::playing() const {
    return out_ && out_->playing();
}

bool KeyboardTrace::owns_marker() const {
    return cursor_.active() && graph_.Picture1->hasFocus();
}

bool KeyboardTrace::marker_visible() const {
    const GraphOverlay* overlay = graph_.overlay();
    return overlay && cursor_.active() && overlay->marker_sample(cursor_.curve()) == cursor_.index();
}

void KeyboardTrace::place_marker() {
    GraphOverlay* overlay = graph_.overlay();
    if (!overlay) return;
    cursor_.follow(graph_.samples.sample_count);
    if (owns_marker()) {
        const TraceCurve other =
            cursor_.curve() == TraceCurve::main ? TraceCurve::derivative : TraceCurve::main;
        overlay->show_marker(cursor_.curve(), cursor_.index());
        overlay->hide_marker(other);
        marked_ = true;
    } else if (marked_) {
        overlay->hide_markers();
        marked_ = false;
    }
}

void KeyboardTrace::announce() {
    const SampleStore& s = graph_.samples;
    const int i = cursor_.index();
    // The extras first settle the picture's own description, which this replaces.
    const PlotMapping m = graph_.extras()->drawn_mapping();
    const GraphOverlay* overlay = graph_.overlay();
    const QString text = trace_text(cursor_.curve(), s.sample_x[i], s.sample_y[i], s.sample_dy[i], m, i == 1,
                                    i == s.sample_count, overlay && overlay->whole_pixel_dots());
    graph_.Picture1->setAccessibleDescription(text);
    // The point is heard as the surface's focused item.
    speak_as_focus(graph_.Picture1, text);
    out().play_tone(tone_pcm(pitch_of(curve_values(s, cursor_.curve())[i], m)));
}

bool KeyboardTrace::key(int key, Qt::KeyboardModifiers modifiers) {
    const TraceKey k = trace_key(key, modifiers);
    const int count = graph_.samples.sample_count;
    if (k == TraceKey::none || count < 1) return false;
    cursor_.follow(count);
    if (cursor_.apply(k, count)) {
        announce();
        place_marker();
    }
    return true;
}

void KeyboardTrace::play_or_stop() {
    if (playing()) {
        out_->stop();
        return;
    }
    const SampleStore& s = graph_.samples;
    if (s.sample_count < 1) return;
    const auto& values = curve_values(s, cursor_.curve());
    auto play = std::make_unique<CurvePlay>(play_columns(std::span(s.sample_x.data() + 1, s.sample_count),
                                                         std::span(values.data() + 1, s.sample_count),
                                                         graph_.extras()->drawn_mapping()));
    out().play_curve(std::move(play));
}

bool KeyboardTrace::eventFilter(QObject* watched, QEvent* event) {
    if (watched != graph_.Picture1) return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (key(k->key(), k->modifiers())) return true;
        break;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut: place_marker(); break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tavolan
