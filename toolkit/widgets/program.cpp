/*
 * Decides when the program ends and shows its warnings. A window's unloading or hiding leads to
 * check_end, which runs the end action once no loaded window is visible. Warnings go to the sink
 * if one is set, otherwise to a box that waits for its answer.
 */
#include "toolkit/widgets/program.h"

#include "toolkit/widgets/fonts.h"
#include "toolkit/widgets/window_handle.h"

#include <QApplication>
#include <QMessageBox>

namespace tavolan {

Program::Program() : end_action_([] { QCoreApplication::quit(); }) {
    install_house_fonts();
}

Program::~Program() = default;

void Program::warn(const QString& text) {
    if (warning_sink_) {
        warning_sink_(text);
        return;
    }
    QMessageBox box(QMessageBox::Warning, QString(), text, QMessageBox::Ok, QApplication::activeWindow());
    box.setWindowTitle(QStringLiteral(" "));
    box.exec();
}

void Program::window_unloaded() {
    check_end();
}

void Program::window_hidden() {
    check_end();
}

void Program::check_end() {
    // A report that arrives while unload_all runs below stops here, so the unloading does not
    // start twice.
    if (ended_ || checking_ || shutting_down_) return;
    bool any_loaded = false;
    bool any_visible = false;
    for (const WindowHandleBase* h : handles_) {
        if (!h->is_loaded()) continue;
        any_loaded = true;
        if (h->widget()->isVisible()) any_visible = true;
    }
    // One visible window among several hidden ones keeps the program running.
    if (any_loaded && any_visible) return;
    if (any_loaded) {
        // Only hidden windows are left: nothing could bring one back, so the
        // program ends, unloading everything in its own order.
        checking_ = true;
        unload_all();
        checking_ = false;
    }
    ended_ = true;
    if (end_action_) end_action_();
}

}  // namespace tavolan
