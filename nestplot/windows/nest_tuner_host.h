#pragma once
// The colour tuner hosted by nestplot. An apply needs the main window, so a
// main window closed by its close box comes back (shown) before the target
// is written, where the settings reader and quintplot's tuner leave a closed
// window closed; after every apply the settings file is written and the
// stored curves are drawn again.

#include "tuner/widgets/tuner_host.h"

namespace tavolan::nest {

class NestplotApp;

class NestTunerHost final : public TunerHost {
public:
    explicit NestTunerHost(NestplotApp& app) : app_(app) {}
    void set_main_curve_colour(Colour c) override;
    void set_deriv_curve_colour(Colour c) override;
    void set_surface_back_colour(Colour c) override;
    void set_formula_font(const QFont& font) override;
    void after_apply() override;

private:
    NestplotApp& app_;
};

}  // namespace tavolan::nest
