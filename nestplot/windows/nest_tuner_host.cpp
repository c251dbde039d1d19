#include "nestplot/windows/nest_tuner_host.h"

#include "nestplot/windows/nestplot_app.h"

namespace tavolan::nest {

namespace {

// An apply needs the main window, so a main window closed by its close box
// comes back (shown) before the target is written, where the settings reader
// and quintplot's tuner leave a closed window closed; after every apply the
// settings file is written and the stored curves are drawn again.
class NestTunerHost final : public TunerHost {
public:
    explicit NestTunerHost(NestplotApp& app) : app_(app) {}
    void set_main_curve_colour(Colour c) override { app_.main_window().mainfunctioncurve_color = float(c); }
    void set_deriv_curve_colour(Colour c) override { app_.main_window().defffunctioncurve_color = float(c); }
    void set_surface_back_colour(Colour c) override { app_.main_window().graph->set_back_colour(c); }
    void set_formula_font(const QFont& font) override { app_.equ.get().equ_txt->setFont(font); }
    void after_apply() override {
        app_.savecolortext();
        app_.main_window().pixel_func();
    }

private:
    NestplotApp& app_;
};

}  // namespace

std::unique_ptr<TunerHost> make_tuner_host(NestplotApp& app) {
    return std::make_unique<NestTunerHost>(app);
}

}  // namespace tavolan::nest
