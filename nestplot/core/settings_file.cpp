#include "nestplot/core/settings_file.h"

#include "toolkit/core/number_text.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace tavolan::nest {

namespace {

// Keys as the reader looks for them: anywhere in the line, and the derivative
// key without its "=".
constexpr std::string_view kFindMain = "mainfunctioncolor=";
constexpr std::string_view kFindDeriv = "defffunctioncolor";
constexpr std::string_view kFindBack = "graphbackcolor=";
constexpr std::string_view kFindFont = "equationfontsize=";

std::string_view after_first_equals(std::string_view text) {
    const size_t eq = text.find('=');
    return eq == std::string_view::npos ? text : text.substr(eq + 1);
}

// All keys of a line share one value, in the reader's order.
void apply_value(bool main, bool deriv, bool back, bool font, double value, SettingsSink& sink) {
    if (main) sink.set_main_colour(colour_from_value(value));
    if (deriv) sink.set_deriv_colour(colour_from_value(value));
    if (back) sink.set_back_colour(colour_from_value(round_half_even(value)));
    if (font && font_size_usable(value)) sink.set_equation_font_size(value);
}

// Where the next c stands at or after from; the text's size when nowhere.
size_t next_of(std::string_view text, size_t from, char c) {
    const void* hit = std::memchr(text.data() + from, c, text.size() - from);
    return hit ? size_t(static_cast<const char*>(hit) - text.data()) : text.size();
}

// Closes a descriptor on every way out.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    int release() {
        const int f = fd;
        fd = -1;
        return f;
    }
};

bool write_all(int fd, std::string_view data, const WriteHooks* hooks) {
    while (!data.empty()) {
        const ssize_t n = hooks && hooks->write ? hooks->write(fd, data.data(), data.size())
                                                : ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || size_t(n) > data.size()) return false;  // 0 would loop for ever
        data.remove_prefix(size_t(n));
    }
    return true;
}

// The temporary names, ".nestcnfg.txt.<pid>-<n>.tmp" beside the target.
std::string temporary_stem(const std::filesystem::path& file) {
    // Built by appends: g++ 12 at -O3 takes "." + name for overlapping copies
    // (a false -Wrestrict).
    std::string stem(1, '.');
    stem += file.filename().string();
    stem += '.';
    return stem;
}
std::string temporary_name(const std::filesystem::path& file) {
    static unsigned serial = 0;
    return temporary_stem(file) + std::to_string(::getpid()) + "-" + std::to_string(serial++) + ".tmp";
}
bool is_temporary_name(std::string_view name, std::string_view stem) {
    if (!name.starts_with(stem) || !name.ends_with(".tmp")) return false;
    name = name.substr(stem.size(), name.size() - stem.size() - 4);
    const size_t dash = name.find('-');
    const auto digits = [](std::string_view d) {
        return !d.empty() && d.find_first_not_of("0123456789") == std::string_view::npos;
    };
    return dash != std::string_view::npos && digits(name.substr(0, dash)) && digits(name.substr(dash + 1));
}

std::filesystem::path directory_of(const std::filesystem::path& file) {
    return file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
}

bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// How a live writer is told from a dead one: every writer holds an exclusive
// flock on its temporary file for as long as the file has a name (taken on the
// unnamed file before it is linked, or right after a named one is created),
// and the kernel drops it when the writer dies. A leftover whose lock can be
// taken is therefore dead. flock, not fcntl locks: a process closing some other
// descriptor of the same file must not drop its own lock.
void remove_dead_leftovers(const std::filesystem::path& file) {
    const std::filesystem::path dir = directory_of(file);
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    const std::string stem = temporary_stem(file);
    while (const dirent* entry = ::readdir(d)) {
        if (!is_temporary_name(entry->d_name, stem)) continue;
        Fd f{::openat(::dirfd(d), entry->d_name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC)};
        struct stat held {
        }, named{};
        if (f.fd < 0 || ::fstat(f.fd, &held) != 0 || !S_ISREG(held.st_mode)) continue;
        if (::flock(f.fd, LOCK_EX | LOCK_NB) != 0) continue;  // its writer is still at work
        // Remove only the file whose lock we hold, not one that took its name since.
        if (::fstatat(::dirfd(d), entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && same_file(held, named))
            ::unlinkat(::dirfd(d), entry->d_name, 0);
    }
    ::closedir(d);
}

// A new temporary file beside the target, named and locked, its name in temp.
// O_EXCL keeps us off anything that is already there; the mode 0666 lets the
// umask decide, as for any new file. Until the lock is taken another writer's
// clean-up may remove the new name, so the name is checked again under it.
int create_named_temporary(const std::filesystem::path& file, std::filesystem::path& temp) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = directory_of(file) / temporary_name(file);
        Fd f{::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666)};
        if (f.fd < 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        struct stat held {
        }, named{};
        if (::flock(f.fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(f.fd, &held) == 0 &&
            ::stat(temp.c_str(), &named) == 0 && same_file(held, named))
            return f.release();
    }
    return -1;
}

// Gives the unnamed file a fresh temporary name, through /proc, which needs no
// privilege (AT_EMPTY_PATH would). False with errno set when it cannot.
bool link_unnamed(int fd, const std::filesystem::path& file, std::filesystem::path& temp) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = directory_of(file) / temporary_name(file);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
        if (errno != EEXIST) return false;
    }
    return false;
}

bool write_and_sync(int fd, std::string_view content, const WriteHooks* hooks) {
    if (!write_all(fd, content, hooks)) return false;
    return (hooks && hooks->fsync ? hooks->fsync(fd) : ::fsync(fd)) == 0;
}

// Closes the written file, reporting a deferred write error, and renames its
// temporary name over the target. The lock stays held, on a second descriptor,
// until the name is gone. On failure the temporary name is removed.
bool close_and_rename(Fd& out, Fd& lock, const std::filesystem::path& temp, const std::filesystem::path& file,
                      const WriteHooks* hooks) {
    bool ok = ::close(out.release()) == 0 || errno == EINTR;
    if (ok && hooks && hooks->linked) hooks->linked(temp);
    std::error_code ec;
    if (ok) {
        std::filesystem::rename(temp, file, ec);
        ok = !ec;
    }
    if (!ok) ::unlink(temp.c_str());
    ::close(lock.release());
    return ok;
}

enum class Outcome { done, failed, unsupported };

// The file is written and synced while it has no name at all, so a writer
// killed before the link leaves nothing; only a kill between link and rename
// can leave a (whole) temporary, which the next write removes.
Outcome write_unnamed(const std::filesystem::path& file, std::string_view content, const WriteHooks* hooks) {
    Fd out{::open(directory_of(file).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666)};
    if (out.fd < 0) return Outcome::unsupported;  // the named way reports what it meets
    Fd lock{::dup(out.fd)};
    if (lock.fd < 0 || ::flock(lock.fd, LOCK_EX | LOCK_NB) != 0) return Outcome::failed;
    if (!write_and_sync(out.fd, content, hooks)) return Outcome::failed;
    std::filesystem::path temp;
    if (!link_unnamed(out.fd, file, temp)) return errno == EEXIST ? Outcome::failed : Outcome::unsupported;
    return close_and_rename(out, lock, temp, file, hooks) ? Outcome::done : Outcome::failed;
}

bool write_named(const std::filesystem::path& file, std::string_view content, const WriteHooks* hooks) {
    std::filesystem::path temp;
    Fd out{create_named_temporary(file, temp)};
    if (out.fd < 0) return false;
    Fd lock{::dup(out.fd)};
    if (lock.fd < 0 || !write_and_sync(out.fd, content, hooks)) {
        ::unlink(temp.c_str());
        return false;
    }
    return close_and_rename(out, lock, temp, file, hooks);
}

// Makes the rename itself durable; the file is already in place, so a failure
// here changes nothing for the result.
void sync_directory(const std::filesystem::path& file) {
    Fd d{::open(directory_of(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (d.fd >= 0) ::fsync(d.fd);
}

}  // namespace

std::string straftereq(std::string_view tmpstr) {
    return std::string(after_first_equals(tmpstr));
}

bool font_size_usable(double points) {
    return std::isfinite(points) && points > 0 && points <= kMaxEquationFontSize;
}

void apply_settings_line(std::string_view line, SettingsSink& sink) {
    const bool main = line.find(kFindMain) != std::string_view::npos;
    const bool deriv = line.find(kFindDeriv) != std::string_view::npos;
    const bool back = line.find(kFindBack) != std::string_view::npos;
    const bool font = line.find(kFindFont) != std::string_view::npos;
    if (main || deriv || back || font)
        apply_value(main, deriv, back, font, parse_number(after_first_equals(line)), sink);
}

// CR and LF each end a line: CR LF then leaves an empty line between them,
// which applies nothing. The next CR and the next LF are each looked for
// once, so a piece of many short lines is passed over once.
void SettingsReader::feed(std::string_view bytes) {
    if (bytes.empty()) return;
    size_t lf = next_of(bytes, 0, '\n'), cr = next_of(bytes, 0, '\r');
    for (size_t pos = 0; pos < bytes.size();) {
        if (lf < pos) lf = next_of(bytes, pos, '\n');
        if (cr < pos) cr = next_of(bytes, pos, '\r');
        const size_t end = std::min(lf, cr);
        if (end == bytes.size()) {
            add(bytes.substr(pos));
            return;
        }
        if (open_) {
            add(bytes.substr(pos, end - pos));
            end_line();
        } else {
            apply_settings_line(bytes.substr(pos, end - pos), sink_);
        }
        pos = end + 1;
    }
}

void SettingsReader::finish() {
    if (open_) end_line();
}

// Three of the keys end with "=": each "=" is looked at once for all three,
// and only the derivative key is looked for on its own, so a long line is
// passed over twice, not four times. In a run of "=" only the first can end
// a key.
void SettingsReader::look_for_keys(std::string_view text) {
    if (!deriv_) deriv_ = text.find(kFindDeriv) != std::string_view::npos;
    for (size_t eq = text.find('='); !(main_ && back_ && font_) && eq != std::string_view::npos;
         eq = text.find('=', eq + 1)) {
        const std::string_view upto = text.substr(0, eq + 1);
        main_ = main_ || upto.ends_with(kFindMain);
        back_ = back_ || upto.ends_with(kFindBack);
        font_ = font_ || upto.ends_with(kFindFont);
        while (eq + 1 < text.size() && text[eq + 1] == '=') ++eq;
    }
}

void SettingsReader::add(std::string_view part) {
    open_ = true;
    if (part.empty()) return;
    // A key that began in the earlier bytes ends within this part's first
    // kTail bytes: look at the seam, then at the part.
    if (tail_size_ > 0 && !(main_ && deriv_ && back_ && font_)) {
        std::array<char, 2 * kTail> seam;
        const size_t head = std::min(part.size(), kTail);
        std::memcpy(seam.data(), tail_, tail_size_);
        std::memcpy(seam.data() + tail_size_, part.data(), head);
        look_for_keys(std::string_view(seam.data(), tail_size_ + head));
    }
    look_for_keys(part);
    if (part.size() >= kTail) {
        std::memcpy(tail_, part.data() + part.size() - kTail, kTail);
        tail_size_ = kTail;
    } else {
        const size_t keep = std::min(tail_size_, kTail - part.size());
        std::memmove(tail_, tail_ + tail_size_ - keep, keep);
        std::memcpy(tail_ + keep, part.data(), part.size());
        tail_size_ = keep + part.size();
    }

    // The value: after the line's first "=", or the line itself while it has none.
    if (!seen_equals_) {
        const size_t eq = part.find('=');
        if (eq == std::string_view::npos) {
            whole_.feed(part);
            return;
        }
        seen_equals_ = true;
        part.remove_prefix(eq + 1);
    }
    after_equals_.feed(part);
}

void SettingsReader::end_line() {
    if (main_ || deriv_ || back_ || font_)
        apply_value(main_, deriv_, back_, font_, seen_equals_ ? after_equals_.value() : whole_.value(),
                    sink_);
    open_ = main_ = deriv_ = back_ = font_ = seen_equals_ = false;
    tail_size_ = 0;
    after_equals_.reset();
    whole_.reset();
}

bool loadcolortext(const std::filesystem::path& file, SettingsSink& sink) {
    // O_NONBLOCK: a pipe of that name must not hang the start; it is no
    // regular file and is turned away below.
    Fd in{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (in.fd < 0) return false;
    struct stat st {};
    if (::fstat(in.fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;

    std::array<char, 64 * 1024> buf;
    SettingsReader reader(sink);
    for (;;) {
        const ssize_t n = ::read(in.fd, buf.data(), buf.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        reader.feed(std::string_view(buf.data(), size_t(n)));
    }
    reader.finish();
    return true;
}

bool loadcolortext(SettingsSink& sink) {
    return loadcolortext(std::filesystem::path(kSettingsFileName), sink);
}

std::string settings_line(std::string_view key, double value) {
    std::string line(key);
    line += format_signed_number(value);
    line += "\r\n";
    return line;
}

std::string settings_text(Colour main, Colour deriv, Colour back, std::optional<double> font_points) {
    std::string text = settings_line(kMainColourKey, colour_from_value(main));
    text += settings_line(kDerivColourKey, colour_from_value(deriv));
    text += settings_line(kBackColourKey, colour_from_value(back));
    if (font_points && std::isfinite(*font_points)) {
        // Four decimals at most; within the usable range the general form then
        // never needs an exponent.
        const double points = round_half_even(*font_points * 10000) / 10000;
        if (font_size_usable(points)) text += settings_line(kFontSizeKey, points);
    }
    return text;
}

bool replace_file_atomically(const std::filesystem::path& file, std::string_view content,
                             const WriteHooks* hooks) {
    if (file.filename().empty()) return false;
    // Before this write makes a temporary of its own: then however many
    // writers are killed, at most one leftover is there at any time.
    remove_dead_leftovers(file);
    Outcome outcome = Outcome::unsupported;
    if (!(hooks && hooks->named_temporary)) outcome = write_unnamed(file, content, hooks);
    if (outcome == Outcome::unsupported)
        outcome = write_named(file, content, hooks) ? Outcome::done : Outcome::failed;
    if (outcome != Outcome::done) return false;
    sync_directory(file);
    return true;
}

}  // namespace tavolan::nest
