#pragma once
// The program fixture the window tests share: a fresh program object started
// in a temporary working directory of its own, its warnings recorded instead
// of shown, its end a flag instead of the application's quit. Setting up
// reports failure through ok() and error() for the test function to check,
// since Qt Test's macros only stop the test function they are written in.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QList>
#include <QPair>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <type_traits>
#include <utility>

namespace tavolan::testing {

// Typing as a keyboard does, also characters that no key of a Latin layout
// gives: a full-width mode (or a character of two code units) hands them over
// as the key event's text.
inline void type_text(QWidget* box, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(box, c.toLatin1());
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &release);
    }
}

// Shows a window, brings it to the front and waits until it is active, as
// keys sent to it need; false if it never becomes so. A headless Wayland
// compositor has no seat and gives no window the keyboard, and a Wayland
// client cannot take it, so there the window is made active inside Qt, as a
// desktop's compositor makes a window it maps.
inline bool activate(QWidget* w) {
    w->show();
    w->activateWindow();
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return QTest::qWaitForWindowActive(w);
    if (!QTest::qWaitForWindowExposed(w)) return false;
    QApplication::setActiveWindow(w);
    return QApplication::activeWindow() == w;
}

// A fresh temporary directory as the working directory while it lives; the
// one before comes back afterwards.
class TemporaryWorkingDir {
public:
    TemporaryWorkingDir() : moved_(dir_.isValid() && QDir::setCurrent(dir_.path())) {}
    ~TemporaryWorkingDir() { QDir::setCurrent(old_); }
    TemporaryWorkingDir(const TemporaryWorkingDir&) = delete;
    TemporaryWorkingDir& operator=(const TemporaryWorkingDir&) = delete;

    bool ok() const { return moved_; }
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }
    // Writes a whole file into the directory; false if it could not.
    bool write(const QString& name, const QByteArray& bytes) const {
        QFile f(filePath(name));
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    }

private:
    QString old_ = QDir::currentPath();
    QTemporaryDir dir_;
    bool moved_;
};

// How far a fixture brings the main window before the test begins.
enum class Shown {
    AsStarted,  // as start() leaves it, with no event handled since
    Exposed,    // on the screen
    Active,     // on the screen and the active window
};

// Files put into the working directory before the program starts.
using Files = QList<QPair<QString, QByteArray>>;

template <class App>
class ProgramFixture {
public:
    using MainForm = std::remove_reference_t<decltype(std::declval<App&>().start())>;

    explicit ProgramFixture(Shown shown = Shown::Exposed, const Files& files = {}) {
        if (!dir.ok()) {
            error_ = "no temporary working directory";
            return;
        }
        for (const auto& [name, bytes] : files)
            if (!dir.write(name, bytes)) {
                error_ = "cannot write " + name.toUtf8();
                return;
            }
        app = std::make_unique<App>();
        app->set_warning_sink([this](const QString& t) { warnings << t; });
        app->set_end_action([] {});
        form = &app->start();
        if (shown == Shown::Exposed && !QTest::qWaitForWindowExposed(form))
            error_ = "the main window was never exposed";
        if (shown == Shown::Active && !activate(form)) error_ = "the main window never became active";
    }
    ~ProgramFixture() {
        // The windows first, while the working directory is still theirs.
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ProgramFixture(const ProgramFixture&) = delete;
    ProgramFixture& operator=(const ProgramFixture&) = delete;

    bool ok() const { return error_.isEmpty(); }
    const char* error() const { return error_.constData(); }

    auto& graph() const { return *form->graph; }
    auto& surface() const { return *form->graph->Picture1; }
    QRgb pixel(int x, int y) const { return surface().image().pixel(x, y) & 0xFFFFFF; }
    void go() { QTest::mouseClick(form->go_btn, Qt::LeftButton); }

    TemporaryWorkingDir dir;  // first, so that it goes last
    std::unique_ptr<App> app;
    QStringList warnings;
    MainForm* form = nullptr;

private:
    QByteArray error_;
};

}  // namespace tavolan::testing
