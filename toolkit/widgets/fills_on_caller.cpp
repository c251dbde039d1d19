// Qt 6.4's raster engine splits a fill of 96 spans or more (a tall button's
// bevel, a scroll bar's groove) into pieces, hands them to the global thread
// pool and waits until all are done; image scaling and conversion do the same.
// The windows here are small: every such fill is over before a pool thread has
// woken up. At nestplot's first paint that was 241 hand-offs and 11 new threads,
// some 3-4 ms of its start and 1 ms of quintplot's, for the same pixels.
//
// Qt 6.4 has no public switch for it. Qt Gui asks
// QThreadPool::globalInstance()->contains(QThread::currentThread()) before each
// hand-off and does the work on the spot when the answer is yes. This file
// defines that member in the program, which the dynamic linker binds before Qt
// Core's; it answers yes only when Qt Gui itself asks about the global pool,
// and hands every other question (ours, a plugin's, Qt Core's own are bound
// inside the library anyway) to Qt Core's definition unchanged. It is built for
// Qt 6.4 alone (later Qt reads QT_NO_GUI_THREADPOOL, set in run_program.cpp);
// the test system.tst_qt_imports fails when another installed Qt library
// starts to import the symbol. Configure with -DTAVOLAN_FILLS_ON_CALLER=OFF to
// build without it.

#include <QtGlobal>

#ifdef TAVOLAN_FILLS_ON_CALLER
#if QT_VERSION < QT_VERSION_CHECK(6, 4, 0) || QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
#error "fills_on_caller.cpp is known to hold for Qt 6.4 only"
#endif

#include <QThreadPool>

#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <link.h>

namespace {

constexpr const char* kSymbol = "_ZNK11QThreadPool8containsEPK7QThread";

using Contains = bool (*)(const QThreadPool*, const QThread*);

// Qt Core's own definition, the next one after the program's.
Contains qt_contains() {
    static const Contains f = reinterpret_cast<Contains>(dlsym(RTLD_NEXT, kSymbol));
    return f;
}

struct Range {
    std::uintptr_t lo = 0, hi = 0;
};

// The loaded code of libQt6Gui, found once: a return address inside it is a
// question Qt Gui asked.
Range gui_code() {
    static const Range r = [] {
        Range found;
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* data) {
                const char* name = info->dlpi_name ? std::strrchr(info->dlpi_name, '/') : nullptr;
                if (!name || std::strncmp(name, "/libQt6Gui.so", 13) != 0) return 0;
                auto* out = static_cast<Range*>(data);
                for (int i = 0; i < info->dlpi_phnum; ++i) {
                    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
                    if (ph.p_type != PT_LOAD || !(ph.p_flags & PF_X)) continue;
                    const std::uintptr_t lo = info->dlpi_addr + ph.p_vaddr;
                    const std::uintptr_t hi = lo + ph.p_memsz;
                    if (out->lo == 0 || lo < out->lo) out->lo = lo;
                    if (hi > out->hi) out->hi = hi;
                }
                return 1;
            },
            &found);
        return found;
    }();
    return r;
}

}  // namespace

bool QThreadPool::contains(const QThread* thread) const {
    const auto caller = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
    const Range gui = gui_code();
    if (caller >= gui.lo && caller < gui.hi && this == QThreadPool::globalInstance()) return true;
    const Contains f = qt_contains();
    return f && f(this, thread);
}

#endif
