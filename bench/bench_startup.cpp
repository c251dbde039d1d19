// Start-up of each program as a whole process on the offscreen platform, from
// the spawn to the exit right after its window first painted, beside a bare Qt
// program that shows one empty window; and the peak resident memory of each
// child. Repetitions of the programs are interleaved, so that a busy moment of
// the machine falls on all of them alike.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_table.h"

extern char** environ;

namespace {

std::string work_dir;  // empty, as for a fresh user without a settings file

struct Outcome {
    bool ok = false;
    double seconds = 0;
    double peak_rss_mb = 0;
};

Outcome run_child(const char* path, const char* arg) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, work_dir.c_str());
    char* const argv[] = {const_cast<char*>(path), const_cast<char*>(arg), nullptr};
    Outcome out;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, path, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return out;
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid) return out;
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    out.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    out.peak_rss_mb = double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    return out;
}

void startup(benchmark::State& state, const char* path, const char* arg) {
    if (!run_child(path, arg).ok) {  // also warms the caches: fonts, libraries
        state.SkipWithError("the program did not start and end cleanly");
        return;
    }
    double rss = 0;
    for (auto _ : state) {
        const Outcome o = run_child(path, arg);
        if (!o.ok) {
            state.SkipWithError("the program did not start and end cleanly");
            break;
        }
        state.SetIterationTime(o.seconds);
        rss += o.peak_rss_mb;
    }
    state.counters["peak_rss_mb"] = benchmark::Counter(rss, benchmark::Counter::kAvgIterations);
}

#define TAVOLAN_STARTUP(name, path, arg)        \
    BENCHMARK_CAPTURE(startup, name, path, arg) \
        ->UseManualTime()                       \
        ->Iterations(4)                         \
        ->Repetitions(12)                       \
        ->Unit(benchmark::kMillisecond)

TAVOLAN_STARTUP(bare_qt_window, TAVOLAN_START_BARE, nullptr);
TAVOLAN_STARTUP(bare_qt_window_label, TAVOLAN_START_BARE, "label");
TAVOLAN_STARTUP(quintplot, TAVOLAN_START_QUINTPLOT, nullptr);
#ifdef TAVOLAN_START_NESTPLOT
TAVOLAN_STARTUP(nestplot_first_window, TAVOLAN_START_NESTPLOT, "first");
TAVOLAN_STARTUP(nestplot_main_window, TAVOLAN_START_NESTPLOT, nullptr);
#endif

std::string name(const char* program) {
    return std::string("startup/") + program + "/iterations:4/repeats:12/manual_time";
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    char pattern[] = "/tmp/tavolan-start-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("mkdtemp");
        return 1;
    }
    work_dir = pattern;
    using namespace tavolan::bench;
    const std::string bare = name("bare_qt_window");
    const int rc = run_benchmarks(
        argc, argv,
        {
            ratio_row("start-up quintplot to first shown window", name("quintplot"), bare, 1.5),
            ratio_row("start-up nestplot to first shown window", name("nestplot_first_window"), bare, 1.5),
            info_row("start-up nestplot until all 3 windows painted", name("nestplot_main_window"), bare),
            info_row("start-up bare window with one text label", name("bare_qt_window_label"), bare),
            info_row("start-up quintplot vs bare window with label", name("quintplot"),
                     name("bare_qt_window_label")),
            extra_row("peak RSS quintplot", name("quintplot"), bare, "peak_rss_mb", 15),
            extra_row("peak RSS nestplot", name("nestplot_main_window"), bare, "peak_rss_mb", 15),
        },
        {"--benchmark_enable_random_interleaving=true"});
    std::error_code ec;
    std::filesystem::remove_all(work_dir, ec);
    return rc;
}
