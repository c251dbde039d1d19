#include "quintplot/windows/quintplot_app.h"

#include "toolkit/icons/program_icon.h"

namespace tavolan::quint {

QuintplotApp::QuintplotApp()
    : form1(*this, [this] { return new Form1(*this); }),
      tuner_host(*this),
      tuner(*this, [this] { return new colortune_form(*this, tuner_host); }) {}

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
