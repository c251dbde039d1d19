#pragma once
// A drawing that the surface keeps with its picture until the next clear, so
// that it can draw the picture again when the screen's pixel density changes,
// and others can draw the same picture elsewhere (as a vector file).

namespace tavolan {

class Surface;

class SurfaceDrawing {
public:
    virtual ~SurfaceDrawing() = default;
    virtual void draw_on(Surface& surface) const = 0;
};

}  // namespace tavolan
