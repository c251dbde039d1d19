#pragma once
// One sampling pass of nestplot: the model taken once for the pass, and the
// samples with their difference quotients, the twin of quintplot's
// sample_polynomial.

#include "graph/core/sample_store.h"
#include "graph/core/viewport.h"
#include "nestplot/core/catalogue.h"

#include <array>

namespace tavolan::nest {

// The model with each constant read once, by the same parse_number, for one
// sampling pass: no event is handled during a pass, so no edit can fall
// between its samples, and every value is gf's to the last bit. Taken anew at
// every pass, so an edit in the panel is read by the next one.
struct PassFunction {
    explicit PassFunction(const ComposedFunction& f);
    double operator()(double x) const;

    // Each slot's kind and each operator as the function that gf calls for it.
    // The two kinds that only hand a value on (=n gives the constant, =x its
    // argument) are not called: a copy has no rounding and no operand order,
    // so no bit can differ, and the default function is made of them alone.
    // The logarithm to base n takes log |n| once for the pass, which gives
    // the same quotient as taking it at every sample.
    struct Slot {
        enum Use : unsigned char { call, constant, identity, logarithm };
        double (*f)(double n, double x) = nullptr;
        double n = 0;
        double log_n = 0;  // log |n|, for a logarithm
        Use use = call;
        // Forced inline, so that each slot keeps a call of its own.
        [[gnu::always_inline]] double operator()(double x) const {
            return use == constant    ? n
                   : use == identity  ? x
                   : use == logarithm ? log_with(log_n, n, x)
                                      : f(n, x);
        }
    };
    std::array<Slot, 9> slot{};  // 1..8
    // True when every pair's inner or outer slot ignores its argument (=n,
    // or no kind): the function then has one value for the whole pass, which
    // the pass takes once (the default function is such a one).
    bool free_of_x = false;
    // The operators by their place, as ComposedFunction's: op1 and op2 inside
    // the halves, op4 between them.
    double (*op1)(double, double) = nullptr;
    double (*op2)(double, double) = nullptr;
    double (*op4)(double, double) = nullptr;
};

// n samples of f across the visible width, on the shared grid, each with the
// chord's slope from the previous sample, at its right end:
// dy[k] = (y[k] - y[k-1]) / dx (sample 0 has none).
void sample_function(SampleStore& s, const Viewport& v, int n, const PassFunction& f);

}  // namespace tavolan::nest
