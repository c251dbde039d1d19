/*
 * Turns a failed property into either a call of the installed handler or a message on stderr and
 * an abort, and escapes raw bytes for such messages.
 */
#include "fuzz/fuzz_check.h"

#include <cstdio>
#include <cstdlib>

namespace tavolan::fuzz {

namespace {
FailureHandler& handler() {
    static FailureHandler h;
    return h;
}
}  // namespace

void set_failure_handler(FailureHandler h) {
    handler() = std::move(h);
}

void fail(const std::string& what) {
    // When the handler returns, so does this call, and the check that failed carries on with its
    // next statement.
    if (handler()) {
        handler()(what);
        return;
    }
    std::fprintf(stderr, "property failed: %s\n", what.c_str());
    std::abort();
}

std::string quoted(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    std::string out = "\"";
    // The limit counts input bytes, not escaped characters: 250 bytes show 200 and end in " (+50
    // bytes)".
    const std::size_t shown = size < 200 ? size : 200;
    for (std::size_t i = 0; i < shown; ++i) {
        const unsigned char c = p[i];
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    out += '"';
    if (shown < size) out += " (+" + std::to_string(size - shown) + " bytes)";
    return out;
}

}  // namespace tavolan::fuzz
