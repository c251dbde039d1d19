#pragma once
// A file descriptor closed on every way out of the scope that holds it.

#include <unistd.h>

namespace tavolan {

struct UniqueFd {
    explicit UniqueFd(int f = -1) : fd(f) {}
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() {
        if (fd >= 0) ::close(fd);
    }
    // Hands the descriptor over to the caller, who closes it.
    int release() {
        const int f = fd;
        fd = -1;
        return f;
    }

    int fd = -1;
};

}  // namespace tavolan
