// Qt 6.4's raster engine splits a fill of 96 spans or more (a tall button's
// bevel, a scroll bar's groove) into pieces, hands them to the global thread
// pool and waits until all are done; image scaling and conversion do the same.
// The windows here are small: every such fill is over before a pool thread has
// woken up. At nestplot's first paint that was 241 hand-offs and 11 new threads,
// some 10 ms of a start that a window with one label makes in about 28 ms.
//
// Qt 6.4 has no switch for it, so this file replaces Qt Core's own
// QThreadPool::contains for the whole process: the program's definition is
// found before the library's. Of Qt 6.4's libraries only Qt Gui calls it (Qt
// Core's own calls are bound inside the library), and always to ask whether the
// calling thread is one of the pool's, in which case it does the work on the
// spot rather than wait for the pool. Answering yes for every thread therefore
// keeps each fill on its caller and computes the same pixels; it can make Qt
// wait for nothing. No code of ours uses a thread pool. Every executable
// linking the toolkit carries the definition (the library's link options ask
// for it), so the tests paint as the programs do. To go back to Qt's threads,
// delete this file and that link option; tst_toolkit's
// tallControlsPaintOnTheirOwnThread then fails.

#include <QThreadPool>

bool QThreadPool::contains(const QThread*) const {
    return true;
}
