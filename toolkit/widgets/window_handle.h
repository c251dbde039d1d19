#pragma once
// The handle through which a program loads its windows on demand and unloads
// them at any time.

#include "toolkit/widgets/program.h"
#include "toolkit/widgets/window.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace tavolan {

class WindowHandleBase {
public:
    virtual ~WindowHandleBase() = default;
    virtual bool is_loaded() const = 0;
    virtual QWidget* widget() const = 0;
    virtual void unload() = 0;
};

// Load on first use, unload at any time (also from the window's own handlers:
// the object counts as unloaded at once and is deleted later).
template <class W>
class WindowHandle final : public WindowHandleBase {
public:
    using Factory = std::function<W*()>;
    WindowHandle(Program& program, Factory factory);
    ~WindowHandle() override;

    // Loads the window when it is not loaded: constructs it, then runs its
    // load handler. The handle counts it as loaded before the load handler
    // runs, so that windows the load touches can reach it.
    W& get() {
        if (!window_) {
            window_ = factory_();
            W* w = window_;
            w->on_close = [this, w] {
                if (window_ == w) unload();
            };
            w->form_load();
        }
        return *window_;
    }
    W* peek() const { return window_; }
    bool is_loaded() const override { return window_ != nullptr; }
    QWidget* widget() const override { return window_; }
    void unload() override;

private:
    void destroy_now() {
        if (window_) {
            W* w = window_;
            window_ = nullptr;
            delete w;
        }
    }
    Program& program_;
    Factory factory_;
    QPointer<W> window_;
};

template <class W>
WindowHandle<W>::WindowHandle(Program& program, Factory factory)
    : program_(program), factory_(std::move(factory)) {
    program_.register_handle(this);
}

template <class W>
WindowHandle<W>::~WindowHandle() {
    program_.unregister_handle(this);
    destroy_now();
}

template <class W>
void WindowHandle<W>::unload() {
    if (!window_) return;
    W* w = window_;
    window_ = nullptr;
    w->on_close = nullptr;
    // Events already queued for its controls (an access key's delayed click)
    // must not reach a window that is gone.
    for (QObject* c : w->template findChildren<QObject*>()) c->blockSignals(true);
    w->hide();
    w->deleteLater();
    program_.window_unloaded();
}

}  // namespace tavolan
