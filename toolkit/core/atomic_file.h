#pragma once
// Replaces a whole file so that a reader never sees a missing or cut file and
// a failed or killed write leaves the old one whole.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string_view>
#include <sys/types.h>

namespace tavolan {

// Stand-ins for the system calls the writer makes, so a test can make the disk
// fail part-way or catch the writer between its steps. Empty members use the
// real calls.
struct WriteHooks {
    std::function<ssize_t(int fd, const char* data, std::size_t size)> write;
    std::function<int(int fd)> fsync;
    // Called once the whole, synced temporary file has its name, before the rename.
    std::function<void(const std::filesystem::path& temp)> linked;
    // Writes as on a file system without unnamed files (O_TMPFILE).
    bool named_temporary = false;
};

// Writes the content to a file beside the target, checks that every byte went
// out, syncs it and renames it over the target (a read-only old file is
// replaced too). The new file keeps the old one's permissions, writable by its
// owner, and its owner where the writer may give it; without an old file it
// is 0666 less the umask. The
// file is written unnamed (O_TMPFILE) and linked to a temporary name
// ".<name>.<pid>-<n>.tmp" only when whole, or, where the file system has no
// unnamed files, written under that name. Each write first removes such
// temporaries that no running writer holds (left by a killed one). On any
// failure the temporary file is removed, the old file stays as it was, and
// the result is false.
bool replace_file_atomically(const std::filesystem::path& file, std::string_view content,
                             const WriteHooks* hooks = nullptr);

}  // namespace tavolan
