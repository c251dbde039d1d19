// Start-up of each program as a whole process beside a bare Qt program that
// shows one empty window (and one that shows a window with one label), on two
// platforms, and the peak resident memory of each child. Each program starts
// through its own run_program, as its main() does, and reports once every
// window it shows at start has painted its first frame:
// - offscreen: from the spawn to that report;
// - X11, on a private Xvfb without a window manager: from the spawn to the
//   first moment by which the whole client area of every window shown at
//   start has been reported damaged, seen by this process as an X client
//   that tracks the damage of every top-level window (DAMAGE extension).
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
#include <map>
#include <poll.h>
#include <random>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xcb/damage.h>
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
    double seconds = 0;  // offscreen: to the report; X11: to the last window wholly damaged
    double peak_rss_mb = 0;
};

// Reads the child's report (the ids of the windows it showed) from fd, up to
// its end of line; also takes the X server's events meanwhile when given.
// Returns false when the child ended or hung without a report.
template <class OnX>
bool read_report(int fd, std::string& report, Clock::time_point& when, int x_fd, OnX&& on_x) {
    pollfd p[2] = {{fd, POLLIN, 0}, {x_fd, POLLIN, 0}};
    std::string said;
    for (;;) {
        if (::poll(p, x_fd >= 0 ? 2 : 1, 20000) <= 0) return false;
        // The report first: the X server's events read with it may already
        // be the program's end.
        if (p[0].revents) {
            char buf[256];
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n <= 0) return false;
            said.append(buf, size_t(n));
            const size_t end = said.find('\n');
            if (end != std::string::npos) {
                when = Clock::now();
                report = said.substr(0, end);
                return true;
            }
        }
        if (x_fd >= 0 && p[1].revents) on_x();
    }
}

// Waits for the child's output to end (it quits after its report).
void drain(int fd) {
    char buf[256];
    while (::read(fd, buf, sizeof buf) > 0) {
    }
}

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
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return out;
    const auto start = Clock::now();
    const pid_t pid = spawn(path, arg, env, fds[1]);
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return out;
    }
    std::string report;
    Clock::time_point when;
    const bool reported = read_report(fds[0], report, when, -1, [] {});
    if (!reported) ::kill(pid, SIGKILL);
    drain(fds[0]);
    ::close(fds[0]);
    out.ok = reap(pid, out) && reported;
    out.seconds = seconds_since(start, when);
    return out;
}

// A private X server for the X11 rows, and this process as a client of it
// that sees every top-level window created (there is no window manager, so
// the programs' windows are the root window's children) and follows the
// damage done to each: the moment the damaged parts first cover the whole
// window is the moment its first frame is complete on the screen.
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
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(conn_, &xcb_damage_id);
        if (!damage || !damage->present) return false;
        damage_event_ = damage->first_event + XCB_DAMAGE_NOTIFY;
        free(xcb_damage_query_version_reply(conn_, xcb_damage_query_version(conn_, 1, 1), nullptr));
        root_ = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(conn_, root_, XCB_CW_EVENT_MASK, &mask);
        round_trip();
        return true;
    }
    const std::string& display() const { return display_; }

    Outcome run(const char* path, const char* arg) {
        static const std::vector<std::string> env = child_environment("xcb", display_);
        Outcome out;
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return out;
        windows_.clear();
        stack_.clear();
        stamps_.clear();
        const auto start = Clock::now();
        const pid_t pid = spawn(path, arg, env, fds[1]);
        ::close(fds[1]);
        if (pid < 0) {
            ::close(fds[0]);
            return out;
        }
        std::string report;
        Clock::time_point when;
        const bool reported =
            read_report(fds[0], report, when, xcb_get_file_descriptor(conn_), [this] { take_events(); });
        if (!reported) ::kill(pid, SIGKILL);
        // What must be seen of each window shown at start: its area less the
        // parts that windows above it cover (there is no window manager to
        // place them apart), as the windows stood when the program reported.
        std::vector<std::pair<uint32_t, std::vector<bool>>> needed;
        std::istringstream ids(report);
        for (unsigned long long id; ids >> id;) needed.emplace_back(uint32_t(id), visible_part(uint32_t(id)));
        // The child quits after its report; the damage the server reported
        // until then comes in with one round trip.
        drain(fds[0]);
        ::close(fds[0]);
        const bool ended = reap(pid, out);
        round_trip();
        take_events();
        for (auto& [id, w] : windows_) xcb_damage_destroy(conn_, w.damage);
        round_trip();
        while (xcb_generic_event_t* e = xcb_poll_for_event(conn_)) free(e);
        // The last pixel of them all to be reported damaged.
        bool whole = reported && !needed.empty();
        for (const auto& [id, mask] : needed) {
            const auto it = windows_.find(id);
            if (it == windows_.end()) {
                whole = false;
                continue;
            }
            for (size_t i = 0; i < mask.size(); ++i) {
                if (!mask[i]) continue;
                const int first = it->second.first[i];
                if (first < 0) {
                    whole = false;
                    break;
                }
                out.seconds = std::max(out.seconds, seconds_since(start, stamps_[size_t(first)]));
            }
        }
        out.ok = ended && whole;
        return out;
    }

private:
    struct Tracked {
        xcb_damage_damage_t damage = 0;
        int x = 0, y = 0, width = 0, height = 0;
        bool mapped = false;
        std::vector<int> first;  // per pixel: the damage report that first covered it, or -1
        void place(int left, int top, int w, int h) {
            x = left, y = top;
            if (w != width || h != height) first.assign(size_t(w) * size_t(h), -1);
            width = w, height = h;
        }
    };

    std::vector<bool> visible_part(uint32_t id) const {
        const auto it = windows_.find(id);
        if (it == windows_.end()) return {};
        const Tracked& w = it->second;
        std::vector<bool> mask(size_t(w.width) * size_t(w.height), true);
        const auto at = std::find(stack_.begin(), stack_.end(), id);
        if (at == stack_.end()) return mask;
        for (auto above = at + 1; above != stack_.end(); ++above) {
            const Tracked& o = windows_.at(*above);
            if (!o.mapped) continue;
            const int x0 = std::max(o.x - w.x, 0), y0 = std::max(o.y - w.y, 0);
            const int x1 = std::min(o.x + o.width - w.x, w.width),
                      y1 = std::min(o.y + o.height - w.y, w.height);
            for (int r = y0; r < y1; ++r)
                for (int c = x0; c < x1; ++c) mask[size_t(r) * size_t(w.width) + size_t(c)] = false;
        }
        return mask;
    }

    void round_trip() { free(xcb_get_input_focus_reply(conn_, xcb_get_input_focus(conn_), nullptr)); }

    void take_events() {
        const auto now = Clock::now();
        while (xcb_generic_event_t* e = xcb_poll_for_event(conn_)) {
            const int type = e->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                const auto* c = reinterpret_cast<const xcb_create_notify_event_t*>(e);
                if (c->parent == root_) {
                    Tracked& w = windows_[c->window];
                    w.place(c->x, c->y, c->width, c->height);
                    w.damage = xcb_generate_id(conn_);
                    xcb_damage_create(conn_, w.damage, c->window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
                    xcb_flush(conn_);
                    stack_.push_back(c->window);  // a new window starts on top
                }
            } else if (type == XCB_CONFIGURE_NOTIFY) {
                const auto* c = reinterpret_cast<const xcb_configure_notify_event_t*>(e);
                const auto it = windows_.find(c->window);
                if (it != windows_.end()) {
                    it->second.place(c->x, c->y, c->width, c->height);
                    std::erase(stack_, c->window);
                    const auto below = std::find(stack_.begin(), stack_.end(), c->above_sibling);
                    stack_.insert(below == stack_.end() ? stack_.begin() : below + 1, c->window);
                }
            } else if (type == XCB_MAP_NOTIFY || type == XCB_UNMAP_NOTIFY) {
                const auto* m = reinterpret_cast<const xcb_map_notify_event_t*>(e);
                const auto it = windows_.find(m->window);
                if (it != windows_.end()) it->second.mapped = type == XCB_MAP_NOTIFY;
            } else if (type == damage_event_) {
                const auto* d = reinterpret_cast<const xcb_damage_notify_event_t*>(e);
                const auto it = windows_.find(d->drawable);
                if (it != windows_.end()) {
                    Tracked& w = it->second;
                    const int stamp = int(stamps_.size());
                    stamps_.push_back(now);
                    const int x0 = std::max(int(d->area.x), 0), y0 = std::max(int(d->area.y), 0);
                    const int x1 = std::min(d->area.x + d->area.width, w.width);
                    const int y1 = std::min(d->area.y + d->area.height, w.height);
                    for (int r = y0; r < y1; ++r)
                        for (int c = x0; c < x1; ++c) {
                            int& f = w.first[size_t(r) * size_t(w.width) + size_t(c)];
                            if (f < 0) f = stamp;
                        }
                }
            }
            free(e);
        }
    }

    pid_t pid_ = -1;
    std::string display_;
    xcb_connection_t* conn_ = nullptr;
    xcb_window_t root_ = 0;
    int damage_event_ = -1;
    std::map<uint32_t, Tracked> windows_;
    std::vector<uint32_t> stack_;  // the root window's children, bottom to top
    std::vector<Clock::time_point> stamps_;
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
        std::fprintf(stderr,
                     "no Xvfb with the DAMAGE extension could be started: the X11 rows are left out\n");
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
                std::fprintf(stderr, "%s did not start, paint and end cleanly\n", p.key.c_str());
                ++failures;
                continue;
            }
            if (round == 0) continue;
            std::printf("%s\t%.2f ms\t%.1f MB\n", p.key.c_str(), o.seconds * 1e3, o.peak_rss_mb);
            record(measures, p.key, o.seconds, o.peak_rss_mb);
        }
    }

    const int rc = print_rows(
        {
            ratio_row("start-up offscreen, quintplot vs window with one label", "offscreen/quintplot",
                      "offscreen/bare_label", 1.2),
            ratio_row("start-up offscreen, nestplot (3 windows) vs window with label", "offscreen/nestplot",
                      "offscreen/bare_label", 1.5),
            info_row("start-up offscreen, quintplot vs empty window", "offscreen/quintplot",
                     "offscreen/bare"),
            info_row("start-up offscreen, nestplot vs empty window", "offscreen/nestplot", "offscreen/bare"),
            info_row("start-up offscreen, window with label vs empty window", "offscreen/bare_label",
                     "offscreen/bare"),
            ratio_row("start-up X11, quintplot vs window with one label", "x11/quintplot", "x11/bare_label",
                      1.2),
            ratio_row("start-up X11, nestplot (3 windows) vs window with label", "x11/nestplot",
                      "x11/bare_label", 1.5),
            info_row("start-up X11, quintplot vs empty window", "x11/quintplot", "x11/bare"),
            info_row("start-up X11, nestplot vs empty window", "x11/nestplot", "x11/bare"),
            info_row("start-up X11, window with label vs empty window", "x11/bare_label", "x11/bare"),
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
