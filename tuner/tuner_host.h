#pragma once
// What the colour tuner reaches of the program that hosts it. Each program
// implements it over its own main window, so the dialog is the same in both.
//
// A host with no main window to take a value (quintplot after its Exit, while
// the tuner stays open) does nothing: it must neither crash nor show a window
// the user closed. A host may instead bring its main window back (nestplot).

#include <QFont>

#include "colour.h"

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
    // Runs after every apply, whatever the target (also none): nestplot writes
    // its settings file and draws the stored curves again; quintplot does nothing.
    virtual void after_apply() = 0;
};

}  // namespace tavolan
