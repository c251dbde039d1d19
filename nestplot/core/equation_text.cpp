/*
 * Writes the function model as formula text. Each slot's kind selects a prefix and a suffix, the
 * outer slot's pieces enclose the inner slot's, and the operators join the four pair texts. Pair
 * texts are built anew at each rebuild, whereas operator texts are kept between calls.
 */
#include "nestplot/core/equation_text.h"

#include <string_view>

namespace tavolan::nest {

namespace {

// Prefix and suffix of each kind; '#' stands where the constant goes.
struct Wrap {
    std::string_view prefix, suffix;
};
// Indexed by kind, so the entries must follow FunctionKind's order; one left out at the end would
// compile as an empty pair.
constexpr std::array<Wrap, kFunctionKindCount> kWraps = {{
    {"(#", ")"},        {"(", ")"},         {"(", "+#)"},     {"(", "-#)"},   {"(#*", ")"},
    {"(", "/#)"},       {"(", "^#)"},       {"(|", "|^(#))"}, {"(#^", ")"},   {"(e^", ")"},
    {"(log # |", "|)"}, {"(log e |", "|)"}, {"sin(", ")"},    {"cos(", ")"},  {"(1/sin(", "))"},
    {"(1/cos(", "))"},  {"tan(", ")"},      {"cot(", ")"},    {"sinh(", ")"}, {"cosh(", ")"},
    {"tanh(", ")"},     {"coth(", ")"},
}};

// Appends a prefix or suffix of the slot, its constant as typed; a slot
// without a kind (lists still filling) shows nothing.
void append_piece(std::string& out, const FunctionSlot& s, bool prefix) {
    if (s.kind < 0 || s.kind >= kFunctionKindCount) return;
    const Wrap& w = kWraps[size_t(s.kind)];
    for (const char c : prefix ? w.prefix : w.suffix) {
        if (c == '#')
            out += s.constant_text;
        else
            out += c;
    }
}

std::string pair_text(const FunctionSlot& inner, const FunctionSlot& outer) {
    std::string t;
    if (outer.kind == kConstant) {
        // The outer constant hides whatever is inside it.
        append_piece(t, outer, true);
        append_piece(t, outer, false);
        return t;
    }
    // Pieces nest from the outside in: x+n with 1 inside x^n with 2 gives "((x+1)^2)".
    append_piece(t, outer, true);
    append_piece(t, inner, true);
    // An inner constant takes the place of x: 5 inside sin reads "sin((5))".
    if (inner.kind != kConstant) t += 'x';
    append_piece(t, inner, false);
    append_piece(t, outer, false);
    return t;
}

void take_operator(std::string& text, int op) {
    if (op >= 0 && op < kOperatorCount) text = kOperatorTexts[size_t(op)];
}

}  // namespace

QString EquationText::rebuild(const ComposedFunction& f) {
    for (int j = 1; j <= 4; ++j)
        pair_[size_t(j)] = pair_text(f.slot[size_t(2 * j - 1)], f.slot[size_t(2 * j)]);
    take_operator(op1_, f.op1);
    take_operator(op2_, f.op2);
    take_operator(op4_, f.op4);

    std::string out;
    // Fixed text and one-character operators need 28 bytes, so 64 covers them; the reserve only
    // saves reallocations.
    out.reserve(64 + pair_[1].size() + pair_[2].size() + pair_[3].size() + pair_[4].size());
    out += "y=\r\n\r\n(";
    out += pair_[1];
    out += op1_;
    out += pair_[2];
    out += ")\r\n           ";
    out += op4_;
    out += "\r\n(";
    out += pair_[3];
    out += op2_;
    out += pair_[4];
    out += ')';
    return QString::fromUtf8(out.data(), qsizetype(out.size()));
}

}  // namespace tavolan::nest
