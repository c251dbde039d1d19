#pragma once
// The icons' renderings as pixel data compiled in (written at build time by
// write_icon_pixels from the PNGs in icons/).

namespace tavolan {

struct IconPixels {
    const char* program;       // "quintplot", "nestplot"; nullptr ends the table
    int size;                  // width and height in pixels
    const unsigned int* argb;  // size * size pixels, 0xAARRGGBB, row by row
};

extern const IconPixels kIconPixels[];

}  // namespace tavolan
