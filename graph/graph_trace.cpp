/*
 * Walks a cursor along the stored samples and turns its position into a marker, an accessible
 * description and a tone. An event filter on the surface feeds it: a trace key moves the cursor,
 * then announces the sample and places the marker, while focus changes, resizes and redraws only
 * place the marker again. Positions and pitches use the mapping the picture was drawn with, since
 * the zoom bar can change the live viewport before a redraw.
 */
#include "graph_trace.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QShortcut>
#include <cmath>
#include <span>

#include "graph_extras.h"
#include "graph_view.h"
#include "sonify.h"
#include "sound_out.h"
#include "trace_marker.h"

namespace tavolan {

namespace {

const std::array<double, kMaxSamples + 1>& values_of(const SampleStore& s, TraceCurve curve) {
    return curve == TraceCurve::main ? s.sample_y : s.sample_dy;
}

}  // namespace

GraphTrace::GraphTrace(GraphView& graph) : QObject(&graph), graph_(graph) {
    Surface* surface = graph.Picture1;
    marker_ = new TraceMarker(surface);
    surface->installEventFilter(this);
    if (QWidget* form = surface->parentWidget()) {
        // Bound to the form, so it works without the keyboard focus on the surface, which the
        // trace keys need.
        connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), form), &QShortcut::activated, this,
                &GraphTrace::play_or_stop);
    }
}

// Defined here because the header only forward-declares AudioOut, and destroying out_ needs the
// complete type.
GraphTrace::~GraphTrace() = default;

void GraphTrace::set_audio_out(std::unique_ptr<AudioOut> out) {
    out_ = std::move(out);
}

AudioOut& GraphTrace::out() {
    // The real output is made at the first sound; playing() reads out_ directly, so asking creates
    // nothing.
    if (!out_) out_ = std::make_unique<SoundOut>();
    return *out_;
}

bool GraphTrace::playing() const {
    return out_ && out_->playing();
}

// An inactive cursor gives (0, 0). The y scale is negative because pixels count downwards. With
// origin_x 200, width 400 and zoom 2, x = 0.25 lands at 200 + 0.25 * 400 + 0.5 = 300.5.
QPointF GraphTrace::marker_point() {
    cursor_.follow(graph_.samples.sample_count);
    if (!cursor_.active()) return {};
    const PlotMapping m = graph_extras(graph_)->drawn_mapping();
    const int i = cursor_.index();
    const double x = graph_.samples.sample_x[i], v = values_of(graph_.samples, cursor_.curve())[i];
    return {m.origin_x + x * (m.zoom * m.w / 2) + 0.5, m.origin_y + v * (-m.zoom * m.h / 2) + 0.5};
}

bool GraphTrace::marker_visible() const {
    return marker_->isVisible();
}

void GraphTrace::place_marker() {
    const QPointF p = marker_point();
    Surface* surface = graph_.Picture1;
    const bool on = std::isfinite(p.y()) && p.y() >= 0 && p.y() < surface->height() && p.x() >= 0 &&
                    p.x() < surface->width();
    marker_->set_point(p, on);
    // Being off the picture does not hide the marker; it is only told so through set_point. An
    // inactive cursor's (0, 0) counts as on, but is hidden here.
    const bool shown = cursor_.active() && surface->hasFocus();
    if (marker_->isVisible() != shown) marker_->setVisible(shown);
}

void GraphTrace::announce() {
    const SampleStore& s = graph_.samples;
    const int i = cursor_.index();
    // The extras first settle the picture's own description, which this replaces.
    const PlotMapping m = graph_extras(graph_)->drawn_mapping();
    graph_.Picture1->setAccessibleDescription(trace_text(cursor_.curve(), s.sample_x[i], s.sample_y[i],
                                                         s.sample_dy[i], m, i == 1, i == s.sample_count));
    out().play_tone(tone_pcm(pitch_of(values_of(s, cursor_.curve())[i], m)));
}

bool GraphTrace::key(int key, Qt::KeyboardModifiers modifiers) {
    const TraceKey k = trace_key(key, modifiers);
    const int count = graph_.samples.sample_count;
    if (k == TraceKey::none || count < 1) return false;
    cursor_.follow(count);
    if (cursor_.apply(k, count)) {
        announce();
        place_marker();
    }
    // A trace key is consumed even when the cursor did not move; with no samples it passes on to
    // the surface.
    return true;
}

void GraphTrace::play_or_stop() {
    if (playing()) {
        out_->stop();
        return;
    }
    const SampleStore& s = graph_.samples;
    if (s.sample_count < 1) return;
    const auto& values = values_of(s, cursor_.curve());
    // Samples are numbered from 1, so both spans skip element 0: a count of 3 passes elements 1 to
    // 3.
    auto play = std::make_unique<CurvePlay>(play_columns(std::span(s.sample_x.data() + 1, s.sample_count),
                                                         std::span(values.data() + 1, s.sample_count),
                                                         graph_extras(graph_)->drawn_mapping()));
    out().play_curve(std::move(play));
}

bool GraphTrace::eventFilter(QObject* watched, QEvent* event) {
    if (watched != graph_.Picture1) return QObject::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* k = static_cast<QKeyEvent*>(event);
            if (key(k->key(), k->modifiers())) return true;
            break;
        }
        case QEvent::Resize:
            marker_->setGeometry(graph_.Picture1->rect());
            place_marker();
            break;
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::MetaCall:  // the surface's queued repaint after a drawing: new samples
            place_marker();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

GraphTrace* graph_trace(const GraphView& graph) {
    return graph.findChild<GraphTrace*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace tavolan
