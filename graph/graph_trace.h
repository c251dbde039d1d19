#pragma once
// The keyboard trace and the sound of the graph view: with the surface in
// the keyboard focus, the trace keys walk a point along the last pass's
// samples, the surface's accessible description announces it and its tone
// sounds; Ctrl+P plays the curve shown and stops it. Nothing here changes how
// the view pans, zooms or draws.

#include <QObject>
#include <QPointF>
#include <memory>

#include "trace_cursor.h"

namespace tavolan {

class AudioOut;
class GraphView;
class TraceMarker;

class GraphTrace : public QObject {
    Q_OBJECT
public:
    explicit GraphTrace(GraphView& graph);
    ~GraphTrace() override;

    // Where the sound goes; the real output until a test puts another here.
    void set_audio_out(std::unique_ptr<AudioOut> out);

    const TraceCursor& cursor() const { return cursor_; }
    // The traced sample's point on the surface, in surface pixels, on the
    // picture shown (as the plot pass maps it, unrounded).
    QPointF marker_point();
    bool marker_visible() const;

    // Ctrl+P: the curve traced (the main one until Down) from left to right,
    // or silence when it is playing.
    void play_or_stop();
    bool playing() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool key(int key, Qt::KeyboardModifiers modifiers);
    void announce();
    void place_marker();
    AudioOut& out();

    GraphView& graph_;
    TraceCursor cursor_;
    TraceMarker* marker_;
    std::unique_ptr<AudioOut> out_;
};

// The trace of a graph view, made with its extras.
GraphTrace* graph_trace(const GraphView& graph);

}  // namespace tavolan
