#pragma once
// The picture saved (Ctrl+S) and copied (Ctrl+Shift+C), as the screen shows
// it, overlay included, and the word over the surface that says it was done.

#include "graph/core/picture_name.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace tavolan {

class DrawnPicture;
class GraphHost;
class GraphOverlay;
class PictureNotice;
class Surface;

inline const QString kSaveFailedPicture = QStringLiteral("画像を保存できませんでした。");

class PictureExport {
public:
    PictureExport(Surface& surface, const GraphOverlay& overlay, DrawnPicture& drawn, GraphHost& host,
                  PictureName name);
    ~PictureExport();

    QString proposed_file_name();
    // The save dialog: gets the proposed path, returns the chosen one or an
    // empty text when the user cancels. Tests put a stand-in here.
    using SaveDialog = std::function<QString(QWidget* parent, const QString& proposed_path)>;
    void set_save_dialog(SaveDialog dialog) { save_dialog_ = std::move(dialog); }

    // Ctrl+S: asks for a path, writes the picture there as SVG when the name
    // ends in ".svg" (the dialog's SVG filter adds it), else as PNG. A failure
    // is told through the host's warning, a written file by a word over the
    // surface; the picture and any file already at the path stay as they
    // were. Returns whether a file was written.
    bool save_picture();
    // Ctrl+Shift+C: the picture as the screen shows it.
    void copy_picture();
    // The picture as an SVG document.
    QByteArray svg() const;

    // The word over the surface after a save or a copy.
    PictureNotice& notice() const { return *notice_; }
    // The surface is going: the notice, its child, goes now while the
    // surface still holds it.
    void surface_going();

private:
    Surface& surface_;
    const GraphOverlay& overlay_;
    DrawnPicture& drawn_;
    GraphHost& host_;
    PictureName name_;
    SaveDialog save_dialog_;
    std::unique_ptr<PictureNotice> notice_;  // a child of the surface
};

}  // namespace tavolan
