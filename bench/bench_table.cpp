#include "bench/bench_table.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <unistd.h>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace tavolan::bench {

namespace {

// The library gives a run's time in the unit its case was registered with, so cases with different
// units become comparable only after this.
double to_ns(double value, benchmark::TimeUnit unit) {
    switch (unit) {
    case benchmark::kNanosecond: return value;
    case benchmark::kMicrosecond: return value * 1e3;
    case benchmark::kMillisecond: return value * 1e6;
    case benchmark::kSecond: return value * 1e9;
    }
    return value;
}

// Shows every run as the console does and keeps every repetition of each
// case. When only aggregates come (--benchmark_report_aggregates_only), the
// median stands for the repetitions.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so that a saved log stays plain text.
    CollectingReporter() : ConsoleReporter(isatty(1) ? OO_ColorTabular : OO_Tabular) {}

    Measures measures, medians;

    // May be called many times in one session, so samples are appended. Mean, deviation and other
    // aggregates are dropped, since mixing them with the repetitions would distort the quantiles.
    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            // The run name carries no aggregate suffix, so a median lands under the same key as
            // its repetitions and matches the names in the rows.
            Measure& m = (median ? medians : measures)[run.run_name.str()];
            m.ns.push_back(to_ns(run.GetAdjustedRealTime(), run.time_unit));
            for (const auto& [name, counter] : run.counters)
                m.counters[name].push_back(double(counter.value));
        }
    }
    // A median is used only for a case without repetitions; adding it to existing ones would count
    // it as one more sample.
    Measures collected() const {
        Measures all = measures;
        for (const auto& [name, m] : medians)
            if (!all.count(name)) all[name] = m;
        return all;
    }
};

// The value at fraction p of the sorted values, between neighbours.
double quantile(std::vector<double> v, double p) {
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    // With 15 values and p = 0.25 the position is 3.5, halfway between v[3] and v[4]; p = 0.5
    // gives exactly v[7]. The vector is a copy, so sorting leaves the caller's order alone.
    const double at = p * double(v.size() - 1);
    const size_t i = size_t(at);
    if (i + 1 >= v.size()) return v.back();
    return v[i] + (v[i + 1] - v[i]) * (at - double(i));
}

struct Summary {
    double median = NAN, min = NAN, spread = NAN;  // spread: the interquartile range
};

// An empty counter name selects the times. A counter the case never reported leaves every field
// NAN, which prints as "n/a". A single sample has a spread of 0.
Summary summarise(const Measure& m, const std::string& counter) {
    const std::vector<double>* v = &m.ns;
    if (!counter.empty()) {
        const auto it = m.counters.find(counter);
        if (it == m.counters.end()) return {};
        v = &it->second;
    }
    if (v->empty()) return {};
    return {quantile(*v, 0.5), *std::min_element(v->begin(), v->end()),
            quantile(*v, 0.75) - quantile(*v, 0.25)};
}

std::string three_figures(double v) {
    char buf[64];
    if (!std::isfinite(v)) return "n/a";
    const double a = std::fabs(v);
    // Decimals shrink as the value grows: 0.1234 gives "0.123", 1.234 "1.23", 12.34 "12.3" and
    // 123.4 "123".
    std::snprintf(buf, sizeof buf, a >= 100 ? "%.0f" : a >= 10 ? "%.1f" : a >= 1 ? "%.2f" : "%.3f", v);
    return buf;
}

std::string format_value(double v, const std::string& counter) {
    if (counter.empty()) return format_time_ns(v);
    return three_figures(v) + " MB";
}

std::string target_text(const Row& row) {
    switch (row.goal) {
    case Goal::none: return "-";
    case Goal::ratio_at_most: return "<= " + three_figures(row.target) + "x";
    case Goal::extra_at_most: return "<= floor + " + three_figures(row.target) + " MB";
    }
    return "-";
}

}  // namespace

// Drops our own flag before Google Benchmark sees the arguments.
std::string take_table_out(int& argc, char** argv) {
    // Kept arguments move down over the removed ones, in place and in order. If the flag is
    // repeated, the last one counts.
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

#if defined(__x86_64__) || defined(__i386__)
// Only this function is compiled for AVX, so the rest of the program still runs on a processor
// without it; the caller must check for support first.
[[gnu::target("avx")]] static void zero_upper() {
    _mm256_zeroupper();
}
void start_clean() {
    if (__builtin_cpu_supports("avx")) zero_upper();
}
#else
void start_clean() {}
#endif

std::string format_time_ns(double ns) {
    if (!std::isfinite(ns)) return "n/a";
    if (ns < 1e3) return three_figures(ns) + " ns";
    if (ns < 1e6) return three_figures(ns / 1e3) + " us";
    if (ns < 1e9) return three_figures(ns / 1e6) + " ms";
    return three_figures(ns / 1e9) + " s";
}

int run_benchmarks(int argc, char** argv, const std::vector<Row>& rows,
                   const std::vector<std::string>& defaults) {
    // Must come before Initialize: the library doesn't know this flag, and it would end the run as
    // unrecognized.
    const std::string table_out = take_table_out(argc, argv);

    // Fifteen short repetitions of every case, interleaved, unless the command
    // line says otherwise (later flags win): a slow moment of a shared machine
    // then moves neither the figure nor its floor, and the median and
    // minimum are taken over all fifteen.
    std::vector<std::string> flags = {"--benchmark_repetitions=15", "--benchmark_min_time=0.1",
                                      "--benchmark_enable_random_interleaving=true"};
    flags.insert(flags.end(), defaults.begin(), defaults.end());
    std::vector<char*> args(argv, argv + argc);
    // Inserted after the program name in order, giving built-in flags, then defaults, then the
    // command line. The pointers lead into the strings of flags, which must therefore stay
    // unchanged while args is in use.
    for (size_t i = 0; i < flags.size(); ++i) args.insert(args.begin() + 1 + i, flags[i].data());
    int n = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 2;

    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return print_rows(rows, reporter.collected(), table_out);
}

int print_rows(const std::vector<Row>& rows, const Measures& measures, const std::string& table_out) {
    std::ostringstream lines;
    for (const Row& row : rows) {
        const auto f = measures.find(row.figure);
        const auto b = measures.find(row.floor);
        if (f == measures.end() || b == measures.end()) continue;  // filtered out
        const Summary figure = summarise(f->second, row.counter);
        const Summary floor = summarise(b->second, row.counter);
        const double ratio = figure.median / floor.median;
        // A verdict changes only beyond the run's noise: the medians and the
        // minima must both be past the bound, or a busy moment on one side
        // would flip it from one run to the next.
        std::string verdict = "-";
        if (row.goal == Goal::ratio_at_most)
            verdict = ratio > row.target && figure.min / floor.min > row.target ? "MISSED" : "met";
        if (row.goal == Goal::extra_at_most)
            verdict = figure.median - floor.median > row.target && figure.min - floor.min > row.target
                          ? "MISSED"
                          : "met";
        if (!row.reference && floor.median - figure.median > floor.spread && floor.min > figure.min)
            verdict = "FLOOR SLOWER";
        lines << row.title << '\t' << format_value(figure.median, row.counter) << '\t'
              << format_value(figure.min, row.counter) << '\t' << format_value(floor.median, row.counter)
              << '\t' << format_value(floor.min, row.counter) << '\t' << three_figures(ratio) << "x\t"
              << target_text(row) << '\t' << verdict << '\n';
    }
    std::cout << "\nrow\tfigure\tmin\tfloor\tmin\tratio\ttarget\tverdict\n" << lines.str() << std::flush;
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
