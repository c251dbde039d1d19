#pragma once
// What the graph view offers a desktop user beyond the drawing itself: the
// function coordinates under the mouse, saving the picture as PNG (Ctrl+S) and
// copying it (Ctrl+Shift+C), and the surface's accessible name, role and
// description; and (graph_trace.h) the keyboard trace and the sound of the
// curve. Nothing here changes how the view pans, zooms or draws.

#include "graph/core/plot_mapping.h"
#include "graph/widgets/graph_view.h"

#include <QObject>
#include <QPointF>
#include <QString>

#include <functional>

class QWidget;

namespace tavolan {

class PictureNotice;

class GraphExtras : public QObject {
    Q_OBJECT
public:
    // The plotted formula is the host's, read when a drawing is noticed; it
    // goes into the surface's description and the picture's name.
    GraphExtras(GraphView& graph, PictureName name);

    QString proposed_file_name();
    // Called by the graph view before every zoom change, while the Viewport
    // still describes the picture shown.
    void before_zoom();
    // The save dialog: gets the proposed path, returns the chosen one or an
    // empty text when the user cancels. Tests put a stand-in here.
    using SaveDialog = std::function<QString(QWidget* parent, const QString& proposed_path)>;
    void set_save_dialog(SaveDialog dialog) { save_dialog_ = std::move(dialog); }

    // The mapping of the picture the surface shows now.
    PlotMapping drawn_mapping();
    // Tooltip at a point of the surface: coordinates (to as many digits as
    // the zoom needs), then the keys. on_curve (Shift held): the nearest
    // sample's x, y and dy/dx instead, when something is plotted.
    QString tooltip_text(QPointF pos, bool on_curve = false);
    // Whether the picture shown holds a plot pass.
    bool picture_has_plot() {
        refresh();
        return drawn_plot_;
    }
    // The surface's accessible description, brought up to date first.
    QString description();

    // Ctrl+S: asks for a path, writes the picture there as SVG when the name
    // ends in ".svg" (the dialog's SVG filter adds it), else as PNG; both as
    // the screen shows it, overlay included. A failure is
    // told through the program's warning, a written file by a word over the
    // surface; the picture and any file already at
    // the path stay as they were. Returns whether a file was written.
    bool save_picture();
    // Ctrl+Shift+C: the picture as the screen shows it.
    void copy_picture();
    // The word over the surface after a save or a copy.
    const PictureNotice& notice() const { return *notice_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void snapshot();

    GraphView& graph_;
    PictureName name_;
    SaveDialog save_dialog_;
    PictureNotice* notice_;  // a child of the surface

    PlotMapping drawn_;
    QString drawn_formula_;
    bool drawn_plot_ = false;  // samples had been plotted when the picture was drawn
    quint64 drawn_count_ = 0;  // the surface's drawing count at the snapshot
};

// The saved picture's name from a formula: blanks dropped, anything but
// letters, digits and . _ + - = ( ) ^ made "_", at most 120 characters, ".png"
// added; the fallback when nothing usable is left.
QString picture_file_name(const QString& formula, const QString& fallback);

inline const QString kSaveFailedPicture = QStringLiteral("画像を保存できませんでした。");
// The tooltip's second line: where the keys are listed.
inline const QString kPictureKeys = QStringLiteral("F1: キーとマウスの操作");

// Shows the tooltip for a pointer at global over the surface, placed by us
// below (or, near the bottom, above) the pointer and wholly inside the
// surface, so that it never covers the controls beside it; it hides when the
// pointer leaves the surface.
void show_surface_tip(QWidget* surface, QPoint global, const QString& text);

}  // namespace tavolan
