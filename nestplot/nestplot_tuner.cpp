// The colour tuner hosted by nestplot: an apply needs the main window, so a
// main window closed by its close box comes back (shown) before the target is
// written; after every apply the settings file is written and the stored
// curves are drawn again.
#include "colortune_form.h"
#include "nestplot_app.h"
#include "tuner_host.h"

namespace tavolan::nest {

namespace {

class NestTunerHost final : public TunerHost {
public:
    explicit NestTunerHost(NestplotApp& app) : app_(app) {}
    void set_main_curve_colour(Colour c) override { app_.main_window().mainfunctioncurve_color = float(c); }
    void set_deriv_curve_colour(Colour c) override { app_.main_window().defffunctioncurve_color = float(c); }
    void set_surface_back_colour(Colour c) override { app_.main_window().graph->Picture1->set_back_colour(c); }
    void set_formula_font(const QFont& font) override { app_.equ.get().equ_txt->setFont(font); }
    void after_apply() override {
        app_.savecolortext();
        app_.main_window().pixel_func();
    }

private:
    NestplotApp& app_;
};

}  // namespace

void NestplotApp::init_tuner() {
    tuner_host = std::make_unique<NestTunerHost>(*this);
    tuner = std::make_unique<WindowHandle<colortune_form>>(*this,
                                                            [this] { return new colortune_form(*this, *tuner_host); });
}

void NestplotApp::show_tuner() {
    tuner->get().show_in_front();
}

}  // namespace tavolan::nest
