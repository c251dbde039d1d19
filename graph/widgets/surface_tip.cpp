#include "graph/widgets/surface_tip.h"

#include "graph/core/pointer_text.h"
#include "graph/widgets/drawn_picture.h"
#include "toolkit/widgets/surface.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

#include <algorithm>

namespace tavolan {

SurfaceTip::SurfaceTip(Surface& surface, const SampleStore& samples, DrawnPicture& drawn)
    : surface_(surface), samples_(samples), drawn_(drawn) {}

QString SurfaceTip::text(QPointF pos, bool on_curve) {
    const PlotMapping m = drawn_.mapping();
    return pointer_text(pos, m, on_curve && drawn_.has_plot() ? &samples_ : nullptr) + QLatin1Char('\n') +
           kPictureKeys;
}

void SurfaceTip::tooltip_asked(const QHelpEvent& help) {
    const bool on_curve = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
    show_surface_tip(&surface_, help.globalPos(), text(help.pos(), on_curve));
}

void SurfaceTip::pointer_moved(const QMouseEvent& move) {
    const bool on_curve = move.modifiers() & Qt::ShiftModifier;
    if (QToolTip::isVisible() || on_curve)
        show_surface_tip(&surface_, move.globalPosition().toPoint(), text(move.position(), on_curve));
}

void SurfaceTip::shift_changed(QPoint pos, bool held) {
    if (QToolTip::isVisible()) show_surface_tip(&surface_, QCursor::pos(), text(pos, held));
}

namespace {

// Qt's own tooltip label, while it is shown.
QWidget* shown_tip() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String("qtooltip_label")) return w;
    return nullptr;
}

}  // namespace

void show_surface_tip(QWidget* surface, QPoint global, const QString& text) {
    const QRect area(surface->mapToGlobal(QPoint(0, 0)), surface->size());
    // A line of values too wide for the surface becomes one value a line
    // (the label would otherwise wrap it anywhere); the slack is the label's
    // frame and margins.
    const QFontMetrics metrics(QToolTip::font());
    QString shown = text;
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (metrics.horizontalAdvance(line) + 16 > area.width()) {
            shown.replace(QStringLiteral(", "), QStringLiteral("\n"));
            break;
        }
    QToolTip::showText(global, shown, surface, surface->rect());
    QWidget* tip = shown_tip();
    if (!tip) return;
    // The frame's size, since a window moves by its frame.
    const QSize size = tip->frameGeometry().size().boundedTo(area.size());
    // Where Qt would put it, just below and right of the pointer; above it
    // where that would leave the surface.
    QPoint at = global + QPoint(2, 16);
    if (at.y() + size.height() > area.bottom() + 1) at.setY(global.y() - 4 - size.height());
    at.setX(std::clamp(at.x(), area.left(), area.right() + 1 - size.width()));
    at.setY(std::clamp(at.y(), area.top(), area.bottom() + 1 - size.height()));
    if (tip->pos() != at) tip->move(at);
}

}  // namespace tavolan
