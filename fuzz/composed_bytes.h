#pragma once
// Fuzz bytes read as nestplot's composed function: eight slots of any kind
// (also none, or out of range) with any constant text, three operators; and
// raw doubles. Shared by the targets that take a composed function.

#include "nestplot/core/catalogue.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace tavolan::fuzz {

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : p_(data), n_(size) {}
    std::uint8_t byte() { return n_ ? (--n_, *p_++) : 0; }
    std::string text(std::size_t max) {
        const std::size_t len = std::min<std::size_t>(byte() % (max + 1), n_);
        std::string s(reinterpret_cast<const char*>(p_), len);
        p_ += len;
        n_ -= len;
        return s;
    }
    bool empty() const { return n_ == 0; }
    double number() {
        double v = 0;
        unsigned char raw[sizeof v] = {};
        const std::size_t k = std::min(n_, sizeof raw);
        std::memcpy(raw, p_, k);
        p_ += k;
        n_ -= k;
        std::memcpy(&v, raw, sizeof v);
        return v;
    }

private:
    const std::uint8_t* p_;
    std::size_t n_;
};

// Mostly a valid kind or -1, now and then anything an int8 holds.
inline int decode_kind(std::uint8_t b) {
    return b < 230 ? int(b % 23) - 1 : int(std::int8_t(b * 37));
}
inline int decode_operator(std::uint8_t b) {
    return b < 240 ? int(b % 5) - 1 : int(std::int8_t(b * 53));
}

inline nest::ComposedFunction decode(Bytes& in) {
    nest::ComposedFunction f;
    for (int k = 1; k <= 8; ++k) {
        f.slot[size_t(k)].kind = decode_kind(in.byte());
        f.slot[size_t(k)].constant_text = in.text(24);
    }
    f.op1 = decode_operator(in.byte());
    f.op2 = decode_operator(in.byte());
    f.op4 = decode_operator(in.byte());
    return f;
}

}  // namespace tavolan::fuzz
