/*
 * Hands tuner settings to the main window if peek finds one: the curve colours are just stored as
 * floats in its fields, while the background and the font go straight to the graph and both
 * formula boxes.
 */
#include "quintplot/windows/quint_tuner_host.h"

#include "quintplot/windows/quintplot_app.h"

namespace tavolan::quint {

void QuintTunerHost::set_main_curve_colour(Colour c) {
    if (Form1* f = app_.form1.peek()) f->functioncurve_color = float(c);
}

void QuintTunerHost::set_deriv_curve_colour(Colour c) {
    if (Form1* f = app_.form1.peek()) f->defffunctioncurve_color = float(c);
}

void QuintTunerHost::set_surface_back_colour(Colour c) {
    if (Form1* f = app_.form1.peek()) f->graph->set_back_colour(c);
}

void QuintTunerHost::set_formula_font(const QFont& font) {
    if (Form1* f = app_.form1.peek()) {
        f->Displayequation_txt->setFont(font);
        f->deff_txt->setFont(font);
    }
}

}  // namespace tavolan::quint
