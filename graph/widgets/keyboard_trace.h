#pragma once
// The keyboard trace and the sound of the graph view: with the surface in
// the keyboard focus, the trace keys walk a point along the last pass's
// samples, the surface's accessible description announces it and its tone
// sounds; Ctrl+P plays the curve shown and stops it. Nothing here changes how
// the view pans, zooms or draws.

#include "graph/core/trace_cursor.h"

#include <memory>

namespace tavolan {

class AudioOut;
class DrawnPicture;
class GraphOverlay;
class Surface;
struct SampleStore;

class KeyboardTrace {
public:
    KeyboardTrace(Surface& surface, const SampleStore& samples, GraphOverlay& overlay, DrawnPicture& drawn);
    ~KeyboardTrace();

    // Where the sound goes; the real output until a test puts another here.
    void set_audio_out(std::unique_ptr<AudioOut> out);

    const TraceCursor& cursor() const { return cursor_; }
    // The point is marked by the overlay's trace marker on its curve while
    // the surface has the keyboard focus.
    bool owns_marker() const;
    bool marker_visible() const;
    // Puts the marker where the point stands, or takes it away when the trace
    // no longer owns it; the Shift trace hands the marker back through this.
    void place_marker();

    // Ctrl+P: the curve traced (the main one until Down) from left to right,
    // or silence when it is playing; where no sound can be made, the window
    // says so.
    void play_or_stop();
    bool playing() const;

    // A key pressed on the surface: a trace key moves the point and is taken
    // once something is plotted; any other is left alone.
    bool key(int key, Qt::KeyboardModifiers modifiers);

private:
    void announce();
    AudioOut& out();

    Surface& surface_;
    const SampleStore& samples_;
    GraphOverlay& overlay_;
    DrawnPicture& drawn_;
    TraceCursor cursor_;
    bool marked_ = false;          // the marker shows this trace's point
    bool curve_sounding_ = false;  // what the output plays is a play, not a tone
    std::unique_ptr<AudioOut> out_;
};

}  // namespace tavolan
