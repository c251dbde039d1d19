#pragma once
// For the start-up benchmark: once every window shown at start has painted
// its first frame (that is, once the user could see them all), writes the
// windows' native ids on one line of standard output and ends the program.
// Made right after the start, before the event loop, when the windows are
// shown and nothing is painted yet. A watchdog ends a program that never
// paints, so the benchmark cannot hang.

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace tavolan::bench {

class ReportFirstPaint : public QObject {
public:
    ReportFirstPaint() : QObject(qApp) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) shown_.push_back(w), waiting_.push_back(w);
        qApp->installEventFilter(this);
        QTimer::singleShot(10000, this, [] { std::_Exit(3); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !waiting_.empty()) {
            std::erase(waiting_, watched);
            // The window's paint event comes first, its controls' after it, then
            // the frame goes to the screen: the report waits for all of that.
            if (waiting_.empty())
                QMetaObject::invokeMethod(this, &ReportFirstPaint::report, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void report() {
        std::string line;
        for (QObject* w : shown_)
            line += std::to_string(static_cast<unsigned long long>(static_cast<QWidget*>(w)->winId())) + ' ';
        line += '\n';
        std::fputs(line.c_str(), stdout);
        std::fflush(stdout);
        QCoreApplication::quit();
    }

    std::vector<QObject*> shown_, waiting_;
};

}  // namespace tavolan::bench
