#include "toolkit/core/atomic_file.h"

#include "toolkit/core/logging.h"
#include "toolkit/core/unique_fd.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace tavolan {

namespace {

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

// The temporary names, ".<name>.<pid>-<n>.tmp" beside the target.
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
        UniqueFd f{::openat(::dirfd(d), entry->d_name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC)};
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
        UniqueFd f{::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666)};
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

// The new file takes the old one's permissions, so that a file its user made
// private (0600) stays so, and its owner and group where the writer may give
// them (root may; anyone else keeps their own). A read-only old file is
// replaced by one its owner can write, as a new file would be. The special
// bits (set-user-id and the like) are never carried over.
void keep_mode_of_old(int fd, const std::filesystem::path& file) {
    struct stat old {};
    if (::lstat(file.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return;
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        // Not ours to give: the file stays the writer's.
    }
    ::fchmod(fd, (old.st_mode & 0777) | S_IRUSR | S_IWUSR);
}

bool write_and_sync(int fd, const std::filesystem::path& file, std::string_view content,
                    const WriteHooks* hooks) {
    if (!write_all(fd, content, hooks)) return false;
    keep_mode_of_old(fd, file);
    return (hooks && hooks->fsync ? hooks->fsync(fd) : ::fsync(fd)) == 0;
}

// Closes the written file, reporting a deferred write error, and renames its
// temporary name over the target. The lock stays held, on a second descriptor,
// until the name is gone. On failure the temporary name is removed.
bool close_and_rename(UniqueFd& out, UniqueFd& lock, const std::filesystem::path& temp,
                      const std::filesystem::path& file, const WriteHooks* hooks) {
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
    UniqueFd out{::open(directory_of(file).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666)};
    if (out.fd < 0) return Outcome::unsupported;  // the named way reports what it meets
    UniqueFd lock{::dup(out.fd)};
    if (lock.fd < 0 || ::flock(lock.fd, LOCK_EX | LOCK_NB) != 0) return Outcome::failed;
    if (!write_and_sync(out.fd, file, content, hooks)) return Outcome::failed;
    std::filesystem::path temp;
    if (!link_unnamed(out.fd, file, temp)) return errno == EEXIST ? Outcome::failed : Outcome::unsupported;
    return close_and_rename(out, lock, temp, file, hooks) ? Outcome::done : Outcome::failed;
}

bool write_named(const std::filesystem::path& file, std::string_view content, const WriteHooks* hooks) {
    std::filesystem::path temp;
    UniqueFd out{create_named_temporary(file, temp)};
    if (out.fd < 0) return false;
    UniqueFd lock{::dup(out.fd)};
    if (lock.fd < 0 || !write_and_sync(out.fd, file, content, hooks)) {
        ::unlink(temp.c_str());
        return false;
    }
    return close_and_rename(out, lock, temp, file, hooks);
}

// Makes the rename itself durable; the file is already in place, so a failure
// here changes nothing for the result.
void sync_directory(const std::filesystem::path& file) {
    UniqueFd d{::open(directory_of(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (d.fd >= 0) ::fsync(d.fd);
}

}  // namespace

bool replace_file_atomically(const std::filesystem::path& file, std::string_view content,
                             const WriteHooks* hooks) {
    if (file.filename().empty()) {
        qCDebug(log_toolkit_core) << "no file name in" << file.c_str();
        return false;
    }
    // Before this write makes a temporary of its own: then however many
    // writers are killed, at most one leftover is there at any time.
    remove_dead_leftovers(file);
    Outcome outcome = Outcome::unsupported;
    if (!(hooks && hooks->named_temporary)) outcome = write_unnamed(file, content, hooks);
    if (outcome == Outcome::unsupported)
        outcome = write_named(file, content, hooks) ? Outcome::done : Outcome::failed;
    if (outcome != Outcome::done) {
        // The user is told the save failed; the reason is for a developer.
        qCDebug(log_toolkit_core) << "could not replace" << file.c_str() << ":" << std::strerror(errno);
        return false;
    }
    sync_directory(file);
    return true;
}

}  // namespace tavolan
