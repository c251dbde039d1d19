// Start-up of each program as a whole process beside a bare Qt program that
// shows one empty window, on two platforms, and the peak resident memory of
// each child:
// - offscreen: from the spawn to the exit right after its window first painted;
// - X11, on a private Xvfb: from the spawn to the server's map of the
//   program's main window (for nestplot also of its first window), seen by
//   this process as a client that watches the root window's children.
// The runs go in rounds: each round runs every program once on each platform,
// in a fresh random order, so the bare window's runs alternate with the
// programs' and a busy moment of the machine falls on all of them alike.
// Takes --benchmark_repetitions=N as the number of rounds (40 by default).

#include "bench/bench_table.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <random>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using tavolan::bench::Measures;

std::string work_dir;  // empty, as for a fresh user without a settings file

double seconds_since(Clock::time_point start, Clock::time_point end) {
    return std::chrono::duration<double>(end - start).count();
}

// The environment with the platform (and display) set for the child.
std::vector<std::string> child_environment(const char* platform, const std::string& display) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0 && std::strncmp(*e, "DISPLAY=", 8) != 0)
            env.emplace_back(*e);
    env.push_back(std::string("QT_QPA_PLATFORM=") + platform);
    if (!display.empty()) env.push_back("DISPLAY=" + display);
    return env;
}

// Spawns the program in the empty working directory, its standard output to
// out_fd (or nowhere) and its errors nowhere.
pid_t spawn(const char* path, const char* arg, const std::vector<std::string>& env, int out_fd) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (out_fd >= 0)
        posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, work_dir.c_str());
    char* const argv[] = {const_cast<char*>(path), const_cast<char*>(arg), nullptr};
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, path, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

struct Outcome {
    bool ok = false;
    double seconds = 0;    // offscreen: to the exit; X11: to the main window's map
    double first_map = 0;  // X11: to the first map of any window
    double peak_rss_mb = 0;
};

bool reap(pid_t pid, Outcome& out) {
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid) return false;
    out.peak_rss_mb = double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

Outcome run_offscreen(const char* path, const char* arg) {
    static const std::vector<std::string> env = child_environment("offscreen", {});
    Outcome out;
    const auto start = Clock::now();
    const pid_t pid = spawn(path, arg, env, -1);
    if (pid < 0) return out;
    out.ok = reap(pid, out);
    out.seconds = seconds_since(start, Clock::now());
    return out;
}

// A private X server for the X11 rows, and this process as a client of it
// that sees every top-level window being mapped (there is no window manager,
// so the programs' windows are the root window's children).
class XServer {
public:
    ~XServer() {
        if (conn_) xcb_disconnect(conn_);
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    bool start() {
        int fds[2];
        if (::pipe(fds) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        char* const argv[] = {const_cast<char*>("Xvfb"),
                              const_cast<char*>("-displayfd"),
                              const_cast<char*>("3"),
                              const_cast<char*>("-screen"),
                              const_cast<char*>("0"),
                              const_cast<char*>("1280x1024x24"),
                              const_cast<char*>("-nolisten"),
                              const_cast<char*>("tcp"),
                              nullptr};
        const int rc = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (rc != 0) {
            pid_ = -1;
            ::close(fds[0]);
            return false;
        }
        // Xvfb writes its display number once it takes clients.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (::poll(&p, 1, 20000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (number.empty()) return false;
        display_ = ":" + number;
        conn_ = xcb_connect(display_.c_str(), nullptr);
        if (xcb_connection_has_error(conn_)) return false;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(conn_, root_, XCB_CW_EVENT_MASK, &mask);
        free(xcb_get_input_focus_reply(conn_, xcb_get_input_focus(conn_), nullptr));
        return true;
    }
    const std::string& display() const { return display_; }

    Outcome run(const char* path, const char* arg) {
        static const std::vector<std::string> env = child_environment("xcb", display_);
        Outcome out;
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return out;
        maps_.clear();
        const auto start = Clock::now();
        const pid_t pid = spawn(path, arg, env, fds[1]);
        ::close(fds[1]);
        if (pid < 0) {
            ::close(fds[0]);
            return out;
        }
        // Until the child closes its output (it ends after its first paint),
        // take the maps as they come; then one round trip brings the rest.
        std::string said;
        pollfd p[2] = {{xcb_get_file_descriptor(conn_), POLLIN, 0}, {fds[0], POLLIN, 0}};
        for (;;) {
            if (::poll(p, 2, 20000) <= 0) {
                ::kill(pid, SIGKILL);
                break;
            }
            if (p[0].revents) take_events();
            if (p[1].revents) {
                char buf[256];
                const ssize_t n = ::read(fds[0], buf, sizeof buf);
                if (n <= 0) break;
                said.append(buf, size_t(n));
            }
        }
        ::close(fds[0]);
        const bool ended = reap(pid, out);
        free(xcb_get_input_focus_reply(conn_, xcb_get_input_focus(conn_), nullptr));
        take_events();
        const uint32_t main_window = uint32_t(std::strtoull(said.c_str(), nullptr, 10));
        bool mapped = false;
        for (const auto& [window, when] : maps_) {
            if (out.first_map == 0) out.first_map = seconds_since(start, when);
            if (window == main_window && !mapped) out.seconds = seconds_since(start, when), mapped = true;
        }
        out.ok = ended && mapped;
        return out;
    }

private:
    void take_events() {
        while (xcb_generic_event_t* e = xcb_poll_for_event(conn_)) {
            if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                const auto* m = reinterpret_cast<const xcb_map_notify_event_t*>(e);
                if (m->event == root_) maps_.emplace_back(m->window, Clock::now());
            }
            free(e);
        }
    }

    pid_t pid_ = -1;
    std::string display_;
    xcb_connection_t* conn_ = nullptr;
    xcb_window_t root_ = 0;
    std::vector<std::pair<uint32_t, Clock::time_point>> maps_;
};

struct Program {
    std::string key;
    const char* path;
    const char* arg;
    bool x11;
};

void record(Measures& m, const std::string& key, double seconds, double rss) {
    m[key].ns.push_back(seconds * 1e9);
    m[key].counters["peak_rss_mb"].push_back(rss);
}

int rounds_from(int& argc, char** argv) {
    int rounds = 40, out = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--benchmark_repetitions=", 24) == 0)
            rounds = std::max(1, std::atoi(argv[i] + 24));
        else if (std::strncmp(argv[i], "--benchmark_", 12) != 0)
            argv[out++] = argv[i];
    }
    argc = out;
    return rounds;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tavolan::bench;
    const std::string table_out = take_table_out(argc, argv);
    const int rounds = rounds_from(argc, argv);
    char pattern[] = "/tmp/tavolan-start-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("mkdtemp");
        return 1;
    }
    work_dir = pattern;

    std::vector<Program> programs = {
        {"offscreen/bare", TAVOLAN_START_BARE, nullptr, false},
        {"offscreen/bare_label", TAVOLAN_START_BARE, "label", false},
        {"offscreen/quintplot", TAVOLAN_START_QUINTPLOT, nullptr, false},
#ifdef TAVOLAN_START_NESTPLOT
        {"offscreen/nestplot_first", TAVOLAN_START_NESTPLOT, "first", false},
        {"offscreen/nestplot", TAVOLAN_START_NESTPLOT, nullptr, false},
#endif
    };
    XServer x;
    if (x.start()) {
        programs.push_back({"x11/bare", TAVOLAN_START_BARE, nullptr, true});
        programs.push_back({"x11/bare_label", TAVOLAN_START_BARE, "label", true});
        programs.push_back({"x11/quintplot", TAVOLAN_START_QUINTPLOT, nullptr, true});
#ifdef TAVOLAN_START_NESTPLOT
        programs.push_back({"x11/nestplot", TAVOLAN_START_NESTPLOT, nullptr, true});
#endif
        std::printf("X11 rows on Xvfb %s\n", x.display().c_str());
    } else {
        std::fprintf(stderr, "no Xvfb could be started: the X11 rows are left out\n");
    }

    Measures measures;
    std::mt19937 rng(std::random_device{}());
    int failures = 0;
    // Round 0 warms the caches (fonts, libraries) and is not kept.
    for (int round = 0; round <= rounds; ++round) {
        std::shuffle(programs.begin(), programs.end(), rng);
        for (const Program& p : programs) {
            const Outcome o = p.x11 ? x.run(p.path, p.arg) : run_offscreen(p.path, p.arg);
            if (!o.ok) {
                std::fprintf(stderr, "%s did not start and end cleanly\n", p.key.c_str());
                ++failures;
                continue;
            }
            if (round == 0) continue;
            std::printf("%s\t%.2f ms\t%.1f MB\n", p.key.c_str(), o.seconds * 1e3, o.peak_rss_mb);
            record(measures, p.key, o.seconds, o.peak_rss_mb);
            if (p.key == "x11/nestplot") record(measures, "x11/nestplot_first", o.first_map, o.peak_rss_mb);
        }
    }

    const int rc = print_rows(
        {
            ratio_row("start-up offscreen, quintplot to first painted window", "offscreen/quintplot",
                      "offscreen/bare", 1.5),
            ratio_row("start-up offscreen, nestplot to first painted window", "offscreen/nestplot_first",
                      "offscreen/bare", 1.5),
            info_row("start-up offscreen, nestplot until all 3 windows painted", "offscreen/nestplot",
                     "offscreen/bare"),
            info_row("start-up offscreen, bare window with one text label", "offscreen/bare_label",
                     "offscreen/bare"),
            info_row("start-up offscreen, quintplot vs bare window with label", "offscreen/quintplot",
                     "offscreen/bare_label"),
            ratio_row("start-up X11, quintplot exec to main window mapped", "x11/quintplot", "x11/bare", 1.5),
            ratio_row("start-up X11, nestplot exec to first window mapped", "x11/nestplot_first", "x11/bare",
                      1.5),
            info_row("start-up X11, nestplot exec to main window mapped", "x11/nestplot", "x11/bare"),
            info_row("start-up X11, bare window with one text label", "x11/bare_label", "x11/bare"),
            extra_row("peak RSS quintplot, offscreen", "offscreen/quintplot", "offscreen/bare", "peak_rss_mb",
                      15),
            extra_row("peak RSS nestplot, offscreen", "offscreen/nestplot", "offscreen/bare", "peak_rss_mb",
                      15),
            extra_row("peak RSS quintplot, X11", "x11/quintplot", "x11/bare", "peak_rss_mb", 15),
            extra_row("peak RSS nestplot, X11", "x11/nestplot", "x11/bare", "peak_rss_mb", 15),
        },
        measures, table_out);
    std::error_code ec;
    std::filesystem::remove_all(work_dir, ec);
    return failures ? 1 : rc;
}
