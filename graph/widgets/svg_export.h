#pragma once
// The picture as SVG: exactly the drawings the surface holds now (its frame and
// plot passes, drawn again by the same rules through a vector sink), at the
// surface's size, with the grid when it is shown; when something was drawn
// on the surface directly, its image instead.
// (graph/core/vector_sink.h says how each drawing is written).

#include <QByteArray>

namespace tavolan {

class DrawnPicture;
class GraphOverlay;
class Surface;

// The SVG document of the picture the surface shows now, with its overlay.
QByteArray picture_svg(const Surface& surface, const GraphOverlay& overlay, DrawnPicture& drawn);

}  // namespace tavolan
