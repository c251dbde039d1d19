#include "quintplot/windows/quintplot_app.h"

#include "toolkit/icons/program_icon.h"

namespace tavolan::quint {

namespace {

// The tuner's targets are on the main window. After quintplot's Exit the tuner
// may still be open: with no main window there is nothing to apply to, and
// bringing the window back would undo the user's Exit, so an apply changes
// nothing then (nestplot's host, whose Exit closes the tuner too, brings a
// window closed by its close box back).
class QuintTunerHost final : public TunerHost {
public:
    explicit QuintTunerHost(QuintplotApp& app) : app_(app) {}
    void set_main_curve_colour(Colour c) override {
        if (Form1* f = app_.form1.peek()) f->functioncurve_color = float(c);
    }
    void set_deriv_curve_colour(Colour c) override {
        if (Form1* f = app_.form1.peek()) f->defffunctioncurve_color = float(c);
    }
    void set_surface_back_colour(Colour c) override {
        if (Form1* f = app_.form1.peek()) f->graph->set_back_colour(c);
    }
    void set_formula_font(const QFont& font) override {
        if (Form1* f = app_.form1.peek()) {
            f->Displayequation_txt->setFont(font);
            f->deff_txt->setFont(font);
        }
    }
    void after_apply() override {}

private:
    QuintplotApp& app_;
};

}  // namespace

QuintplotApp::QuintplotApp()
    : form1(*this, [this] { return new Form1(*this); }),
      tuner_host(std::make_unique<QuintTunerHost>(*this)),
      tuner(*this, [this] { return new colortune_form(*this, *tuner_host); }) {}

QuintplotApp::~QuintplotApp() {
    shutting_down();
}

Form1& QuintplotApp::start() {
    Form1& f = form1.get();
    f.show();
    f.go_btn->setFocus();
    return f;
}

void QuintplotApp::show_tuner() {
    tuner.get().show_in_front();
}

void QuintplotApp::unload_all() {
    tuner.unload();
    form1.unload();
}

ProgramStart program_start() {
    return {{"quintplot", "5 次までの多項式とその導関数のグラフを描きます。",
             "Plots a polynomial of degree up to five and its derivative."},
            [] { return program_icon(QStringLiteral("quintplot")); },
            [] {
                auto app = std::make_unique<QuintplotApp>();
                app->start();
                return std::unique_ptr<Program>(std::move(app));
            }};
}

}  // namespace tavolan::quint
