#pragma once
// The storm engine: a seeded random sequence of real mouse and key events on
// one program (clicks on every control and on the surface, arrows, Escape,
// hostile typed texts, background clicks, resizes, window closes and
// reopens), checking the program's invariants after every event. A program
// takes part through a Driver; the checks both programs share are here too.
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <random>
#include <vector>

class QPushButton;
class QWidget;

namespace tavolan {
class GraphView;
class colortune_form;
}  // namespace tavolan

namespace tavolan::storm {

// Events per seed: TAVOLAN_STORM_EVENTS, or fewer under the sanitizers.
int events_per_seed();

// Makes a crash name the seed, the event and the action it died in.
void install_crash_report();

// One program under the storm, as the engine sees it.
class Driver {
public:
    virtual ~Driver() = default;
    virtual const char* name() const = 0;
    // A fresh program object, started as the program starts.
    virtual void start() = 0;
    virtual bool ended() const = 0;
    // Before every event: hooks the counters below to windows loaded since.
    virtual void arm() = 0;
    // The program's windows that are loaded and shown, main window first.
    virtual std::vector<QWidget*> windows() const = 0;
    virtual QWidget* main_window() const = 0;
    virtual QWidget* surface() const = 0;
    // Actions of this program's own: open the tuner and apply, and the like.
    virtual QString special(std::mt19937& rng) = 0;
    // Controls that end the program: a random click picks them less often, so
    // that a storm spends its events on a running program.
    virtual bool ends_program(const QWidget* control) const = 0;
    // The invariants; an empty text when they hold. drew: the event ran a Go
    // or a pan; went: it ran a Go.
    virtual QString check(bool drew, bool went) = 0;
    // Counts Go clicks and pans, whatever raised them.
    int draws = 0;
    int gos = 0;
    QStringList warnings;
};

// Runs the events on a fresh start of the driver's program (and again after
// every end); returns the first broken invariant with its seed, event index
// and the last actions, or an empty text.
QString run(Driver& driver, quint32 seed, int events);

// A number in 0 .. n-1.
int pick(std::mt19937& rng, int n);

// The tuner's own storm, shared by both programs: a target, maybe a colour or
// size, then apply; or a close and a reopen through the main window's button.
QString tuner_special(std::mt19937& rng, colortune_form* t, QPushButton* color_btn);

// Invariants of the graph view that both programs share. counts: the sample
// counts a pass can leave; after a draw the count must be the current one.
QString check_graph(const GraphView& g, bool drew, bool went, int current_count,
                    std::initializer_list<int> counts);

// A colour value is whole and within the colour range.
QString check_colour(float value, const char* what);

}  // namespace tavolan::storm
