/*
 * Builds a complete SVG document in memory and returns its bytes. The surface's kept drawings are
 * replayed through a vector sink, or its image is embedded when not all were kept, and the
 * overlay's grid and marks follow in the same body. The sink, the grid and the marks each give
 * elements and matching CSS rules, which gather in one styles buffer. The document is therefore
 * put together last, once body and styles are both finished.
 */
#include "graph/widgets/svg_export.h"

#include "graph/core/vector_sink.h"
#include "graph/widgets/drawn_picture.h"
#include "graph/widgets/graph_overlay.h"
#include "graph/widgets/picture_drawing.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QImageWriter>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tavolan {

namespace {

QByteArray escaped(const QString& text) {
    return text.toHtmlEscaped().toUtf8();
}

// The grid and its numbers as the overlay paints them over the picture.
QByteArray grid_svg(const GraphOverlay& overlay, const PlotMapping& m, Colour back, QByteArray& styles) {
    const GridLayout g = overlay.grid();
    QColor ink = overlay_ink(back);
    const QColor halo = overlay_halo(back);
    const int w = int(m.w), h = int(m.h);
    QByteArray d;
    // The half unit puts each stroke on a pixel centre: a line at pixel 10 runs at x = 10.5 and
    // its width of 1 covers 10 to 11, not half of two columns.
    for (const GridLine& l : g.xs) {
        d += 'M';
        append_svg_pair(d, l.pixel + 0.5, 0);
        d += 'v' + QByteArray::number(h);
    }
    for (const GridLine& l : g.ys) {
        d += 'M';
        append_svg_pair(d, 0, l.pixel + 0.5);
        d += 'h' + QByteArray::number(w);
    }
    const QFont font = overlay_label_font();
    // The metrics must come from the same font that the .t rule names, or the boxes would not fit
    // their text. That font has to be sized in pixels, since pixelSize() gives -1 for one sized in
    // points.
    const QFontMetrics fm(font);
    styles += ".g{fill:none;stroke-width:1;stroke:" + svg_colour(ink) +
              ";stroke-opacity:" + svg_number(80 / 255.0) + "}.h{fill:" + svg_colour(halo) +
              ";fill-opacity:" + svg_number(halo.alphaF()) + "}.t{fill:" + svg_colour(ink) +
              ";font-family:'" + escaped(font.family()) +
              "';font-size:" + QByteArray::number(font.pixelSize()) + "px;text-anchor:middle}";
    QByteArray out;
    if (!d.isEmpty()) out += "<path class=\"g\" d=\"" + d + "\"/>\n";
    // SVG places text by its baseline, hence the ascent: a box at y = 20, 16 high, with a font
    // height of 12 and an ascent of 9 gives 20 + 2 + 9 = 31.
    for (const auto& [text, rect] : grid_label_rects(g, m, fm)) {
        out += "<rect class=\"h\" x=\"" + QByteArray::number(rect.x()) + "\" y=\"" +
               QByteArray::number(rect.y()) + "\" width=\"" + QByteArray::number(rect.width()) +
               "\" height=\"" + QByteArray::number(rect.height()) + "\"/>";
        // Centred in its box as the overlay's painter centres it.
        out += "<text class=\"t\" x=\"" + svg_number(rect.x() + rect.width() / 2.0) + "\" y=\"" +
               QByteArray::number(rect.y() + (rect.height() - fm.height()) / 2 + fm.ascent()) + "\">" +
               escaped(text) + "</text>\n";
    }
    return out;
}

// The PNG travels as base64 inside the document, so no second file is needed. w and h are the size
// shown, whatever the image's own pixel count.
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

QByteArray picture_svg(const Surface& surface, const GraphOverlay& overlay, DrawnPicture& drawn) {
    const int w = surface.scale_width(), h = surface.scale_height();

    VectorSink sink(w, h);
    QByteArray body, styles;
    if (surface.all_drawings_kept()) {
        for (const auto& drawing : surface.kept_drawings())
            if (const auto* picture = dynamic_cast<const PictureDrawing*>(drawing.get()))
                picture->draw_into(sink);
        // Read only after the loop, so that it holds what every replayed drawing left in the sink.
        VectorSink::Elements e = sink.elements();
        body = std::move(e.paths);
        styles = std::move(e.styles);
    } else {
        body = embedded_image(surface.image(), w, h);
    }
    // SVG paints in document order, so the marks, added after the grid, lie on top of it.
    if (overlay.grid_shown()) body += grid_svg(overlay, drawn.mapping(), surface.back_colour(), styles);
    if (overlay.marks_shown())
        body += marks_svg(overlay.marks(), drawn.mapping(), surface.back_colour(), overlay.whole_pixel_dots(),
                          styles);

    const QByteArray width = QByteArray::number(w), height = QByteArray::number(h);
    QByteArray doc =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
        width + "\" height=\"" + height + "\" viewBox=\"0 0 " + width + ' ' + height + "\">\n";
    doc += "<title>" + escaped(drawn.description()) + "</title>\n";
    if (overlay.marks_shown() && !overlay.marks().empty()) {
        // The points marked, one a line, for a reader of the document.
        QStringList lines;
        for (const PointMark& mark : overlay.marks()) lines << mark.title;
        doc += "<desc>" + escaped(lines.join(QLatin1Char('\n'))) + "</desc>\n";
    }
    doc += "<style>" + styles + "</style>\n";
    // The background has to come before the body, which it would otherwise cover.
    doc += "<rect width=\"" + width + "\" height=\"" + height + "\" fill=\"" +
           svg_colour(to_qcolor(surface.back_colour())) + "\"/>\n";
    doc += body;
    doc += "</svg>\n";
    return doc;
}

}  // namespace tavolan
