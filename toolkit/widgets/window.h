#pragma once

#include <QSize>
#include <QWidget>

#include <functional>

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

}  // namespace tavolan
