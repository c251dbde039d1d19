#pragma once
// A test's window made the active one, as a desktop's compositor makes a window
// it maps. A headless Wayland compositor has no seat and gives no window the
// keyboard, and a Wayland client cannot take it, so there the test makes the
// window active inside Qt; elsewhere the window system does it.
#include <QApplication>
#include <QGuiApplication>
#include <QtTest>

namespace tavolan::test {

inline bool on_wayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

[[nodiscard]] inline bool make_active(QWidget* w) {
    w->activateWindow();
    if (!on_wayland()) return QTest::qWaitForWindowActive(w);
    if (!QTest::qWaitForWindowExposed(w)) return false;
    QApplication::setActiveWindow(w);
    return QApplication::activeWindow() == w;
}

}  // namespace tavolan::test
