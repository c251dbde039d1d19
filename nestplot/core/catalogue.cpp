#include "nestplot/core/catalogue.h"

#include "graph/core/power.h"
#include "toolkit/core/number_text.h"

#include <array>
#include <cmath>
#include <string_view>

namespace tavolan::nest {

namespace {

// True where q is a whole number; NaN is not, +-inf counts as one.
bool is_whole(double q) {
    return std::floor(q) == q;
}

// Each kind and each operator is one function, which gf and the sampling
// pass both call, so that both run the very same instructions: compiled into
// each caller, the same sum could take its operands in another order, and of
// two NaNs the result keeps the first one's sign. TAVOLAN_ONE_COPY keeps every caller
// on the one copy. A pass calls them through pointers taken once, each of its
// eight slots from a call of its own, which always goes the same way.
#if defined(__clang__)
#define TAVOLAN_ONE_COPY [[gnu::noinline]]  // clang has no noipa
#else
#define TAVOLAN_ONE_COPY [[gnu::noipa]]
#endif

TAVOLAN_ONE_COPY double constant(double n, double) {
    return n;
}
TAVOLAN_ONE_COPY double identity(double, double x) {
    return x;
}
TAVOLAN_ONE_COPY double add(double n, double x) {
    return x + n;
}
TAVOLAN_ONE_COPY double subtract(double n, double x) {
    return x - n;
}
TAVOLAN_ONE_COPY double scale(double n, double x) {
    return n * x;
}
TAVOLAN_ONE_COPY double divide(double n, double x) {
    return n == 0 ? 0.0 : x / n;
}
// pow's bits, without its cost for the common exponents 2 to 5 and 0.5.
TAVOLAN_ONE_COPY double power(double n, double x) {
    return pow_bits(x, n);
}
TAVOLAN_ONE_COPY double abs_power(double n, double x) {
    return n == 0 ? 0.0 : pow_bits(std::fabs(x), n);
}
TAVOLAN_ONE_COPY double exponential(double n, double x) {
    return std::pow(n, x);
}
TAVOLAN_ONE_COPY double natural_exp(double, double x) {
    return std::pow(kE, x);
}
TAVOLAN_ONE_COPY double log_base(double n, double x) {
    return x == 0 || n == 0 ? 0.0 : std::log(std::fabs(x)) / std::log(std::fabs(n));
}
TAVOLAN_ONE_COPY double natural_log(double, double x) {
    return x == 0 ? 0.0 : std::log(std::fabs(x));
}
TAVOLAN_ONE_COPY double sine(double, double x) {
    return std::sin(x);
}
TAVOLAN_ONE_COPY double cosine(double, double x) {
    return std::cos(x);
}
TAVOLAN_ONE_COPY double cosec(double, double x) {
    const double s = std::sin(x);
    return s == 0 ? 0.0 : 1 / s;
}
TAVOLAN_ONE_COPY double sec(double, double x) {
    const double c = std::cos(x);
    return c == 0 ? 0.0 : 1 / c;
}
TAVOLAN_ONE_COPY double tangent(double, double x) {
    return is_whole((x - kPi / 2) / kPi) ? 0.0 : std::tan(x);
}
TAVOLAN_ONE_COPY double cotangent(double, double x) {
    return is_whole(x / kPi) ? 0.0 : 1 / std::tan(x);
}
TAVOLAN_ONE_COPY double hyp_sine(double, double x) {
    return (std::pow(kE, x) - std::pow(kE, -x)) / 2;
}
TAVOLAN_ONE_COPY double hyp_cosine(double, double x) {
    return (std::pow(kE, x) + std::pow(kE, -x)) / 2;
}
TAVOLAN_ONE_COPY double hyp_tangent(double, double x) {
    const double e = std::pow(kE, x), e_ = std::pow(kE, -x);
    return (e - e_) / (e + e_);
}
TAVOLAN_ONE_COPY double hyp_cotangent(double, double x) {
    if (x == 0) return 0.0;
    const double e = std::pow(kE, x), e_ = std::pow(kE, -x);
    return (e + e_) / (e - e_);
}
TAVOLAN_ONE_COPY double no_kind(double, double) {
    return 0.0;  // no kind selected yet
}

// In the order of FunctionKind.
constexpr std::array<KindFunction, kFunctionKindCount> kKinds = {
    constant,    identity,    add,      subtract,    scale,       divide,       power, abs_power,
    exponential, natural_exp, log_base, natural_log, sine,        cosine,       cosec, sec,
    tangent,     cotangent,   hyp_sine, hyp_cosine,  hyp_tangent, hyp_cotangent};
static_assert(kConstant == 0 && kIdentity == 1 && kLog == 10 && kSin == 12 && kTan == 16 && kCotanh == 21);

double kind_value(int kind, double n, double x) {
    return kind_function(kind)(n, x);
}

TAVOLAN_ONE_COPY double plus(double left, double right) {
    return left + right;
}
TAVOLAN_ONE_COPY double minus(double left, double right) {
    return left - right;
}
TAVOLAN_ONE_COPY double times(double left, double right) {
    return left * right;
}
TAVOLAN_ONE_COPY double over(double left, double right) {
    return right == 0 ? 0.0 : left / right;
}
TAVOLAN_ONE_COPY double no_operator(double, double) {
    return 0.0;  // "/" by 0 and an operator without a valid selection give 0
}

}  // namespace

KindFunction kind_function(int kind) {
    return kind >= 0 && kind < kFunctionKindCount ? kKinds[size_t(kind)] : no_kind;
}

OperatorFunction operator_function(int op) {
    switch (op) {
    case kPlus: return plus;
    case kMinus: return minus;
    case kTimes: return times;
    case kOver: return over;
    default: return no_operator;
    }
}

TAVOLAN_ONE_COPY double log_with(double log_n, double n, double x) {
    return x == 0 || n == 0 ? 0.0 : std::log(std::fabs(x)) / log_n;
}
TAVOLAN_ONE_COPY double log_of_base(double n) {
    return std::log(std::fabs(n));
}

double fgen(const ComposedFunction& f, int select8, double x) {
    if (select8 < 1 || select8 > 8) return 0.0;
    const FunctionSlot& slot = f.slot[size_t(select8)];
    // Parsed at every evaluation: an edit in the panel applies to the next sample.
    const double n = parse_number(std::string_view(slot.constant_text));
    return kind_value(slot.kind, n, x);
}

double func_gfgen(const ComposedFunction& f, int select4, double x) {
    if (select4 < 1 || select4 > 4) return 0.0;
    const double u = fgen(f, 2 * select4 - 1, x);
    return fgen(f, 2 * select4, u);
}

double apply_operator(int op, double left, double right) {
    return operator_function(op)(left, right);
}

double gf(const ComposedFunction& f, double x) {
    const double g1 = func_gfgen(f, 1, x);
    const double g2 = func_gfgen(f, 2, x);
    const double g3 = func_gfgen(f, 3, x);
    const double g4 = func_gfgen(f, 4, x);
    const double a = apply_operator(f.op1, g1, g2);
    const double b = apply_operator(f.op2, g3, g4);
    return apply_operator(f.op4, a, b);
}

}  // namespace tavolan::nest
