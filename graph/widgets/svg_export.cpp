#include "graph/widgets/svg_export.h"

#include "graph/widgets/graph_extras.h"
#include "graph/widgets/graph_overlay.h"
#include "graph/widgets/graph_view.h"
#include "graph/widgets/picture_drawing.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QImageWriter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tavolan {

namespace {

// The pixel a coordinate falls in, as the surface takes it; far values (and
// not-a-number) fall outside every picture.
bool pixel_of(float v, int& out) {
    if (!std::isfinite(v) || std::abs(v) > 1e7f) return false;
    out = int(std::floor(double(v)));
    return true;
}

QByteArray number(double v) {
    return QByteArray::number(v, 'g', 12);
}

// Two numbers of a path: a minus sign separates them by itself.
void append_pair(QByteArray& d, double a, double b) {
    d += number(a);
    if (b >= 0) d += ' ';
    d += number(b);
}

QByteArray hex_colour(const QColor& c) {
    return c.name(QColor::HexRgb).toLatin1();
}

QByteArray escaped(const QString& text) {
    return text.toHtmlEscaped().toUtf8();
}

// The pixels from a to b as the surface's line lights them, clipped to w x h.
template <class F>
void line_pixels(int ax, int ay, int bx, int by, int w, int h, F&& f) {
    // Far ends (a plot window is at most twice the surface) are walked only
    // where they can touch the picture.
    const int dx = std::abs(bx - ax), sx = ax < bx ? 1 : -1;
    const int dy = -std::abs(by - ay), sy = ay < by ? 1 : -1;
    int err = dx + dy;
    for (int guard = 0; guard < 1 << 16; ++guard) {
        if (unsigned(ax) < unsigned(w) && unsigned(ay) < unsigned(h)) f(ax, ay);
        if (ax == bx && ay == by) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            ax += sx;
        }
        if (e2 <= dx) {
            err += dx;
            ay += sy;
        }
    }
}

}  // namespace

void VectorSink::circle(float x, float y, Colour c) {
    int px, py;
    if (!pixel_of(x, px) || !pixel_of(y, py)) return;
    if (px < -1 || py < -1 || px > w_ || py > h_) return;  // its ring lies off the picture
    items_.push_back({true, c, px, py, px, py});
}

void VectorSink::line(float x1, float y1, float x2, float y2, Colour c) {
    int ax, ay, bx, by;
    if (!pixel_of(x1, ax) || !pixel_of(y1, ay) || !pixel_of(x2, bx) || !pixel_of(y2, by)) return;
    if (std::max(ax, bx) < 0 || std::max(ay, by) < 0 || std::min(ax, bx) >= w_ || std::min(ay, by) >= h_)
        return;
    items_.push_back({false, c, ax, ay, bx, by});
}

template <class F>
void VectorSink::for_each_pixel(const Item& item, F&& f) const {
    if (item.dot) {
        for (int y = std::max(item.ay - 1, 0); y <= std::min(item.ay + 1, h_ - 1); ++y)
            for (int x = std::max(item.ax - 1, 0); x <= std::min(item.ax + 1, w_ - 1); ++x)
                f(size_t(y) * w_ + x);
    } else {
        line_pixels(item.ax, item.ay, item.bx, item.by, w_, h_, [&](int x, int y) { f(size_t(y) * w_ + x); });
    }
}

VectorSink::Elements VectorSink::elements() const {
    // The drawing that each pixel shows in the end: the last one over it.
    std::vector<int> owner(size_t(w_) * h_, -1);
    for (size_t i = 0; i < items_.size(); ++i)
        for_each_pixel(items_[i], [&](size_t p) { owner[p] = int(i); });

    struct Path {
        bool dots;
        int colour;
        QByteArray d;
        int x = 0, y = 0;  // the pen's pixel after the last segment
    };
    std::vector<Path> paths;
    std::vector<Colour> colours;
    std::vector<int> top(size_t(w_) * h_, -1);       // per pixel, the latest path that must come first
    std::vector<std::pair<int, int>> last_of_style;  // (style key, path) pairs: a handful
    const auto style_key = [&](bool dot, Colour c) { return int(c & 0xFFFFFF) * 2 + (dot ? 1 : 0); };
    for (size_t i = 0; i < items_.size(); ++i) {
        const Item& item = items_[i];
        // Only the pixels it shows in the end tie it to what lies under it.
        int under = -1;
        bool shows = false;
        for_each_pixel(item, [&](size_t p) {
            if (owner[p] != int(i)) return;
            shows = true;
            under = std::max(under, top[p]);
        });
        if (!shows) continue;
        const int key = style_key(item.dot, item.colour);
        auto last = std::find_if(last_of_style.begin(), last_of_style.end(),
                                 [&](const auto& e) { return e.first == key; });
        int index;
        if (last != last_of_style.end() && last->second >= under) {
            index = last->second;
        } else {
            auto colour = std::find(colours.begin(), colours.end(), item.colour);
            if (colour == colours.end()) colour = colours.insert(colours.end(), item.colour);
            paths.push_back({item.dot, int(colour - colours.begin()), {}});
            index = int(paths.size()) - 1;
            if (last != last_of_style.end())
                last->second = index;
            else
                last_of_style.push_back({key, index});
        }
        Path& path = paths[size_t(index)];
        if (path.d.isEmpty()) {
            path.d += 'M';
            append_pair(path.d, item.ax + 0.5, item.ay + 0.5);
        } else if (!item.dot || item.ax != path.x || item.ay != path.y) {
            path.d += 'm';
            append_pair(path.d, item.ax - path.x, item.ay - path.y);
        }
        if (item.dot) {
            path.d += "h0";
        } else {
            path.d += 'l';
            append_pair(path.d, item.bx - item.ax, item.by - item.ay);
        }
        path.x = item.bx;
        path.y = item.by;
        for_each_pixel(item, [&](size_t p) { top[p] = std::max(top[p], index); });
    }

    // A dot's disc covers its 3 x 3 ring; a line is one pixel wide, squared
    // off at its ends as the surface lights both end pixels.
    Elements out;
    out.styles =
        ".d{fill:none;stroke-width:3;stroke-linecap:round;shape-rendering:crispEdges}"
        ".l{fill:none;stroke-width:1;stroke-linecap:square;stroke-linejoin:miter}";
    for (size_t i = 0; i < colours.size(); ++i)
        out.styles +=
            ".c" + QByteArray::number(qulonglong(i)) + "{stroke:" + hex_colour(to_qcolor(colours[i])) + "}";
    for (const Path& p : paths)
        out.paths += QByteArray("<path class=\"") + (p.dots ? "d" : "l") + " c" +
                     QByteArray::number(p.colour) + "\" d=\"" + p.d + "\"/>\n";
    return out;
}

namespace {

// The grid and its numbers as the overlay paints them over the picture.
QByteArray grid_svg(const GraphOverlay& overlay, const PlotMapping& m, Colour back, QByteArray& styles) {
    const GridLayout g = overlay.grid();
    QColor ink = overlay_ink(back);
    const QColor halo = overlay_halo(back);
    const int w = int(m.w), h = int(m.h);
    QByteArray d;
    for (const GridLine& l : g.xs) {
        d += 'M';
        append_pair(d, l.pixel + 0.5, 0);
        d += 'v' + QByteArray::number(h);
    }
    for (const GridLine& l : g.ys) {
        d += 'M';
        append_pair(d, 0, l.pixel + 0.5);
        d += 'h' + QByteArray::number(w);
    }
    const QFont font = overlay_label_font();
    const QFontMetrics fm(font);
    styles += ".g{fill:none;stroke-width:1;stroke:" + hex_colour(ink) +
              ";stroke-opacity:" + number(80 / 255.0) + "}.h{fill:" + hex_colour(halo) +
              ";fill-opacity:" + number(halo.alphaF()) + "}.t{fill:" + hex_colour(ink) + ";font-family:'" +
              escaped(font.family()) + "';font-size:" + QByteArray::number(font.pixelSize()) +
              "px;text-anchor:middle}";
    QByteArray out;
    if (!d.isEmpty()) out += "<path class=\"g\" d=\"" + d + "\"/>\n";
    for (const auto& [text, rect] : grid_label_rects(g, m, fm)) {
        out += "<rect class=\"h\" x=\"" + QByteArray::number(rect.x()) + "\" y=\"" +
               QByteArray::number(rect.y()) + "\" width=\"" + QByteArray::number(rect.width()) +
               "\" height=\"" + QByteArray::number(rect.height()) + "\"/>";
        // Centred in its box as the overlay's painter centres it.
        out += "<text class=\"t\" x=\"" + number(rect.x() + rect.width() / 2.0) + "\" y=\"" +
               QByteArray::number(rect.y() + (rect.height() - fm.height()) / 2 + fm.ascent()) + "\">" +
               escaped(text) + "</text>\n";
    }
    return out;
}

QByteArray embedded_image(const QImage& image, int w, int h) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "PNG").write(image);
    return "<image xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" + QByteArray::number(w) +
           "\" height=\"" + QByteArray::number(h) + "\" xlink:href=\"data:image/png;base64," +
           png.toBase64() + "\"/>\n";
}

}  // namespace

QByteArray picture_svg(GraphView& graph) {
    Surface& surface = *graph.Picture1;
    GraphExtras* extras = graph.extras();
    const int w = surface.scale_width(), h = surface.scale_height();

    VectorSink sink(w, h);
    QByteArray body, styles;
    if (surface.all_drawings_kept()) {
        for (const auto& drawing : surface.kept_drawings())
            if (const auto* picture = dynamic_cast<const PictureDrawing*>(drawing.get()))
                picture->draw_into(sink);
        VectorSink::Elements e = sink.elements();
        body = std::move(e.paths);
        styles = std::move(e.styles);
    } else {
        body = embedded_image(surface.image(), w, h);
    }
    if (GraphOverlay* overlay = graph.overlay(); overlay && overlay->grid_shown()) {
        const PlotMapping m = extras ? extras->drawn_mapping() : PlotMapping::of(graph.view, w, h);
        body += grid_svg(*overlay, m, surface.back_colour(), styles);
    }

    const QByteArray width = QByteArray::number(w), height = QByteArray::number(h);
    QByteArray doc =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
        width + "\" height=\"" + height + "\" viewBox=\"0 0 " + width + ' ' + height + "\">\n";
    if (extras) doc += "<title>" + escaped(extras->description()) + "</title>\n";
    doc += "<style>" + styles + "</style>\n";
    doc += "<rect width=\"" + width + "\" height=\"" + height + "\" fill=\"" +
           hex_colour(to_qcolor(surface.back_colour())) + "\"/>\n";
    doc += body;
    doc += "</svg>\n";
    return doc;
}

}  // namespace tavolan
