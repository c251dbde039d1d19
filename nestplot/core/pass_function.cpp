#include "nestplot/core/pass_function.h"

#include "toolkit/core/number_text.h"

#include <string_view>

namespace tavolan::nest {

PassFunction::PassFunction(const ComposedFunction& f)
    : op1(operator_function(f.op1)), op2(operator_function(f.op2)), op4(operator_function(f.op4)) {
    for (int k = 1; k <= 8; ++k) {
        const int kind = f.slot[size_t(k)].kind;
        const double n = parse_number(std::string_view(f.slot[size_t(k)].constant_text));
        slot[size_t(k)] = {kind_function(kind), n, kind == kLog ? log_of_base(n) : 0.0,
                           kind == kConstant   ? Slot::constant
                           : kind == kIdentity ? Slot::identity
                           : kind == kLog      ? Slot::logarithm
                                               : Slot::call};
    }
    const auto ignores_x = [&](int k) {
        const int kind = f.slot[size_t(k)].kind;
        return kind == kConstant || kind < 0 || kind >= kFunctionKindCount;
    };
    free_of_x = true;
    for (int j = 1; j <= 4; ++j) free_of_x = free_of_x && (ignores_x(2 * j - 1) || ignores_x(2 * j));
}

double PassFunction::operator()(double x) const {
    // gf's order: the four pairs, each inner then outer, then the operators,
    // every slot's call a call of its own (a helper called four times would
    // share its calls among the pairs).
    const Slot* s = slot.data();
    const double g1 = s[2](s[1](x));
    const double g2 = s[4](s[3](x));
    const double g3 = s[6](s[5](x));
    const double g4 = s[8](s[7](x));
    return op4(op1(g1, g2), op2(g3, g4));
}

void sample_function(SampleStore& s, const Viewport& v, int n, const PassFunction& f) {
    if (f.free_of_x) {
        // The same value at every x, so the same chord's slope: each taken once.
        double y = 0, dy = 0;
        sample_grid(
            s, v, n,
            [&](double x0, double dx) {
                y = s.sample_y[0] = f(x0);
                dy = (y - y) / dx;
            },
            [&](int k, double, double) {
                s.sample_y[k] = y;
                s.sample_dy[k] = dy;
            });
        return;
    }
    sample_grid(
        s, v, n, [&](double x0, double) { s.sample_y[0] = f(x0); },
        [&](int k, double x, double dx) {
            s.sample_y[k] = f(x);
            s.sample_dy[k] = (s.sample_y[k] - s.sample_y[k - 1]) / dx;
        });
}

}  // namespace tavolan::nest
