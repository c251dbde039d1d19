#pragma once
// Runs the Google Benchmark cases of one executable and then prints the
// comparison rows: each figure beside the floor measured in the same run, their
// ratio and the target. The rows also go, tab-separated, to the file named by
// --table_out=FILE, from which scripts/bench prints one table for all.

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
    std::string counter;  // empty: real time per iteration; else this counter (MB)
};

// Figure over floor at most the target.
inline Row ratio_row(std::string title, std::string figure, std::string floor, double at_most) {
    return {std::move(title), std::move(figure), std::move(floor), Goal::ratio_at_most, at_most, {}};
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

// Median over the repetitions when there are several, else the one run.
// Flags in defaults come before the command line's, which can override them.
int run_benchmarks(int argc, char** argv, const std::vector<Row>& rows,
                   const std::vector<std::string>& defaults = {});

// Time per iteration written with a unit that keeps three figures readable.
std::string format_time_ns(double ns);

}  // namespace tavolan::bench
