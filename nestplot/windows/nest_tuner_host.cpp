/*
 * Passes the colour tuner's choices to the windows that use them. The setters must run before
 * after_apply, because saving reads the values back from those windows; the redraw then reuses the
 * stored samples.
 */
#include "nestplot/windows/nest_tuner_host.h"

#include "nestplot/windows/nestplot_app.h"

namespace tavolan::nest {

void NestTunerHost::set_main_curve_colour(Colour c) {
    app_.main_window().mainfunctioncurve_color = float(c);
}

void NestTunerHost::set_deriv_curve_colour(Colour c) {
    app_.main_window().defffunctioncurve_color = float(c);
}

void NestTunerHost::set_surface_back_colour(Colour c) {
    app_.main_window().graph->set_back_colour(c);
}

void NestTunerHost::set_formula_font(const QFont& font) {
    app_.equ.get().equ_txt->setFont(font);
}

void NestTunerHost::after_apply() {
    app_.savecolortext();
    app_.main_window().pixel_func();
}

}  // namespace tavolan::nest
