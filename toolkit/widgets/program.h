#pragma once
// One object per program: it owns the handles of the program's windows, shows
// the warning box (or hands it to a test), and ends the program when its last
// window is unloaded or no window of it can be seen any more.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace tavolan {

class Program;

// Base of every top-level window: its close box unloads it through its handle.
class Window : public QWidget {
    Q_OBJECT
public:
    explicit Window(Program& program);
    ~Window() override;
    Program& program() const { return program_; }

    // Sets the client area to the given size in pixels.
    void set_client_size(int width, int height);
    // The outer size of a window of the given client size, frame included, in
    // pixels: the one place that measures it, since the offscreen platform
    // adds a frame and X11 without a window manager adds none. The frame is
    // the one the window has now, so a size remembered before the window was
    // first shown (and had no frame yet) compares like with like.
    QSize outer_size_of(QSize client) const;
    QSize outer_size() const { return outer_size_of(size()); }

    // A click on the window's own background, not on a control.
    virtual void form_click() {}
    // Shows the window in front of the others and gives it the focus.
    void show_in_front();

    std::function<void()> on_close;  // set by the handle

protected:
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool on_background(QPointF pos) const;

    Program& program_;
    bool background_pressed_ = false;
};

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

class Program : public QObject {
    Q_OBJECT
public:
    Program();
    ~Program() override;

    // The modal warning: exclamation icon, OK, no title. Returns when it is
    // dismissed. Tests replace the box with a recorder.
    void warn(const QString& text);
    void set_warning_sink(std::function<void(const QString&)> sink) { warning_sink_ = std::move(sink); }

    // Called by the handles and windows.
    void register_handle(WindowHandleBase* handle) { handles_.push_back(handle); }
    void unregister_handle(WindowHandleBase* handle) { std::erase(handles_, handle); }
    void window_unloaded();
    void window_hidden();

    bool ended() const { return ended_; }
    // What ending does; the default quits the event loop. Tests keep the
    // application alive and look at ended().
    void set_end_action(std::function<void()> action) { end_action_ = std::move(action); }

protected:
    // Called first by the program's destructor: windows destroyed with the
    // program end nothing and reach nothing.
    void shutting_down() { shutting_down_ = true; }

    // Unloads every window in the program's own order; called when no window
    // can be seen any more.
    virtual void unload_all() = 0;

private:
    void check_end();

    std::vector<WindowHandleBase*> handles_;
    std::function<void(const QString&)> warning_sink_;
    std::function<void()> end_action_;
    bool ended_ = false;
    bool checking_ = false;
    bool shutting_down_ = false;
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
