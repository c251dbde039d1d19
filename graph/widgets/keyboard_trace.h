#pragma once
// The keyboard trace and the sound of the graph view: with the surface in
// the keyboard focus, the trace keys walk a point along the last pass's
// samples, the surface's accessible description announces it and its tone
// sounds; Ctrl+P plays the curve shown and stops it. Nothing here changes how
// the view pans, zooms or draws.

#include "graph/core/point_phrases.h"
#include "graph/core/trace_cursor.h"

#include <QPoint>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace tavolan {

class AudioOut;
class DrawnPicture;
class GraphOverlay;
class PassPoints;
class Surface;
struct SampleStore;

// What a trace key says while the surface shows no curve (cleared since the last plot).
inline const QString kNoCurveShown = QStringLiteral("曲線は描かれていません。次の実行かクリックで描かれます");

class KeyboardTrace {
public:
    KeyboardTrace(Surface& surface, const SampleStore& samples, GraphOverlay& overlay, DrawnPicture& drawn,
                  PassPoints& points);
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

    // A key pressed on the surface: a trace key moves the point and a point
    // key (Ctrl+Right/Left, Z, M, I, Y, D, with Shift backwards, S) goes to a
    // point of interest; each is taken once something is plotted; any other
    // is left alone.
    bool key(int key, Qt::KeyboardModifiers modifiers);

    // The point of interest k of the curve traced, as the list's Enter goes
    // there; the trace starts on the main curve when it has not started.
    void go_to_stop(int k);
    // The stop the point stands on, -1 when it stands on a sample.
    int stop() const;
    // The sample nearest x, as a trace move says it (the 増減表's Enter); or
    // silently, where another window holds the focus and says the value (a typed x).
    void go_to_x(double x, bool speak = true);
    // T: the tangent at the trace point, drawn over the picture and said as
    // its equation, following the point; again to hide it.
    void toggle_tangent();
    bool tangent_shown() const { return tangent_; }

    // Enter on the surface recentres at the point: the view is told the pixel
    // a click would be at and the x the point stands on.
    void set_recentre(std::function<void(QPoint pixel, double x)> recentre) {
        recentre_ = std::move(recentre);
    }
    // That pixel: the column of the point's dot, its row held to the surface
    // (the centre row where the curve has no value); nothing before the first key.
    std::optional<QPoint> recentre_pixel();

    // What the trace last said, as the screen reader was given it.
    const QString& last_text() const { return last_text_; }

private:
    // Whether the picture shown holds the samples' curves.
    bool curve_shown() const;
    bool point_key(PointGroup group, bool forward);
    void summary();
    void step(TraceKey k, int count);
    double position() const;
    void say(const QString& text);
    void announce(const QString& extra = {});
    // The tangent's equation at the point as it stands now ("、接線 y = …"
    // when shown), the overlay's line moved there.
    QString follow_tangent();
    AudioOut& out();

    Surface& surface_;
    const SampleStore& samples_;
    GraphOverlay& overlay_;
    DrawnPicture& drawn_;
    PassPoints& points_;
    TraceCursor cursor_;
    int stop_ = -1;                      // the stop of points_ the point stands on
    std::uint64_t stop_generation_ = 0;  // of the pass that stop belongs to
    QString last_text_;
    bool tangent_ = false;
    bool marked_ = false;          // the marker shows this trace's point
    bool curve_sounding_ = false;  // what the output plays is a play, not a tone
    std::unique_ptr<AudioOut> out_;
    std::function<void(QPoint, double)> recentre_;
};

// Enter (either key) alone: recentres at the trace point.
bool is_recentre_key(int key, Qt::KeyboardModifiers modifiers);

}  // namespace tavolan
