#pragma once
// Runs the Google Benchmark cases of one executable and then prints the
// comparison rows: each figure beside the floor measured in the same run, the
// median and the minimum of their repetitions, the ratio of the medians and the
// target. The repetitions of all cases are interleaved (in a random order), so
// that a busy moment of a shared machine falls on a figure and its floor alike.
// A row is missed only when the ratio of the medians and that of the minima
// are both past its target; a row whose floor is slower than its figure by
// more than the floor's own spread, and in its minimum too, says so in place
// of a verdict: such a floor bounds nothing. The rows
// also go, tab-separated, to the file named by --table_out=FILE, from which
// scripts/bench prints one table for all.

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tavolan::bench {

enum class Goal {
    none,           // shown for information
    ratio_at_most,  // figure / floor <= target
    extra_at_most,  // figure - floor <= target, in the counter's unit
};

struct Row {
    std::string title;
    std::string figure;  // benchmark name of the figure
    std::string floor;   // benchmark name of the floor beside it
    Goal goal = Goal::none;
    double target = 0;
    std::string counter;     // empty: real time per iteration; else this counter (MB)
    bool reference = false;  // the other is a slower way, not a floor: not flagged when slower
};

// Figure over floor at most the target.
inline Row ratio_row(std::string title, std::string figure, std::string floor, double at_most) {
    return {std::move(title), std::move(figure), std::move(floor), Goal::ratio_at_most, at_most, {}};
}
// Figure over a slower way of doing the same at most the target.
inline Row reference_row(std::string title, std::string figure, std::string other, double at_most) {
    return {std::move(title), std::move(figure), std::move(other), Goal::ratio_at_most, at_most, {}, true};
}
// Shown for information, with no target.
inline Row info_row(std::string title, std::string figure, std::string floor) {
    return {std::move(title), std::move(figure), std::move(floor), Goal::none, 0, {}};
}
// A counter (in MB) at most the floor's plus the target.
inline Row extra_row(std::string title, std::string figure, std::string floor, std::string counter,
                     double at_most) {
    return {std::move(title),    std::move(figure), std::move(floor),
            Goal::extra_at_most, at_most,           std::move(counter)};
}

// Every repetition of one case: real time per iteration in ns, and counters.
struct Measure {
    std::vector<double> ns;
    std::map<std::string, std::vector<double>> counters;
};
using Measures = std::map<std::string, Measure>;

// Runs the cases, then prints and appends the rows. Flags in defaults come
// before the command line's, which can override them.
int run_benchmarks(int argc, char** argv, const std::vector<Row>& rows,
                   const std::vector<std::string>& defaults = {});

// For executables that time on their own: takes --table_out=FILE out of the
// arguments, and prints and appends the rows for the given measures.
std::string take_table_out(int& argc, char** argv);
int print_rows(const std::vector<Row>& rows, const Measures& measures, const std::string& table_out);

// Called first by every case, for its figure and its floor alike: ends the
// use of the vector registers' upper halves that code before it (QImage::fill,
// another case) may have left behind. While it lasts, every scalar instruction
// of a pass here ran some 1.6 times slower, so whichever case came after such
// code in the random order was slowed as a whole.
void start_clean();

// Time per iteration written with a unit that keeps three figures readable.
std::string format_time_ns(double ns);

}  // namespace tavolan::bench
