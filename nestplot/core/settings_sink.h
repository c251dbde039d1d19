#pragma once
// Where the settings reader hands the values it finds: the windows, or a test
// or benchmark that records them.

#include "toolkit/core/colour.h"

namespace tavolan::nest {

struct SettingsSink {
    virtual ~SettingsSink() = default;
    virtual void set_main_colour(Colour colour) = 0;
    virtual void set_deriv_colour(Colour colour) = 0;
    virtual void set_back_colour(Colour colour) = 0;  // clears the drawing surface
    virtual void set_equation_font_size(double points) = 0;
};

}  // namespace tavolan::nest
