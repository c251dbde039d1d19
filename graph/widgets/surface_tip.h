#pragma once
// The tooltip over the surface: the function coordinates under the pointer
// (to as many digits as the zoom needs) and, with Shift held, the nearest
// sample's values, then where the keys are listed; placed by us so that it
// stays inside the surface.

#include <QPoint>
#include <QPointF>
#include <QString>

class QHelpEvent;
class QMouseEvent;
class QWidget;

namespace tavolan {

class DrawnPicture;
class Surface;
struct SampleStore;

// The tooltip's second line: where the keys are listed.
inline const QString kPictureKeys = QStringLiteral("F1: キーとマウスの操作");

// Shows the tooltip for a pointer at global over the surface, placed by us
// below (or, near the bottom, above) the pointer and wholly inside the
// surface, so that it never covers the controls beside it; it hides when the
// pointer leaves the surface.
void show_surface_tip(QWidget* surface, QPoint global, const QString& text);

class SurfaceTip {
public:
    SurfaceTip(Surface& surface, const SampleStore& samples, DrawnPicture& drawn);

    // Tooltip at a point of the surface: coordinates, then the keys.
    // on_curve (Shift held): the nearest sample's x, y and dy/dx instead,
    // when something is plotted.
    QString text(QPointF pos, bool on_curve = false);

    // The toolkit asks for a tooltip: shown, and the event taken.
    void tooltip_asked(const QHelpEvent& help);
    // The pointer moved: with Shift the tooltip snaps to the curve at once.
    void pointer_moved(const QMouseEvent& move);
    // Shift pressed or let go with the pointer at pos: a shown tooltip follows.
    void shift_changed(QPoint pos, bool held);

private:
    Surface& surface_;
    const SampleStore& samples_;
    DrawnPicture& drawn_;
};

}  // namespace tavolan
