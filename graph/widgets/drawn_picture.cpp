/*
 * Compares the surface's drawing count with the last one seen and, when they differ, rebuilds the
 * mapping, formula and accessible description together. A plot pass reports through pass_drawn,
 * whose stamp of the last clear later tells whether its plot still stands.
 */
#include "graph/widgets/drawn_picture.h"

#include "graph/core/trace_cursor.h"
#include "graph/widgets/graph_host.h"
#include "toolkit/core/number_text.h"
#include "toolkit/widgets/screen_reader.h"
#include "toolkit/widgets/surface.h"

namespace tavolan {

DrawnPicture::DrawnPicture(Surface& surface, const Viewport& view, const SampleStore& samples,
                           const GraphHost& host)
    : surface_(surface), view_(view), samples_(samples), host_(host) {
    surface.setAccessibleDescription(kNothingDrawn);
    drawn_ = PlotMapping::of(view, surface.scale_width(), surface.scale_height());
    // Drawings made before this object existed count as seen, so catch_up does not announce them.
    drawn_count_ = surface.drawings();
}

void DrawnPicture::catch_up() {
    if (surface_.drawings() != drawn_count_) snapshot();
}

void DrawnPicture::snapshot() {
    // Stored before the description changes, so a catch_up called from within that change finds
    // nothing new.
    drawn_count_ = surface_.drawings();
    drawn_ = PlotMapping::of(view_, surface_.scale_width(), surface_.scale_height());
    // A later clear ends the match: a pass stamped 3 no longer counts once last_clear gives 4.
    const bool pass_shown = passed_ && pass_clear_ == surface_.last_clear();
    drawn_plot_ = samples_.sample_count > 0 && pass_shown;
    drawn_formula_ = host_.plotted_formula();
    QString text = passed_ && !pass_shown ? kPictureCleared : kNothingDrawn;
    if (drawn_plot_) {
        const QString formula = drawn_formula_.isEmpty() ? QStringLiteral("関数") : drawn_formula_;
        text = formula + QStringLiteral(" のグラフ、中心 (") + format_readout4(drawn_.centre_x()) +
               QStringLiteral(", ") + format_readout4(drawn_.centre_y()) + QStringLiteral(")、拡大率 ") +
               zoom_words(drawn_.zoom);
    }
    if (surface_.accessibleDescription() != text) surface_.setAccessibleDescription(text);
    // Every new picture is said once, wherever the focus is.
    if (drawn_plot_) announce(&surface_, text);
}

void DrawnPicture::pass_drawn() {
    passed_ = true;
    pass_clear_ = surface_.last_clear();
}

QString DrawnPicture::description() {
    catch_up();
    return surface_.accessibleDescription();
}

}  // namespace tavolan
