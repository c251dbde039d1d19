// The composed function of nestplot, decoded from the fuzz bytes: eight slots
// of any kind (also none, or out of range) with any constant text, three
// operators, and any x. The evaluator must run without undefined behaviour,
// keep no state, honour the guards that yield 0 and the division rule; the
// equation text must keep its five-line shape with balanced parentheses and
// show every constant as typed.
#include "fuzz/composed_bytes.h"
#include "fuzz/fuzz_check.h"
#include "nestplot/core/catalogue.h"
#include "nestplot/core/equation_text.h"
#include "toolkit/core/number_text.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace tavolan::fuzz {

namespace {

using namespace tavolan::nest;

bool same(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

void check_guards(const ComposedFunction& f, double x) {
    for (int k = 1; k <= 8; ++k) {
        const FunctionSlot& s = f.slot[size_t(k)];
        const double n = parse_number(s.constant_text);
        const double v = fgen(f, k, x);
        bool zero = false;
        switch (s.kind) {
        case kDivide: zero = n == 0; break;
        case kAbsPower: zero = n == 0; break;
        case kLog: zero = x == 0 || n == 0; break;
        case kNaturalLog: zero = x == 0; break;
        case kCosec: zero = std::sin(x) == 0; break;
        case kSec: zero = std::cos(x) == 0; break;
        case kTan: zero = std::floor((x - kPi / 2) / kPi) == (x - kPi / 2) / kPi; break;
        case kCotan: zero = std::floor(x / kPi) == x / kPi; break;
        case kCotanh: zero = x == 0; break;
        case kConstant:
            FUZZ_CHECK(same(v, n), "\"=n\" gives " << v << " for " << quoted(s.constant_text));
            break;
        case kIdentity: FUZZ_CHECK(same(v, x), "\"=x\" gives " << v << " at " << x); break;
        case kPower:
            if (n == 0) FUZZ_CHECK(v == 1, "x^0 gives " << v << " at " << x);
            break;
        default:
            if (s.kind < 0 || s.kind >= kFunctionKindCount) zero = true;  // no kind: nothing to evaluate
            break;
        }
        if (zero)
            FUZZ_CHECK(v == 0, "slot " << k << " kind " << s.kind << " gives " << v << " at " << x
                                       << " where its guard holds (n text " << quoted(s.constant_text)
                                       << ")");
    }
    for (int bad : {0, 9, -1, 1 << 20}) FUZZ_CHECK(fgen(f, bad, x) == 0, "fgen of slot " << bad);
    for (int bad : {0, 5, -3}) FUZZ_CHECK(func_gfgen(f, bad, x) == 0, "func_gfgen of pair " << bad);

    // The pairs: outer applied to inner; the operators: left first, and "/"
    // by zero gives 0 at both levels.
    double g[5];
    for (int j = 1; j <= 4; ++j) {
        g[j] = func_gfgen(f, j, x);
        FUZZ_CHECK(same(g[j], fgen(f, 2 * j, fgen(f, 2 * j - 1, x))), "pair " << j << " at " << x);
    }
    const double y = gf(f, x);
    FUZZ_CHECK(same(y, gf(f, x)), "gf not repeatable at " << x);
    if (f.op4 == kOver) {
        const double b = apply_operator(f.op2, g[3], g[4]);
        if (b == 0) FUZZ_CHECK(y == 0, "division by a zero right half gives " << y);
    }
    if (f.op1 == kOver && g[2] == 0) FUZZ_CHECK(apply_operator(f.op1, g[1], g[2]) == 0, "g1 / 0");
    for (int bad : {-1, 4, 100}) FUZZ_CHECK(apply_operator(bad, g[1], g[2]) == 0, "operator " << bad);
}

// Parentheses never close more than they opened and all close at the end.
bool balanced(std::string_view s) {
    int depth = 0;
    for (char c : s) {
        if (c == '(') ++depth;
        if (c == ')' && --depth < 0) return false;
    }
    return depth == 0;
}

bool is_constant(const FunctionSlot& s) {
    return s.kind == kConstant;
}
bool has_kind(const FunctionSlot& s) {
    return s.kind >= 0 && s.kind < kFunctionKindCount;
}
bool uses_n(int kind) {
    return kind == kConstant || kind == kAdd || kind == kSubtract || kind == kScale || kind == kDivide ||
           kind == kPower || kind == kAbsPower || kind == kExponential || kind == kLog;
}

void check_text(const ComposedFunction& f, const QString& text, const std::string& op_before) {
    const QByteArray utf8 = text.toUtf8();
    const std::string s(utf8.constData(), std::size_t(utf8.size()));
    FUZZ_CHECK(s.size() < 2 || s.substr(s.size() - 2) != "\r\n", "line break at the end");

    bool plain = true;  // constants without line breaks, parentheses or x
    bool valid_utf8 = true;
    for (int k = 1; k <= 8; ++k) {
        const std::string& c = f.slot[size_t(k)].constant_text;
        if (c.find_first_of("\r\n()xX") != std::string::npos) plain = false;
        if (QString::fromUtf8(c.data(), qsizetype(c.size())).toUtf8() !=
            QByteArray(c.data(), qsizetype(c.size())))
            valid_utf8 = false;
    }
    if (!plain || !valid_utf8) return;

    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = s.find("\r\n", start);
        lines.push_back(s.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 2;
    }
    FUZZ_CHECK(lines.size() == 5, lines.size() << " lines in " << quoted(s));
    if (lines.size() != 5) return;
    FUZZ_CHECK(lines[0] == "y=" && lines[1].empty(), quoted(s));
    const std::string op4 = f.op4 >= 0 && f.op4 < kOperatorCount ? kOperatorTexts[size_t(f.op4)] : op_before;
    FUZZ_CHECK(lines[3] == std::string(11, ' ') + op4, "fourth line " << quoted(lines[3]));
    for (int half = 0; half < 2; ++half) {
        const std::string& line = lines[half ? 4 : 2];
        FUZZ_CHECK(line.size() >= 2 && line.front() == '(' && line.back() == ')' && balanced(line),
                   "unbalanced " << quoted(line));
        // One x for every pair whose slots are both functions of x.
        int want_x = 0;
        for (int j = half * 2 + 1; j <= half * 2 + 2; ++j)
            if (!is_constant(f.slot[size_t(2 * j)]) && !is_constant(f.slot[size_t(2 * j - 1)])) ++want_x;
        const auto got_x = std::count(line.begin(), line.end(), 'x');
        FUZZ_CHECK(got_x == want_x, got_x << " x in " << quoted(line) << ", expected " << want_x);
        // The constants that show, as typed.
        for (int j = half * 2 + 1; j <= half * 2 + 2; ++j) {
            const FunctionSlot& outer = f.slot[size_t(2 * j)];
            const FunctionSlot& inner = f.slot[size_t(2 * j - 1)];
            for (const FunctionSlot* shown : {&outer, &inner}) {
                if (shown == &inner && is_constant(outer)) continue;
                if (has_kind(*shown) && uses_n(shown->kind))
                    FUZZ_CHECK(line.find(shown->constant_text) != std::string::npos,
                               quoted(shown->constant_text) << " missing from " << quoted(line));
            }
        }
    }
}

}  // namespace

int composed_target(const std::uint8_t* data, std::size_t size) {
    Bytes in(data, size);
    const ComposedFunction first = decode(in);
    const ComposedFunction second = decode(in);

    std::vector<double> xs = {0.0, -0.0, 1.0, -1.0, kPi, kPi / 2, 3.141592653589793, 1e-300, 710.0, -745.5};
    // Any bit pattern, but a signalling NaN made quiet: no arithmetic of the
    // programs produces one, and x^0 is NaN for it.
    while (!in.empty() && xs.size() < 64) {
        const double x = in.number();
        xs.push_back(std::isnan(x) ? std::numeric_limits<double>::quiet_NaN() : x);
    }
    for (const double x : xs) {
        check_guards(first, x);
        check_guards(second, x);
    }

    // Two rebuilds in a row: an operator without a selection keeps the text
    // of the rebuild before.
    EquationText text;
    const QString t1 = text.rebuild(first);
    check_text(first, t1, "");
    const std::string op4_before =
        first.op4 >= 0 && first.op4 < kOperatorCount ? kOperatorTexts[size_t(first.op4)] : "";
    check_text(second, text.rebuild(second), op4_before);
    return 0;
}

}  // namespace tavolan::fuzz
