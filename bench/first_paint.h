#pragma once
// For the start-up benchmark: ends the program as soon as a window has painted
// for the first time, that is once the user could see it. Given a window, it
// waits for that one; given none, for the first top-level window of the
// program. It then writes that window's native id on standard output, so that
// the benchmark can tell the window among the X server's maps. A watchdog ends
// a program that never paints, so the benchmark cannot hang.

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace tavolan::bench {

class QuitAfterFirstPaint : public QObject {
public:
    explicit QuitAfterFirstPaint(QWidget* window = nullptr) : QObject(qApp), window_(window) {
        if (window)
            window->installEventFilter(this);
        else
            qApp->installEventFilter(this);
        QTimer::singleShot(10000, this, [] { std::_Exit(3); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted_ && watched->isWidgetType() &&
            (window_ ? watched == window_ : static_cast<QWidget*>(watched)->isWindow())) {
            painted_ = true;
            std::printf("%llu\n", static_cast<unsigned long long>(static_cast<QWidget*>(watched)->winId()));
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* window_;
    bool painted_ = false;
};

}  // namespace tavolan::bench
