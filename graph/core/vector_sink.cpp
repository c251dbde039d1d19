#include "graph/core/vector_sink.h"

#include "toolkit/core/pixel_line.h"

#include <QColor>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tavolan {

QByteArray svg_number(double v) {
    return QByteArray::number(v, 'g', 12);
}

// Two numbers of a path: a minus sign separates them by itself.
void append_svg_pair(QByteArray& d, double a, double b) {
    d += svg_number(a);
    if (b >= 0) d += ' ';
    d += svg_number(b);
}

QByteArray svg_colour(const QColor& c) {
    return c.name(QColor::HexRgb).toLatin1();
}

namespace {

// The pixel a coordinate falls in, as the surface takes it; far values (and
// not-a-number) fall outside every picture.
bool pixel_of(float v, int& out) {
    if (!std::isfinite(v) || std::abs(v) > 1e7f) return false;
    out = int(std::floor(double(v)));
    return true;
}

// The pixels from a to b as the surface's line lights them, clipped to w x h.
// Far ends (a plot window is at most twice the surface) are walked only
// where they can touch the picture.
template <class F>
void line_pixels(int ax, int ay, int bx, int by, int w, int h, F&& f) {
    walk_pixel_line(
        ax, ay, bx, by,
        [&](int x, int y) {
            if (unsigned(x) < unsigned(w) && unsigned(y) < unsigned(h)) f(x, y);
        },
        1 << 16);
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
            append_svg_pair(path.d, item.ax + 0.5, item.ay + 0.5);
        } else if (!item.dot || item.ax != path.x || item.ay != path.y) {
            path.d += 'm';
            append_svg_pair(path.d, item.ax - path.x, item.ay - path.y);
        }
        if (item.dot) {
            path.d += "h0";
        } else {
            path.d += 'l';
            append_svg_pair(path.d, item.bx - item.ax, item.by - item.ay);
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
            ".c" + QByteArray::number(qulonglong(i)) + "{stroke:" + svg_colour(to_qcolor(colours[i])) + "}";
    for (const Path& p : paths)
        out.paths += QByteArray("<path class=\"") + (p.dots ? "d" : "l") + " c" +
                     QByteArray::number(p.colour) + "\" d=\"" + p.d + "\"/>\n";
    return out;
}

}  // namespace tavolan
