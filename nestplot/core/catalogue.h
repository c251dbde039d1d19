#pragma once
// The function model of nestplot and its evaluator: eight slots, each a kind of
// the catalogue with a constant typed as text, paired into four compositions
// and joined by three operators, y = (g1 op1 g2) op4 (g3 op2 g4).
// Plain data and plain functions: the panel keeps the model in step with its
// controls, and the sampling pass evaluates it without touching a widget.

#include <array>
#include <string>

namespace tavolan::nest {

// Kinds by their position in every slot list.
// clang-format off
enum FunctionKind : int {
    kConstant = 0,   // "=n"
    kIdentity,       // "=x"
    kAdd,            // "x+n"
    kSubtract,       // "x-n"
    kScale,          // "n*x"
    kDivide,         // "x/n"
    kPower,          // "x^n"
    kAbsPower,       // "|x|^n"
    kExponential,    // "n^x"
    kNaturalExp,     // "e^x"
    kLog,            // "log n (x)"
    kNaturalLog,     // "log e (x)"
    kSin,            // "sin x"
    kCos,            // "cos x"
    kCosec,          // "1/sin x"
    kSec,            // "1/cos x"
    kTan,            // "tan x"
    kCotan,          // "cotan x"
    kSinh,           // "sinh x"
    kCosh,           // "cosh x"
    kTanh,           // "tanh x"
    kCotanh,         // "cotanh x"
};
// clang-format on
inline constexpr int kFunctionKindCount = 22;
// clang-format off
inline constexpr std::array<const char*, kFunctionKindCount> kFunctionKindTexts = {
    "=n",    "=x",    "x+n",    "x-n",     "n*x",    "x/n",    "x^n",    "|x|^n",
    "n^x",   "e^x",   "log n (x)", "log e (x)", "sin x", "cos x", "1/sin x", "1/cos x",
    "tan x", "cotan x", "sinh x", "cosh x", "tanh x", "cotanh x"};
// clang-format on

// Operators by their position in the operator lists.
enum Operator : int { kPlus = 0, kMinus, kTimes, kOver };
inline constexpr int kOperatorCount = 4;
inline constexpr std::array<const char*, kOperatorCount> kOperatorTexts = {"+", "-", "*", "/"};

// The seven-digit constants of the catalogue, used exactly as written.
inline constexpr double kPi = 3.141592;
inline constexpr double kE = 2.718282;

struct FunctionSlot {
    int kind = -1;              // -1: no kind selected yet (lists still filling)
    std::string constant_text;  // as typed, UTF-8; read anew at every evaluation
};

struct ComposedFunction {
    // Slots 1..8 (0 unused); pair j is slot 2j-1 inner, 2j outer. Singular
    // because Qt reserves "slots" as a macro in every file that includes it.
    std::array<FunctionSlot, 9> slot{};
    // The operators are named by their place in the formula: op1 and op2 inside
    // the two halves, op4 between them (the panel's fourth operator list).
    int op1 = -1;  // joins pairs 1 and 2; -1: nothing selected
    int op2 = -1;  // joins pairs 3 and 4
    int op4 = -1;  // joins the two halves
};

// fgen: "function generator", one slot's elementary function.
// Value of slot select8 (1..8) at x. A slot without a valid kind, or a slot
// number out of range, gives 0.
double fgen(const ComposedFunction& f, int select8, double x);

// func_gfgen: one pair's composition g(f(x)).
// Value of pair select4 (1..4) at x: the outer slot applied to the inner one.
double func_gfgen(const ComposedFunction& f, int select4, double x);

// left op right for an operator position. "/" by 0 (-0 too) gives 0; an
// operator without a valid selection gives 0, so a half-built model plots flat.
double apply_operator(int op, double left, double right);

// The one function of a kind and of an operator position, which gf calls and
// the sampling pass takes once (a kind or position out of range gives the
// function that gives 0).
using KindFunction = double (*)(double n, double x);
using OperatorFunction = double (*)(double left, double right);
KindFunction kind_function(int kind);
OperatorFunction operator_function(int op);

// The kind "log n (x)" with log |n| worked out beforehand, for a pass that
// holds n fixed: the same bits as kind_function(kLog)(n, x).
double log_with(double log_n, double n, double x);
// log |n| as log_with wants it.
double log_of_base(double n);

// y of the whole model at x. Where the arithmetic has no value (0 to a
// negative power, log to base 1, overflow) the IEEE result (NaN, +-inf) is
// returned as it comes.
double gf(const ComposedFunction& f, double x);

}  // namespace tavolan::nest
