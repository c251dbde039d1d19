// Qt 6.4's raster engine splits a fill of 96 spans or more (a tall button's
// bevel, a scroll bar's groove) into pieces, hands them to the global thread
// pool and waits until all are done; image scaling and conversion do the same.
// The windows here are small: every such fill is over before a pool thread has
// woken up. At nestplot's first paint that was 241 hand-offs and 11 new threads,
// some 10 ms of a start that a window with one label makes in about 28 ms.
//
// Qt Gui, the only caller of this function, asks it whether the calling thread
// is one of the pool's, and then does the work on the spot: answering yes for
// every thread keeps each fill on its caller, computing the same pixels. No
// code of ours hands work to the pool. Every executable linking the toolkit
// carries this definition (the library's link options ask for it), so the
// tests paint as the programs do.

#include <QThreadPool>

bool QThreadPool::contains(const QThread*) const {
    return true;
}
