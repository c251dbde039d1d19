/*
 * Plays a seeded stream of random user events against a Driver and stops at the first broken rule.
 * Each round restarts the program if it has ended, activates a window, arms the driver's counters,
 * performs one action, waits for its effects to finish and only then checks the state. One
 * generator makes the random choices, including those in the driver's own actions, so a seed can
 * be played again. The action under way is kept in a static buffer for crashes, and the last few
 * go into the fault report. The functions after the class are actions and checks that the drivers
 * share.
 */
#include "tests/system/storm_engine.h"

#include "graph/widgets/graph_view.h"
#include "toolkit/core/number_text.h"
#include "tuner/widgets/colortune_form.h"

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstring>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace tavolan::storm {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kDefaultEvents = 400;  // the sanitizers make every event many times slower
#else
constexpr int kDefaultEvents = 2500;
#endif

// What is going on, kept ready for a crash: a fatal signal (or the sanitizer's
// death callback) writes it out, so a crashing seed still names itself.
char g_where[256] = "storm not started";

// Uses only write() and strlen() on static memory, because a signal may have interrupted stdio or
// the heap in the middle of a change. The sizeof - 1 leaves out the terminating zero.
void print_where() {
    const char head[] = "\n*** storm crashed at ";
    [[maybe_unused]] ssize_t n = ::write(2, head, sizeof head - 1);
    n = ::write(2, g_where, std::strlen(g_where));
    n = ::write(2, "\n", 1);
}

// The default action is put back before the signal is raised again, so the process still dies of
// the same signal, with its usual exit status, and the handler does not call itself for ever.
void on_fatal_signal(int sig) {
    print_where();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// Never destroyed: Qt 6.4's Wayland clipboard keeps every text pasted from
// here past the end of the process (see lsan.supp).
const QStringList& hostile_texts() {
    static const QStringList& texts = *new QStringList{
        QString(),
        QStringLiteral("abc"),
        QStringLiteral("1e999"),
        QStringLiteral("-1e999"),
        QStringLiteral("nan"),
        QStringLiteral("inf"),
        QString(10000, QLatin1Char('9')),
        QStringLiteral("&HFFFF"),
        QStringLiteral("&H10000"),
        QString(QChar(0)),
        QStringLiteral("1") + QChar(0) + QStringLiteral("2"),
        QStringLiteral("日本語"),
        QStringLiteral("１２"),
        QStringLiteral("😀"),
        QStringLiteral("-0"),
        QStringLiteral("100"),
        QStringLiteral("-100"),
        QStringLiteral("100.0000001"),
        QStringLiteral(" 2xyz"),
        QStringLiteral("0.5"),
        QStringLiteral("1"),
        QStringLiteral("2."),
        QStringLiteral("1e308"),
        QStringLiteral("4.9e-324"),
        QStringLiteral("00FF00"),
        QStringLiteral("FF8000"),
        QStringLiteral("1000000"),
        QStringLiteral("49"),
        QStringLiteral("8.5"),
        QStringLiteral("0.4"),
        QStringLiteral("48.5"),
        QStringLiteral("\t"),
        QStringLiteral("1,5"),
        QStringLiteral("=mainfunctioncolor=\r\n"),
    };
    return texts;
}

// Texts that key clicks can type; the rest is pasted.
bool is_plain_ascii(const QString& text) {
    // Covers space to tilde. A tab lies below that range and is pasted, because typing it would
    // move the focus instead of entering it.
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
}

// A readout as the programs write it: format_number's plain or exponent form.
bool reads_as_number(const QString& text) {
    // Takes "-0.5" and "1.5E+20", but not ".5", "1E5" (the exponent needs its sign) or "nan". The
    // test for a finite value is for text that fits the pattern but parses to infinity.
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?(E[+-][0-9]+)?$"));
    return number.match(text).hasMatch() && std::isfinite(parse_number(text));
}

// One run of one seed. It keeps a reference to the driver, which must outlive it, and hands its
// generator to the driver's special(), so that those choices belong to the seed as well.
class Storm {
public:
    Storm(Driver& d, quint32 seed) : d_(d), seed_(seed), rng_(seed) {}

    // Runs the events; returns the first broken invariant with its place.
    QString run(int events) {
        d_.start();
        for (index_ = 0; index_ < events; ++index_) {
            // Restarting at the top of the next round lets check() see the ended state first.
            if (d_.ended()) {
                d_.start();
                ++restarts_;
                if (qEnvironmentVariableIsSet("TAVOLAN_STORM_TRACE"))
                    qInfo("restart after %s", qPrintable(recent_.last()));
                note(QStringLiteral("restart"));
            }
            activate_some_window();
            // Has to follow the restart and precede the step: a Go on a window that is not yet
            // armed would go uncounted, and its draw would be judged too mildly.
            d_.arm();
            const int draws_before = d_.draws;
            const int gos_before = d_.gos;
            const int warnings_before = int(d_.warnings.size());
            const QString action = step();
            // Must come before check(), since a click by access key and the unloading of a window
            // both finish after the step has returned.
            const bool settled = settle();
            note(action);
            if (trace_) qInfo("%d: %s", index_, qPrintable(action));
            QString fault = settled ? QString() : QStringLiteral("a button stayed pressed");
            // A program that ended in this event has no graph left to judge, so both flags are
            // dropped for it.
            if (fault.isEmpty())
                fault = d_.check(d_.draws > draws_before && !d_.ended(), d_.gos > gos_before && !d_.ended());
            if (fault.isEmpty() && QApplication::activeModalWidget())
                fault = QStringLiteral("a modal window is open: message boxes must go through the seam");
            if (fault.isEmpty()) fault = check_warnings(warnings_before);
            // The last three texts go into a single arg() call, which fills them in one pass; in
            // separate calls, a percent sign and digit inside an action could be taken for a place
            // marker.
            if (!fault.isEmpty())
                return QStringLiteral("%1 seed %2 event %3 (%4): %5\nlast actions: %6")
                    .arg(QLatin1String(d_.name()))
                    .arg(seed_)
                    .arg(index_)
                    .arg(action, fault, recent_.join(QStringLiteral(" | ")));
        }
        qInfo("%s seed %u: %d events, %d Go, %d pans, %d warnings, %d restarts", d_.name(), seed_, events,
              d_.gos, d_.draws - d_.gos, int(d_.warnings.size()), restarts_);
        return {};
    }

private:
    // Lets the event run out before the next one, as a user's pace would: a
    // button pressed by its access key clicks on a timer, so wait for it
    // (which also keeps a seed's run the same every time); windows unload
    // themselves with a deferred delete, which the event loop runs between
    // two user events.
    bool settle() {
        // Looks at every widget of the application, not just those in the driver's windows, and
        // ignores the ones that are not buttons.
        auto buttons_up = [] {
            const QWidgetList all = QApplication::allWidgets();
            return std::none_of(all.begin(), all.end(), [](QWidget* w) {
                const auto* b = qobject_cast<QAbstractButton*>(w);
                return b && b->isDown();
            });
        };
        QCoreApplication::processEvents();
        // The wait is skipped when no button is down, which keeps ordinary events fast. After 2000
        // ms it gives up, and run() reports the button as a fault.
        const bool up = buttons_up() || QTest::qWaitFor(buttons_up, 2000);
        // processEvents() by itself can leave deferred deletes waiting for an outer event loop, so
        // they are sent explicitly; the next call handles whatever the deletions have posted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        frames_.wait();
        return up;
    }

    // On Wayland Qt handles each window's frame callback on a thread of its
    // own, and Qt 6.4 destroys a pending one without that thread's knowledge
    // when the window is hidden or deleted (an abort in wl_proxy_unref when
    // both meet). A user never closes a window within the frame it was last
    // drawn in, so neither does the storm: each window drawn during the event
    // is asked for an update, which Qt delivers once the window's frame
    // callback has come back.
    class FrameWait : public QObject {
    public:
        // On other platforms the filter is not installed, so painted_ stays empty and wait()
        // returns at once.
        FrameWait() {
            if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
                qApp->installEventFilter(this);
            timeout_.setSingleShot(true);
            connect(&timeout_, &QTimer::timeout, &loop_, &QEventLoop::quit);
        }
        // Clears what a timed-out wait left behind, then takes over the windows drawn since the
        // last call. Hidden or unexposed ones are left out because their update may never arrive.
        // The search removes repeats: drawn in the order A, B, A, the list becomes A, B.
        void wait() {
            waiting_.clear();
            for (const QPointer<QWindow>& w : painted_)
                if (w && w->isVisible() && w->isExposed() &&
                    std::find(waiting_.begin(), waiting_.end(), w) == waiting_.end())
                    waiting_.push_back(w);
            painted_.clear();
            if (waiting_.empty()) return;
            for (const QPointer<QWindow>& w : waiting_) w->requestUpdate();
            // A window the compositor stops drawing gets no frame callback: not for ever.
            timeout_.start(500);
            // Runs until the filter has seen an update for each window in waiting_, or the timer
            // quits the loop after 500 ms.
            loop_.exec();
            timeout_.stop();
        }

    protected:
        // Sees the events of all objects in the application and only watches: it returns false, so
        // each goes on to its receiver.
        bool eventFilter(QObject* o, QEvent* e) override {
            // Client-side decorations are drawn again at every change of
            // activation, without a paint event of any widget.
            const bool drawn = e->type() == QEvent::Paint || e->type() == QEvent::ActivationChange ||
                               e->type() == QEvent::WindowActivate || e->type() == QEvent::WindowDeactivate;
            // isWidgetType() is what makes the cast valid. A top-level widget has no window handle
            // before its native window exists, hence the null test. Only immediate repeats are
            // dropped here; wait() removes the rest.
            if (drawn && o->isWidgetType())
                if (QWindow* w = static_cast<QWidget*>(o)->window()->windowHandle();
                    w && (painted_.empty() || painted_.back() != w))
                    painted_.emplace_back(w);
            if (e->type() == QEvent::UpdateRequest) {
                // Widgets receive update requests too, but the list holds QWindow pointers, so
                // only a request to the window itself removes its entry. Entries whose window has
                // been deleted go as well, since no update can come for them.
                std::erase_if(waiting_, [o](const QPointer<QWindow>& w) { return !w || w == o; });
                if (waiting_.empty()) loop_.quit();
            }
            return false;
        }

    private:
        // Guarded pointers, because a window can be deleted between being drawn and being waited
        // for.
        std::vector<QPointer<QWindow>> painted_, waiting_;
        QEventLoop loop_;
        QTimer timeout_;
    };

    // Gives 0 to n - 1. For n of 1 or less it gives 0 without drawing a number, so an empty range
    // needs no care from the caller.
    int pick(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool chance(int percent) { return pick(100) < percent; }

    // Keeps the last eight entries, enough to show in a report what led up to a fault.
    void note(const QString& action) {
        recent_ << action;
        if (recent_.size() > 8) recent_.removeFirst();
    }

    // Called before the action is carried out, so that a crash names the action that caused it.
    // snprintf() cuts the text to the buffer and always ends it with a zero, which print_where()
    // needs.
    void set_where(const QString& action) {
        std::snprintf(g_where, sizeof g_where, "%s seed %u event %d: %s", d_.name(), seed_, index_,
                      action.left(120).toUtf8().constData());
    }

    // The user brings one of the windows to the front now and then, as they
    // would by clicking its title.
    void activate_some_window() {
        const std::vector<QWidget*> ws = d_.windows();
        if (ws.empty()) return;
        QWidget* w = QApplication::activeWindow();
        // A window is chosen when none is active or the active one is hidden; otherwise the active
        // one is exchanged in 15 of 100 events.
        if (!w || !w->isVisible() || chance(15)) w = ws[pick(int(ws.size()))];
        if (w != QApplication::activeWindow()) {
            // activateWindow() only asks the window system, which may answer later or not at all;
            // setActiveWindow() makes Qt treat the window as active right away.
            w->activateWindow();
            QApplication::setActiveWindow(w);
        }
    }

    // Searches all levels, so inner parts such as a list's viewport count as controls too. Widgets
    // with an empty area are left out because they have no point to click.
    std::vector<QWidget*> controls(QWidget* window) const {
        std::vector<QWidget*> out;
        for (QWidget* c : window->findChildren<QWidget*>())
            if (c->isVisible() && c->isEnabled() && !c->rect().isEmpty()) out.push_back(c);
        return out;
    }

    // Chooses the window first and the control second, so a window with few controls is visited as
    // often as one with many.
    QWidget* any_control() {
        const std::vector<QWidget*> ws = d_.windows();
        if (ws.empty()) return nullptr;
        const std::vector<QWidget*> cs = controls(ws[pick(int(ws.size()))]);
        if (cs.empty()) return nullptr;
        QWidget* c = cs[pick(int(cs.size()))];
        // A control that ends the program is kept in 20 of 100 cases. Otherwise there is one new
        // draw, which may land on such a control again.
        if (d_.ends_program(c) && !chance(20)) c = cs[pick(int(cs.size()))];
        return c;
    }

    // Coordinates run from 0 to width - 1 and height - 1. The braces fix the order of the two
    // draws, x before y; as plain function arguments they could be evaluated either way round and
    // change a seed's run.
    QPoint point_in(const QWidget* w) { return {pick(w->width()), pick(w->height())}; }

    static QString describe(const QWidget* w) {
        const QString name =
            w->objectName().isEmpty() ? QLatin1String(w->metaObject()->className()) : w->objectName();
        const QWidget* top = w->window();
        return name + QStringLiteral(" in ") + top->windowTitle();
    }

    // Out of 100 events: 30 clicks on controls, 12 on the surface, 20 keys, 15 texts, 5 background
    // clicks, 2 of those with a resize, 1 close and 15 special ones. An action that finds no
    // target may turn into another, so these are shares of the rolls, not of what happens.
    QString step() {
        const int roll = pick(100);
        if (roll < 30) return click_control();
        if (roll < 42) return click_surface();
        if (roll < 62) return press_key();
        if (roll < 77) return type_text();
        if (roll < 82) return background_click(false);
        if (roll < 84) return background_click(true);
        if (roll < 85) return close_window();
        // What special() will do is known only once it returns, so a crash inside it is reported
        // under this general name.
        set_where(QStringLiteral("special"));
        return d_.special(rng_);
    }

    QString click_control() {
        QWidget* c = any_control();
        if (!c) return QStringLiteral("no control");
        const QPoint at = point_in(c);
        const Qt::MouseButton button = chance(85) ? Qt::LeftButton : Qt::RightButton;
        // The description is made before the click, whose handlers may close the window that the
        // control belongs to.
        const QString action = QStringLiteral("click %1 at %2,%3").arg(describe(c)).arg(at.x()).arg(at.y());
        set_where(action);
        QTest::mouseClick(c, button, {}, at);
        return action;
    }

    QString click_surface() {
        QWidget* s = d_.surface();
        if (!s || !s->isVisible()) return click_control();
        // Edges and corners as well as the inside.
        QPoint at = point_in(s);
        // Each coordinate becomes its first or last pixel independently, which gives the four
        // corners.
        if (chance(20)) at = {chance(50) ? 0 : s->width() - 1, chance(50) ? 0 : s->height() - 1};
        const QString action = QStringLiteral("click surface at %1,%2").arg(at.x()).arg(at.y());
        set_where(action);
        QTest::mouseClick(s, chance(80) ? Qt::LeftButton : Qt::RightButton, {}, at);
        return action;
    }

    QString press_key() {
        static const Qt::Key keys[] = {Qt::Key_Left,   Qt::Key_Right,  Qt::Key_Up,        Qt::Key_Down,
                                       Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter,     Qt::Key_Tab,
                                       Qt::Key_Space,  Qt::Key_PageUp, Qt::Key_PageDown,  Qt::Key_Home,
                                       Qt::Key_End,    Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_A,
                                       Qt::Key_5,      Qt::Key_Period, Qt::Key_Minus,     Qt::Key_E};
        static const Qt::Key mnemonics[] = {Qt::Key_G, Qt::Key_X, Qt::Key_C, Qt::Key_F, Qt::Key_L, Qt::Key_Q};
        QWidget* target = QApplication::focusWidget();
        // Usually the key goes to the widget with the focus, as real typing would; in 30 of 100
        // cases, or without a visible focus widget, any control gets it.
        if (!target || !target->isVisible() || chance(30)) target = any_control();
        if (!target) return QStringLiteral("no control for a key");
        Qt::Key key = keys[pick(int(std::size(keys)))];
        Qt::KeyboardModifiers mods;
        // 5 in 100 keys are Alt with a letter, for the access keys. Of the other 95, one in ten
        // carries Shift or Ctrl, so about 85 arrive plain.
        if (chance(5)) {
            key = mnemonics[pick(int(std::size(mnemonics)))];
            mods = Qt::AltModifier;
        } else if (chance(10)) {
            mods = chance(50) ? Qt::ShiftModifier : Qt::ControlModifier;
        }
        const QString action = QStringLiteral("key %1 mods %2 on %3")
                                   .arg(QKeySequence(key).toString())
                                   .arg(int(mods))
                                   .arg(describe(target));
        set_where(action);
        QTest::keyClick(target, key, mods);
        return action;
    }

    QString type_text() {
        // Collects the text boxes of all visible windows, so each box has the same chance however
        // many its window holds.
        std::vector<QWidget*> boxes;
        for (QWidget* w : d_.windows())
            for (QWidget* c : controls(w))
                if (qobject_cast<QLineEdit*>(c) || qobject_cast<QPlainTextEdit*>(c)) boxes.push_back(c);
        if (boxes.empty()) return press_key();
        QWidget* box = boxes[pick(int(boxes.size()))];
        const QString text = hostile_texts()[pick(int(hostile_texts().size()))];
        const QString action = QStringLiteral("type %1 chars (%2) into %3")
                                   .arg(text.size())
                                   .arg(text.left(12).toHtmlEscaped())
                                   .arg(describe(box));
        set_where(action);
        // Into the box as the user would: a click, maybe select all, then the
        // keys, or a paste for the long and unprintable texts.
        QTest::mouseClick(box, Qt::LeftButton, {}, point_in(box));
        if (!box->isVisible()) return action;  // the click's handlers may have closed its window
        // Without the select all, the text is inserted into what the box already holds, which
        // gives mixed contents as well as replaced ones.
        if (chance(70)) QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Delete);
        } else if (text.size() > 16 || !is_plain_ascii(text)) {
            // Taken by anything longer than 16 characters or outside plain ASCII: "100.0000001"
            // has 11 characters and is typed, while the row of 10000 nines is pasted in one go.
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(box, text);
        }
        // Often the user moves on, which makes the box lose the focus.
        if (chance(60) && box->isVisible()) QTest::keyClick(box, Qt::Key_Tab);
        return action;
    }

    // A click on the main window's own background; with resize, the window
    // first gets a new size, as a user dragging its border would give it.
    QString background_click(bool resize) {
        QWidget* m = d_.main_window();
        const std::vector<QWidget*> ws = d_.windows();
        // A plain click goes to a random visible window in 30 of 100 cases; a resize is for the
        // main window alone.
        if (!resize && !ws.empty() && chance(30)) m = ws[pick(int(ws.size()))];
        if (!m || !m->isVisible()) return click_control();
        if (resize) {
            // Width from 150 to 1149, height from 150 to 949.
            const QSize size(150 + pick(1000), 150 + pick(800));
            m->resize(size);
        }
        // Tries up to 20 random points for one that no child covers. A window filled by its
        // controls may have none; the event then ends without a click, though a resize has already
        // taken effect.
        for (int tries = 0; tries < 20; ++tries) {
            const QPoint at = point_in(m);
            if (m->childAt(at)) continue;
            // arg() replaces the lowest number left, so the title, given last, fills %6 although
            // that stands near the front of the text.
            const QString action = QStringLiteral("%1background click on %6 at %2,%3 (window %4x%5)")
                                       .arg(resize ? QStringLiteral("resize and ") : QString())
                                       .arg(at.x())
                                       .arg(at.y())
                                       .arg(m->width())
                                       .arg(m->height())
                                       .arg(m->windowTitle());
            set_where(action);
            QTest::mouseClick(m, Qt::LeftButton, {}, at);
            return action;
        }
        return QStringLiteral("no background to click");
    }

    QString close_window() {
        const std::vector<QWidget*> ws = d_.windows();
        if (ws.empty()) return QStringLiteral("no window to close");
        // The main window closes least often: it ends quintplot.
        QWidget* w = ws[chance(10) ? 0 : pick(int(ws.size()))];
        const QString action = QStringLiteral("close box of ") + w->windowTitle();
        set_where(action);
        w->close();
        return action;
    }

    // Starts at the count taken before the step, so each warning is judged once, in the event that
    // caused it.
    QString check_warnings(int before) {
        for (int i = before; i < d_.warnings.size(); ++i)
            if (!allowed_warning(d_.warnings[i]))
                return QStringLiteral("unexpected warning ") + d_.warnings[i];
        return {};
    }

    // A warning must equal one of the fixed texts or match the coefficient pattern from start to
    // end, with a term number from 0 to 5. A new or reworded message in the programs has to be
    // added here, or the storm reports it as a fault.
    static bool allowed_warning(const QString& w) {
        static const QRegularExpression coef(QStringLiteral("^ [0-5]乗項の係数の値は-100から100までです。$"));
        static const QStringList fixed = {
            QStringLiteral("不適切な値です。"),
            QStringLiteral("不適切な値です。９から４８ポイントまでが許可されています。"),
            QStringLiteral("対数の底に１は使えません。"),
            QStringLiteral("この関数の定数は整数以外は使えません。"),
            QStringLiteral("設定ファイルを保存できませんでした。"),
        };
        return fixed.contains(w) || coef.match(w).hasMatch();
    }

    Driver& d_;
    quint32 seed_;
    std::mt19937 rng_;
    int index_ = 0;
    int restarts_ = 0;
    QStringList recent_;
    const bool trace_ = qEnvironmentVariableIsSet("TAVOLAN_STORM_TRACE");
    // Built together with the Storm, before run() starts the program, so that the first drawing of
    // its windows is already noticed.
    FrameWait frames_;
};

}  // namespace

// An unset variable or one that is not a number reads as 0, so these and negative values give the
// default.
int events_per_seed() {
    const int n = qEnvironmentVariableIntValue("TAVOLAN_STORM_EVENTS");
    return n > 0 ? n : kDefaultEvents;
}

void install_crash_report() {
    for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL}) std::signal(sig, on_fatal_signal);
#if defined(__SANITIZE_ADDRESS__)
    // A sanitizer report can end the process without any of the signals above, so the place is
    // printed from its own callback too.
    __sanitizer_set_death_callback(print_where);
#endif
}

// Each call begins with a fresh generator and event count, but the driver's counters are not reset
// here; a second run on the same driver adds to them in its summary.
QString run(Driver& driver, quint32 seed, int events) {
    return Storm(driver, seed).run(events);
}

// Unlike the member of the same name, this has no guard: n must be at least 1, because the
// distribution needs its lower bound not to exceed its upper one.
int pick(std::mt19937& rng, int n) {
    return std::uniform_int_distribution<int>(0, n - 1)(rng);
}

// With the tuner out of sight, the one thing to do is to open it; if the button is null or hidden
// too, the event does nothing. Otherwise one of the tuner's own actions follows.
QString tuner_special(std::mt19937& rng, colortune_form* t, QPushButton* color_btn) {
    if (!t || !t->isVisible()) {
        if (!color_btn || !color_btn->isVisible()) return QStringLiteral("no tuner button");
        QTest::mouseClick(color_btn, Qt::LeftButton);
        return QStringLiteral("open tuner");
    }
    switch (pick(rng, 6)) {
    case 0: {
        // Gives -1 to 3. For -1 no row is clicked, and the apply works with whatever selection the
        // list already has.
        const int row = pick(rng, 5) - 1;  // -1: none selected
        if (row >= 0) {
            t->List1->scrollToItem(t->List1->item(row));
            QTest::mouseClick(t->List1->viewport(), Qt::LeftButton, {},
                              t->List1->visualItemRect(t->List1->item(row)).center());
        }
        QTest::mouseClick(t->go_btn, Qt::LeftButton);
        return QStringLiteral("tuner apply to %1").arg(row);
    }
    case 1: {
        ScrollBar* bars[] = {t->blue_hbar, t->green_hbar, t->red_hbar, t->fontsize_hbar};
        ScrollBar* bar = bars[pick(rng, 4)];
        // Drag the thumb somewhere along the bar.
        const int y = bar->height() / 2;
        const QPoint from(bar->width() / 2, y), to(pick(rng, bar->width()), y);
        QTest::mousePress(bar, Qt::LeftButton, {}, from);
        QTest::mouseMove(bar, to);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, to);
        return QStringLiteral("drag tuner bar");
    }
    case 2: QTest::keyClick(t, Qt::Key_Escape); return QStringLiteral("Escape on tuner");
    case 3: QTest::mouseClick(t->cancel_btn, Qt::LeftButton); return QStringLiteral("tuner cancel");
    // Takes both 4 and 5, so arrow keys come up twice as often as each other action.
    default: {
        ScrollBar* bars[] = {t->blue_hbar, t->green_hbar, t->red_hbar, t->fontsize_hbar};
        ScrollBar* bar = bars[pick(rng, 4)];
        bar->setFocus();
        const Qt::Key key = pick(rng, 2) ? Qt::Key_Left : Qt::Key_Right;
        // Counts down to 0 inclusive, so the bar gets 1 to 20 presses, all in the same direction.
        for (int i = pick(rng, 20); i >= 0; --i) QTest::keyClick(bar, key);
        return QStringLiteral("arrows on tuner bar");
    }
    }
}

// Checks what holds at any time first, and what holds only right after a draw last. current_count
// is the number of samples a draw must now produce; counts lists those an earlier draw may have
// left.
QString check_graph(const GraphView& g, bool drew, bool went, int current_count,
                    std::initializer_list<int> counts) {
    const int bar = g.zoom_vsb->value();
    if (bar < -10 || bar > 10) return QStringLiteral("zoom bar at %1").arg(bar);
    // An exact comparison is right here, because powers of two in this range have no rounding: the
    // bar at 3 means 8, at -2 it means 0.25.
    if (g.view.zoom != std::ldexp(1.0, bar))
        return QStringLiteral("zoom %1 is not 2^%2").arg(g.view.zoom).arg(bar);
    const QImage& img = g.Picture1->image();
    // The image has to follow each resize of the surface, whether or not anything has been drawn
    // since.
    if (img.width() != g.Picture1->scale_width() || img.height() != g.Picture1->scale_height())
        return QStringLiteral("surface image %1x%2 for a %3x%4 surface")
            .arg(img.width())
            .arg(img.height())
            .arg(g.Picture1->scale_width())
            .arg(g.Picture1->scale_height());
    const int n = g.samples.sample_count;
    // Zero is accepted at this point, for a graph without samples; after a draw, the last test
    // below demands the current count.
    if (n != 0 && std::find(counts.begin(), counts.end(), n) == counts.end())
        return QStringLiteral("sample count %1").arg(n);
    if (drew) {
        // A pan writes the centre readouts, Go all three.
        for (const TextBox* t : {g.centralx_txt, g.centraly_txt})
            if (!reads_as_number(t->text()))
                return QStringLiteral("readout \"%1\" after a draw").arg(t->text());
        if (went && !reads_as_number(g.zoom_txt->text()))
            return QStringLiteral("zoom readout \"%1\" after Go").arg(g.zoom_txt->text());
        if (n != current_count) return QStringLiteral("%1 samples after a draw").arg(n);
    }
    return {};
}

QString check_colour(float value, const char* what) {
    // Written as a negated whole so that NaN fails. A fraction fails too: 255.5 differs from its
    // floor, 255.
    if (!(value >= 0 && value <= float(kMaxColour) && value == std::floor(value)))
        return QStringLiteral("%1 holds %2").arg(QLatin1String(what)).arg(double(value));
    return {};
}

}  // namespace tavolan::storm
