#pragma once
// Drags a scroll bar's thumb as a user does: a press on the thumb, moves with
// the button held, and the release.
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QtTest>

#include <cstdlib>
#include <functional>

namespace tavolan::testing {

inline QRect thumb_rect(const QScrollBar* bar) {
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.subControls = QStyle::SC_None;
    opt.activeSubControls = QStyle::SC_None;
    opt.orientation = bar->orientation();
    if (bar->orientation() == Qt::Horizontal) opt.state |= QStyle::State_Horizontal;
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    opt.upsideDown = bar->invertedAppearance();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar);
}

// Presses the thumb's centre, moves it `by` pixels along the bar, calls `held`
// while the button is still down, then lets go there.
inline void drag_thumb(QScrollBar* bar, int by, const std::function<void()>& held) {
    const QPoint from = thumb_rect(bar).center();
    const QPoint unit = bar->orientation() == Qt::Horizontal ? QPoint(1, 0) : QPoint(0, 1);
    const QPoint to = from + unit * by;
    QTest::mousePress(bar, Qt::LeftButton, {}, from);
    const int steps = std::abs(by) / 4 + 1;
    for (int i = 1; i <= steps; ++i) {
        const QPoint at = from + (to - from) * i / steps;
        QMouseEvent move(QEvent::MouseMove, at, bar->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(bar, &move);
    }
    held();
    QTest::mouseRelease(bar, Qt::LeftButton, {}, to);
}

}  // namespace tavolan::testing
