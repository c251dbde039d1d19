/*
 * Runs quintplot around one main window, held by a handle that is given the way to build it;
 * unload_all closes it.
 */
#include "quintplot_app.h"

namespace tavolan::quint {

QuintplotApp::QuintplotApp() : form1(*this, [this] { return new Form1(*this); }) {}

QuintplotApp::~QuintplotApp() = default;

Form1& QuintplotApp::start() {
    Form1& f = form1.get();
    f.show();
    f.go_btn->setFocus();
    return f;
}

void QuintplotApp::show_tuner() {}

void QuintplotApp::unload_all() { form1.unload(); }

}  // namespace tavolan::quint
