/*
 * Evaluates the composed function in two ways that share kind_value and apply_operator. gf reads
 * the live model and parses the constants' text at each call, while PassFunction parses them once
 * in its constructor and then works from its own copy. Both feed x through four inner and outer
 * pairs and join the results by three operators, so a change to the order in one must be made in
 * the other too.
 */
#include "nestplot/catalogue.h"

#include "toolkit/number_text.h"

#include <cmath>
#include <string_view>

namespace tavolan::nest {

namespace {

// True where q is a whole number; NaN is not, +-inf counts as one.
bool is_whole(double q) {
    return std::floor(q) == q;
}

double kind_value(int kind, double n, double x) {
    switch (kind) {
    case kConstant: return n;
    case kIdentity: return x;
    case kAdd: return x + n;
    case kSubtract: return x - n;
    case kScale: return n * x;
    case kDivide: return n == 0 ? 0.0 : x / n;
    case kPower: return std::pow(x, n);
    case kAbsPower: return n == 0 ? 0.0 : std::pow(std::fabs(x), n);
    case kExponential: return std::pow(n, x);
    case kNaturalExp: return std::pow(kE, x);
    // Change of base on magnitudes: n = 2 and x = -8 give log 8 / log 2 = 3.
    case kLog: return x == 0 || n == 0 ? 0.0 : std::log(std::fabs(x)) / std::log(std::fabs(n));
    case kNaturalLog: return x == 0 ? 0.0 : std::log(std::fabs(x));
    case kSin: return std::sin(x);
    case kCos: return std::cos(x);
    case kCosec: {
        const double s = std::sin(x);
        return s == 0 ? 0.0 : 1 / s;
    }
    case kSec: {
        const double c = std::cos(x);
        return c == 0 ? 0.0 : 1 / c;
    }
    // The pole test uses the same short kPi, so x = kPi / 2 gives quotient 0 and the result 0. An
    // infinite x also counts as whole and gives 0, where sin and cos would give NaN.
    case kTan: return is_whole((x - kPi / 2) / kPi) ? 0.0 : std::tan(x);
    case kCotan: return is_whole(x / kPi) ? 0.0 : 1 / std::tan(x);
    case kSinh: return (std::pow(kE, x) - std::pow(kE, -x)) / 2;
    case kCosh: return (std::pow(kE, x) + std::pow(kE, -x)) / 2;
    case kTanh: {
        const double e = std::pow(kE, x), e_ = std::pow(kE, -x);
        return (e - e_) / (e + e_);
    }
    case kCotanh: {
        // At 0 both powers are 1, and the quotient below would be 2 / 0.
        if (x == 0) return 0.0;
        const double e = std::pow(kE, x), e_ = std::pow(kE, -x);
        return (e + e_) / (e - e_);
    }
    default: return 0.0;  // no kind selected yet
    }
}

}  // namespace

double fgen(const ComposedFunction& f, int select8, double x) {
    // Checked before indexing, so a number outside 1 to 8 never reaches the array.
    if (select8 < 1 || select8 > 8) return 0.0;
    const FunctionSlot& slot = f.slot[size_t(select8)];
    // Parsed at every evaluation: an edit in the panel applies to the next sample.
    const double n = parse_number(std::string_view(slot.constant_text));
    return kind_value(slot.kind, n, x);
}

double func_gfgen(const ComposedFunction& f, int select4, double x) {
    if (select4 < 1 || select4 > 4) return 0.0;
    // Pair 3 uses slots 5 and 6: with x+1 inside, x^2 outside and x = 3, u is 4 and the result 16.
    const double u = fgen(f, 2 * select4 - 1, x);
    return fgen(f, 2 * select4, u);
}

double apply_operator(int op, double left, double right) {
    switch (op) {
    case kPlus: return left + right;
    case kMinus: return left - right;
    case kTimes: return left * right;
    case kOver: return right == 0 ? 0.0 : left / right;
    default: return 0.0;
    }
}

double gf(const ComposedFunction& f, double x) {
    const double g1 = func_gfgen(f, 1, x);
    const double g2 = func_gfgen(f, 2, x);
    const double g3 = func_gfgen(f, 3, x);
    const double g4 = func_gfgen(f, 4, x);
    const double a = apply_operator(f.op1, g1, g2);
    const double b = apply_operator(f.op2, g3, g4);
    // The grouping is fixed, whatever the operators' usual precedence: values 1, 2, 3, 4 with +, *
    // and - as op1, op2 and op4 give (1 + 2) - (3 * 4) = -9.
    return apply_operator(f.op4, a, b);
}

// Kinds, operators and parsed numbers are copied here, so later edits to the model do not show
// until a new PassFunction is built.
PassFunction::PassFunction(const ComposedFunction& f) : op1(f.op1), op2(f.op2), op4(f.op4) {
    for (int k = 1; k <= 8; ++k)
        slot[size_t(k)] = {f.slot[size_t(k)].kind,
                           parse_number(std::string_view(f.slot[size_t(k)].constant_text))};
}

double PassFunction::operator()(double x) const {
    // gf's order: the four pairs, each inner then outer, then the operators.
    const auto pair = [this](int j, double v) {
        const Slot& inner = slot[size_t(2 * j - 1)];
        const Slot& outer = slot[size_t(2 * j)];
        return kind_value(outer.kind, outer.n, kind_value(inner.kind, inner.n, v));
    };
    const double g1 = pair(1, x);
    const double g2 = pair(2, x);
    const double g3 = pair(3, x);
    const double g4 = pair(4, x);
    return apply_operator(op4, apply_operator(op1, g1, g2), apply_operator(op2, g3, g4));
}

}  // namespace tavolan::nest
