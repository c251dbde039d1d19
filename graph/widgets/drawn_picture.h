#pragma once
// The picture the surface shows: the mapping it was drawn with, whether it
// holds a plot pass and of which formula, and the surface's accessible
// description of it. The graph view draws with the live Viewport, and only
// the zoom bar changes the Viewport without drawing; so whenever the surface
// has been drawn since the last look, the live Viewport is the one the
// picture was drawn with, provided that this is settled before every zoom
// change. The surface counts its drawings, so a change since the last look is
// one comparison.

#include "graph/core/plot_mapping.h"
#include "graph/core/sample_store.h"
#include "graph/core/viewport.h"

#include <QString>

namespace tavolan {

class GraphHost;
class Surface;

inline const QString kNothingDrawn = QStringLiteral("グラフはまだ描かれていません。");
inline const QString kPictureCleared =
    QStringLiteral("グラフは消えています。次の実行かクリックで描かれます。");

class DrawnPicture {
public:
    // The plotted formula is the host's, read when a drawing is noticed; it
    // goes into the surface's description and the picture's name.
    DrawnPicture(Surface& surface, const Viewport& view, const SampleStore& samples, const GraphHost& host);

    // Takes in what the surface shows now, when it drew since the last look:
    // the mapping, the formula and the description, said once when it holds
    // a plot. The view calls it before every zoom change and whenever the
    // surface paints or flushes a drawing.
    void catch_up();

    // The mapping of the picture the surface shows now.
    PlotMapping mapping() {
        catch_up();
        return drawn_;
    }
    // Whether the picture shown holds a plot pass, and of which formula.
    bool has_plot() {
        catch_up();
        return drawn_plot_;
    }
    // The same as of the last look, without looking again: a focus event
    // may come while the host is being destroyed, when it cannot be asked.
    bool had_plot() const { return drawn_plot_; }
    QString formula() {
        catch_up();
        return drawn_formula_;
    }
    // The surface's accessible description, brought up to date first.
    QString description();
    // The plot pass has just drawn the samples: the picture holds them until
    // the surface is next cleared (a background colour clears it with no pass).
    void pass_drawn();

private:
    void snapshot();

    Surface& surface_;
    const Viewport& view_;
    const SampleStore& samples_;
    const GraphHost& host_;

    PlotMapping drawn_;
    QString drawn_formula_;
    bool drawn_plot_ = false;  // samples had been plotted when the picture was drawn
    quint64 drawn_count_ = 0;  // the surface's drawing count at the snapshot
    bool passed_ = false;      // a plot pass has drawn since start-up
    quint64 pass_clear_ = 0;   // the surface's last clear when it did
};

}  // namespace tavolan
