#include "graph/widgets/picture_export.h"

#include "graph/widgets/drawn_picture.h"
#include "graph/widgets/graph_host.h"
#include "graph/widgets/graph_overlay.h"
#include "graph/widgets/picture_notice.h"
#include "graph/widgets/svg_export.h"
#include "toolkit/widgets/surface.h"

#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QSaveFile>

#include <cmath>

namespace tavolan {

namespace {

QString ask_save_path(QWidget* parent, const QString& proposed) {
    const QString png = QStringLiteral("PNG 画像 (*.png)"), svg = QStringLiteral("SVG 画像 (*.svg)");
    QFileDialog dialog(parent, QStringLiteral("画像を保存"), proposed);
    dialog.setNameFilters({png, svg});
    // The dialog itself asks before an existing file is replaced, also when it
    // adds the suffix to a name typed without one.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("png"));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        dialog.setDefaultSuffix(filter == svg ? QStringLiteral("svg") : QStringLiteral("png"));
    });
    if (dialog.exec() != QDialog::Accepted) return {};
    QString path = dialog.selectedFiles().value(0);
    // A typed name with a suffix of neither kind still gets the chosen format.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (dialog.selectedNameFilter() == svg && suffix != QLatin1String("svg") &&
        suffix != QLatin1String("png"))
        path += QStringLiteral(".svg");
    return path;
}

// Encodes first and replaces the file only when every byte went out: a failed
// write leaves an existing file whole. The write and flush results are checked
// because a full disk can otherwise still end in a successful commit.
bool write_bytes(const QByteArray& bytes, const QString& path) {
    if (bytes.isEmpty()) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool write_png(QImage image, const QString& path) {
    // The physical size says how dense the pixels are: 96 per inch at ratio 1,
    // twice as many from a screen of ratio 2.
    const int per_metre = int(std::lround(96 * image.devicePixelRatio() / 0.0254));
    image.setDotsPerMeterX(per_metre);
    image.setDotsPerMeterY(per_metre);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "PNG");
    return writer.write(image) && write_bytes(bytes, path);
}

}  // namespace

PictureExport::PictureExport(Surface& surface, const GraphOverlay& overlay, DrawnPicture& drawn,
                             GraphHost& host, PictureName name)
    : surface_(surface),
      overlay_(overlay),
      drawn_(drawn),
      host_(host),
      name_(std::move(name)),
      notice_(std::make_unique<PictureNotice>(&surface)) {}

PictureExport::~PictureExport() = default;

void PictureExport::surface_going() {
    notice_.reset();
}

QString PictureExport::proposed_file_name() {
    return name_.proposed(drawn_.formula(), drawn_.has_plot(), QCoreApplication::applicationName());
}

QByteArray PictureExport::svg() const {
    return picture_svg(surface_, overlay_, drawn_);
}

bool PictureExport::save_picture() {
    const QString proposed = QDir::current().absoluteFilePath(proposed_file_name());
    QWidget* parent = surface_.window();
    const QString path = save_dialog_ ? save_dialog_(parent, proposed) : ask_save_path(parent, proposed);
    if (path.isEmpty()) return false;
    const QString suffix = QFileInfo(path).suffix().toLower();
    const bool written = suffix == QLatin1String("svg") ? write_bytes(svg(), path)
                                                        : write_png(overlay_.composed_image(), path);
    if (written) {
        notice_->tell(kPictureSaved);
        return true;
    }
    host_.warn(kSaveFailedPicture);
    return false;
}

void PictureExport::copy_picture() {
    // A deep copy: the clipboard holds on to what it is given.
    QGuiApplication::clipboard()->setImage(overlay_.composed_image());
    notice_->tell(kPictureCopied);
}

}  // namespace tavolan
