#pragma once
// One object per program: it owns the handles of the program's windows, shows
// the warning box (or hands it to a test), and ends the program when its last
// window is unloaded or no window of it can be seen any more.

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

namespace tavolan {

class WindowHandleBase;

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

}  // namespace tavolan
