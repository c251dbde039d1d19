#include "bench_table.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace tavolan::bench {

namespace {

struct Measure {
    double ns = NAN;  // real time per iteration
    benchmark::UserCounters counters;
    bool from_median = false;
};

double to_ns(double value, benchmark::TimeUnit unit) {
    switch (unit) {
        case benchmark::kNanosecond:
            return value;
        case benchmark::kMicrosecond:
            return value * 1e3;
        case benchmark::kMillisecond:
            return value * 1e6;
        case benchmark::kSecond:
            return value * 1e9;
    }
    return value;
}

// Shows every run as the console does and keeps, per benchmark, the median of
// its repetitions (or its only run).
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so that a saved log stays plain text.
    CollectingReporter() : ConsoleReporter(isatty(1) ? OO_ColorTabular : OO_Tabular) {}

    std::map<std::string, Measure> measures;

    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (run.error_occurred) continue;
            const std::string name = run.run_name.str();
            Measure& m = measures[name];
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            if (m.from_median && !median) continue;
            m.ns = to_ns(run.GetAdjustedRealTime(), run.time_unit);
            m.counters = run.counters;
            m.from_median = median;
        }
    }
};

std::string three_figures(double v) {
    char buf[64];
    if (!std::isfinite(v)) return "n/a";
    const double a = std::fabs(v);
    std::snprintf(buf, sizeof buf, a >= 100 ? "%.0f" : a >= 10 ? "%.1f" : a >= 1 ? "%.2f" : "%.3f", v);
    return buf;
}

double value_of(const Measure& m, const std::string& counter) {
    if (counter.empty()) return m.ns;
    const auto it = m.counters.find(counter);
    return it == m.counters.end() ? NAN : double(it->second.value);
}

std::string format_value(double v, const std::string& counter) {
    if (counter.empty()) return format_time_ns(v);
    return three_figures(v) + " MB";
}

std::string target_text(const Row& row) {
    switch (row.goal) {
        case Goal::none:
            return "-";
        case Goal::ratio_at_most:
            return "<= " + three_figures(row.target) + "x";
        case Goal::extra_at_most:
            return "<= floor + " + three_figures(row.target) + " MB";
    }
    return "-";
}

// Drops our own flag before Google Benchmark sees the arguments.
std::string take_table_out(int& argc, char** argv) {
    std::string path;
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strncmp(a, "--table_out=", 12) == 0)
            path = a + 12;
        else
            argv[out++] = argv[i];
    }
    argc = out;
    argv[argc] = nullptr;
    return path;
}

}  // namespace

std::string format_time_ns(double ns) {
    if (!std::isfinite(ns)) return "n/a";
    if (ns < 1e3) return three_figures(ns) + " ns";
    if (ns < 1e6) return three_figures(ns / 1e3) + " us";
    if (ns < 1e9) return three_figures(ns / 1e6) + " ms";
    return three_figures(ns / 1e9) + " s";
}

int run_benchmarks(int argc, char** argv, const std::vector<Row>& rows,
                   const std::vector<std::string>& defaults) {
    const std::string table_out = take_table_out(argc, argv);

    // Five repetitions and their median unless the command line says otherwise
    // (later flags win): one slow moment of a shared machine then moves
    // neither the figure nor its floor.
    std::vector<std::string> flags = {"--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true"};
    flags.insert(flags.end(), defaults.begin(), defaults.end());
    std::vector<char*> args(argv, argv + argc);
    for (size_t i = 0; i < flags.size(); ++i) args.insert(args.begin() + 1 + i, flags[i].data());
    int n = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 2;

    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::ostringstream lines;
    for (const Row& row : rows) {
        const auto f = reporter.measures.find(row.figure);
        const auto b = reporter.measures.find(row.floor);
        if (f == reporter.measures.end() || b == reporter.measures.end()) continue;  // filtered out
        const double figure = value_of(f->second, row.counter);
        const double floor = value_of(b->second, row.counter);
        const double ratio = figure / floor;
        std::string verdict = "-";
        if (row.goal == Goal::ratio_at_most) verdict = ratio <= row.target ? "met" : "MISSED";
        if (row.goal == Goal::extra_at_most) verdict = figure - floor <= row.target ? "met" : "MISSED";
        lines << row.title << '\t' << format_value(figure, row.counter) << '\t'
              << format_value(floor, row.counter) << '\t' << three_figures(ratio) << "x\t" << target_text(row)
              << '\t' << verdict << '\n';
    }
    std::cout << "\nrow\tfigure\tfloor\tratio\ttarget\tverdict\n" << lines.str() << std::flush;
    if (!table_out.empty()) {
        std::ofstream out(table_out, std::ios::app);
        out << lines.str();
        if (!out) {
            std::cerr << "cannot write " << table_out << '\n';
            return 1;
        }
    }
    return 0;
}

}  // namespace tavolan::bench
