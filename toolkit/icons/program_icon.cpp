#include "toolkit/icons/program_icon.h"

#include "toolkit/icons/icon_pixels.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <vector>

namespace tavolan {

namespace {

// The icon from the renderings compiled in: nothing is decoded and no image
// plugin is asked; a pixmap is made only for a size the window system asks
// for, from the nearest rendering at least that large.
class PixelIconEngine final : public QIconEngine {
public:
    explicit PixelIconEngine(std::vector<const IconPixels*> sizes) : sizes_(std::move(sizes)) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        if (size.isEmpty()) return {};
        const IconPixels* best = sizes_.back();
        for (const IconPixels* p : sizes_)
            if (p->size >= size.width() && p->size >= size.height()) {
                best = p;
                break;
            }
        const QImage image(reinterpret_cast<const uchar*>(best->argb), best->size, best->size, best->size * 4,
                           QImage::Format_ARGB32);
        if (size == QSize(best->size, best->size)) return QPixmap::fromImage(image);
        return QPixmap::fromImage(image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = std::min({size.width(), size.height(), sizes_.back()->size});
        return {side, side};
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const IconPixels* p : sizes_) sizes.append(QSize(p->size, p->size));
        return sizes;
    }
    QIconEngine* clone() const override { return new PixelIconEngine(sizes_); }
    QString key() const override { return QStringLiteral("tavolan_pixels"); }

private:
    std::vector<const IconPixels*> sizes_;  // smallest first
};

}  // namespace

QIcon program_icon(const QString& program) {
    // The same renderings that are installed for the desktop, 48 and 256 px.
    std::vector<const IconPixels*> sizes;
    for (const IconPixels* p = kIconPixels; p->program; ++p)
        if (program == QLatin1String(p->program)) sizes.push_back(p);
    if (sizes.empty()) return {};
    std::sort(sizes.begin(), sizes.end(), [](auto* a, auto* b) { return a->size < b->size; });
    return QIcon(new PixelIconEngine(std::move(sizes)));
}

}  // namespace tavolan
