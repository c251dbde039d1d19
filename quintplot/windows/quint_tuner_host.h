#pragma once
// The colour tuner hosted by quintplot. The tuner's targets are on the main
// window. After quintplot's Exit the tuner may still be open: with no main
// window there is nothing to apply to, and bringing the window back would
// undo the user's Exit, so an apply changes nothing then (nestplot's host,
// whose Exit closes the tuner too, brings a window closed by its close box
// back).

#include "tuner/widgets/tuner_host.h"

namespace tavolan::quint {

class QuintplotApp;

class QuintTunerHost final : public TunerHost {
public:
    explicit QuintTunerHost(QuintplotApp& app) : app_(app) {}
    void set_main_curve_colour(Colour c) override;
    void set_deriv_curve_colour(Colour c) override;
    void set_surface_back_colour(Colour c) override;
    void set_formula_font(const QFont& font) override;
    void after_apply() override {}

private:
    QuintplotApp& app_;
};

}  // namespace tavolan::quint
