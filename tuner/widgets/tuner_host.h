#pragma once
// What the colour tuner reaches of the program that hosts it. Each program
// implements it over its own main window, so the dialog is the same in both.
//
// A host with no main window to take a value (its main window unloaded while
// the tuner stays open) either does nothing, neither crashing nor showing a
// window the user closed, or brings its main window back.

#include "toolkit/core/colour.h"

#include <QFont>

namespace tavolan {

class TunerHost {
public:
    virtual ~TunerHost() = default;

    // The curve colours; the host keeps them as 32-bit floats, which hold every
    // 24-bit colour exactly.
    virtual void set_main_curve_colour(Colour c) = 0;
    virtual void set_deriv_curve_colour(Colour c) = 0;
    // The drawing surface's background; writing it clears the surface.
    virtual void set_surface_back_colour(Colour c) = 0;
    // The font of the formula text box(es).
    virtual void set_formula_font(const QFont& font) = 0;
    // Runs after every apply, whatever the target (also none): a host may keep
    // its settings and draw the stored curves again here.
    virtual void after_apply() = 0;
};

}  // namespace tavolan
