// nestplot's function model: the catalogue, the composition evaluator and the
// equation text.
#include "nestplot/core/catalogue.h"
#include "nestplot/core/equation_text.h"
#include "nestplot/core/pass_function.h"
#include "tests/support/test_support.h"

#include <QtTest>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>

using namespace tavolan::nest;

namespace {

// ComposedFunction models are filled in by hand, evaluated or turned into text, and compared with
// values worked out beforehand. The evaluator is checked from the inside out: fgen for one slot,
// func_gfgen for a pair of slots, gf for the whole. PassFunction and sample_function are then held
// to gf bit for bit, so gf is the reference and a change to it moves what they must give.
// EquationText gets the same kind of models, but it also remembers operators between rebuilds, so
// the order of calls on one object matters there.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The model the panel sets up at load; its value is 1 everywhere.
ComposedFunction default_model() {
    ComposedFunction f;
    // Slots are numbered from 1, so entry 0 is a filler that keeps the array index equal to the
    // slot number. The result is (1 + 0) / (0.5 + 0.5) = 1.
    const int kinds[9] = {-1,        kConstant, kIdentity, kConstant, kConstant,
                          kConstant, kConstant, kConstant, kConstant};
    const char* texts[9] = {"", "1", "1", "0", "0", "0.5", "0.5", "0.5", "0.5"};
    for (int k = 1; k <= 8; ++k) f.slot[size_t(k)] = {kinds[k], texts[k]};
    f.op1 = kPlus;
    f.op2 = kPlus;
    f.op4 = kOver;
    return f;
}

// A model whose pair j is the constant g[j] (outer "=n" over an inner "=x").
ComposedFunction constant_pairs(const std::array<const char*, 4>& g, int op1, int op2, int op4) {
    ComposedFunction f;
    for (int j = 1; j <= 4; ++j) {
        // Pair j sits in slots 2j - 1 and 2j, so pair 3 is slots 5 and 6. The inner "=x" has no
        // effect on the value, as the constant above it drops its argument.
        f.slot[size_t(2 * j - 1)] = {kIdentity, "1"};
        f.slot[size_t(2 * j)] = {kConstant, g[size_t(j - 1)]};
    }
    // op1 joins pairs 1 and 2, op2 joins pairs 3 and 4, and op4 joins the two halves.
    f.op1 = op1;
    f.op2 = op2;
    f.op4 = op4;
    return f;
}

// Exact for zeros, infinities and NaN (a guard must give 0 itself, not a tiny
// remainder); a last-bit tolerance elsewhere for the libm functions.
bool same(double actual, double expected) {
    // NaN is unequal to everything, itself included, so it must be sorted out before any
    // comparison.
    if (std::isnan(expected)) return std::isnan(actual);
    // -0 passes for 0 here. Infinities can't go on to the next line, where inf - inf would be NaN
    // and fail even for equal values.
    if (expected == 0 || std::isinf(expected)) return actual == expected;
    // The tolerance is relative, 2e-14 for an expected 2. A NaN result makes the comparison false
    // and so fails.
    return std::fabs(actual - expected) <= 1e-14 * std::fabs(expected);
}

QByteArray describe(double actual, double expected) {
    // Seventeen significant digits tell any two different doubles apart, so a last-bit difference
    // shows in the message.
    return QByteArray("actual ") + QByteArray::number(actual, 'g', 17) + ", expected " +
           QByteArray::number(expected, 'g', 17);
}

// The third line of the text, "(" t1 op1 t2 ")".
QString first_half(const QString& text) {
    // The lines are "y=", an empty one, the first half, the operator and the second half. value()
    // returns an empty string when there are too few lines, so a malformed text fails the
    // comparison instead of stopping the program.
    return text.split(QStringLiteral("\r\n")).value(2);
}

}  // namespace

// There are no data members: each test builds its own model, so tests can be added, moved or run
// singly.
class NestplotCoreTest : public QObject {
    Q_OBJECT
private slots:
    void kinds_data();
    void kinds();
    void cotanMissesTheExactPi();
    void slotOutOfRange();
    void constantReadAtEveryEvaluation();
    void defaultModelIsOne_data();
    void defaultModelIsOne();
    void pairOrder();
    void operators_data();
    void operators();
    void badConstantsNeverCrash();
    void passFunctionIsGfBitForBit();
    void samplingPass_data();
    void samplingPass();

    void defaultText();
    void pairTexts_data();
    void pairTexts();
    void operatorWithoutSelectionKeepsItsText();
    void constantsShownAsTyped();
};

// ---------------------------------------------------------------- evaluator

void NestplotCoreTest::kinds_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("n");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("value");

    // This must be the seven-digit value that the tan and cotan guards compare with; with M_PI the
    // rows at pi and pi / 2 would miss them.
    const double pi = 3.141592;
    auto row = [](const char* name, int kind, const char* n, double x, double v) {
        QTest::newRow(name) << kind << QByteArray(n) << x << v;
    };
    row("=n", kConstant, "2.5", 7, 2.5);
    row("=n letters only", kConstant, "abc", 7, 0);
    // Leading blanks are skipped and reading stops at the first character that can't belong to a
    // number. With no number at all, as in "abc", the constant is 0.
    row("=n blank 2 letters", kConstant, " 2xyz", 7, 2);
    row("=n empty", kConstant, "", 7, 0);
    // A constant too large for a double counts as infinity and isn't refused.
    row("=n beyond range", kConstant, "1e999", 7, kInf);
    row("=n beyond range negative", kConstant, "-1e999", 7, -kInf);
    row("=x", kIdentity, "5", -3.5, -3.5);
    row("x+n", kAdd, "2", 3, 5);
    row("x-n", kSubtract, "2", 3, 1);
    row("n*x", kScale, "2", 3, 6);
    row("x/n", kDivide, "2", 3, 1.5);
    // Division by a zero constant gives 0 rather than infinity. The next two rows reach the same
    // guard through -0 and through text that reads as 0.
    row("x/n n=0", kDivide, "0", 3, 0);
    row("x/n n=-0", kDivide, "-0", 3, 0);
    row("x/n n=letters", kDivide, "q", 3, 0);
    row("x^n", kPower, "3", 2, 8);
    row("x^n negative n", kPower, "-1", 2, 0.5);
    row("x^n n=0 at 0", kPower, "0", 0, 1);
    row("x^n n=0 at -5", kPower, "0", -5, 1);
    // There is no guard here: 0 to a negative power is infinity, unlike the division above.
    row("x^n 0 to negative", kPower, "-1", 0, kInf);
    row("|x|^n", kAbsPower, "2", -3, 9);
    row("|x|^n half", kAbsPower, "0.5", -4, 2);
    // With n = 0 this kind gives 0, while x^n gives 1 for the same constant.
    row("|x|^n n=0", kAbsPower, "0", 5, 0);
    row("|x|^n n=0 at 0", kAbsPower, "0", 0, 0);
    row("n^x", kExponential, "2", 3, 8);
    row("n^x n=0 at 0", kExponential, "0", 0, 1);
    // A negative base has no real value at a power that isn't whole, and the NaN is passed on.
    row("n^x negative base half", kExponential, "-2", 0.5, kNaN);
    row("e^x at 1", kNaturalExp, "", 1, 2.718282);
    row("e^x at 0", kNaturalExp, "", 0, 1);
    // The base is the rounded 2.718282, whose square is 7.389057031524; the true e squared would
    // be 7.389056099, far outside the tolerance.
    row("e^x at 2 is a power of 2.718282", kNaturalExp, "", 2, 7.389057031524);
    row("e^x overflow", kNaturalExp, "", 1e6, kInf);
    row("log n at 100", kLog, "10", 100, 2);
    // The logarithm is that of |x|, so 100 and -100 both give 2.
    row("log n at -100", kLog, "10", -100, 2);
    row("log n at 0", kLog, "10", 0, 0);
    row("log n base 0", kLog, "0", 5, 0);
    // The base counts by its magnitude too: ln 8 / ln 2 = 3.
    row("log n negative base", kLog, "-2", 8, 3);
    // ln |-1| is 0, and this division isn't guarded: ln 5 / 0 is infinity.
    row("log n base -1", kLog, "-1", 5, kInf);
    row("log e at 0", kNaturalLog, "", 0, 0);
    row("log e at 1", kNaturalLog, "", 1, 0);
    row("log e at -1", kNaturalLog, "", -1, 0);
    row("log e at -5", kNaturalLog, "", -5, 1.6094379124341003);
    row("sin", kSin, "", 0.5, 0.479425538604203);
    row("cos", kCos, "", 0.5, 0.8775825618903728);
    row("1/sin", kCosec, "", 0.5, 2.085829642933488);
    // Where the sine is exactly 0 the result is 0; the cosine needs no such guard at 0, where it
    // is 1.
    row("1/sin at 0", kCosec, "", 0, 0);
    row("1/cos", kSec, "", 0.5, 1.139493927324549);
    row("1/cos at 0", kSec, "", 0, 1);
    row("tan", kTan, "", 0.5, 0.5463024898437905);
    // Without the guard the tangent would be about 3 million here, as 1.570796 falls short of the
    // true pi / 2 by 3.3e-7.
    row("tan at pi/2", kTan, "", pi / 2, 0);
    row("tan at -pi/2", kTan, "", -pi / 2, 0);
    // std::tan gives NaN for infinity, so the 0 is the catalogue's own choice. A NaN argument, in
    // the next row, stays NaN.
    row("tan at infinity", kTan, "", kInf, 0);
    row("tan at NaN", kTan, "", kNaN, kNaN);
    row("cotan", kCotan, "", 0.5, 1.830487721712452);
    row("cotan at 0", kCotan, "", 0, 0);
    row("cotan at pi", kCotan, "", pi, 0);
    row("cotan at -pi", kCotan, "", -pi, 0);
    // The hyperbolic functions are built on 2.718282 as well: (2.718282 - 1 / 2.718282) / 2 =
    // 1.175201291, against a true sinh 1 of 1.175201194.
    row("sinh", kSinh, "", 1, 1.17520129102205);
    row("sinh at -2", kSinh, "", -2, -3.626860882684214);
    row("cosh", kCosh, "", 1, 1.54308070897795);
    row("cosh at 0", kCosh, "", 0, 1);
    row("tanh", kTanh, "", 0.5, 0.46211718207494745);
    row("tanh at 0", kTanh, "", 0, 0);
    row("cotanh", kCotanh, "", 1, 1.3130352398064185);
    row("cotanh at -2", kCotanh, "", -2, -1.037314711132623);
    row("cotanh at 0", kCotanh, "", 0, 0);
    // A slot without a valid kind gives 0; it doesn't hand x through. The row below takes the
    // first number past the last kind.
    row("no kind yet", -1, "3", 2, 0);
    row("kind out of range", kFunctionKindCount, "3", 2, 0);
}

void NestplotCoreTest::kinds() {
    QFETCH(int, kind);
    QFETCH(QByteArray, n);
    QFETCH(double, x);
    QFETCH(double, value);
    ComposedFunction f;
    f.slot[3] = {kind, n.toStdString()};
    // fgen is given the slot's number, so one filled slot is enough and the rest of the model
    // stays as constructed.
    const double v = fgen(f, 3, x);
    QVERIFY2(same(v, value), describe(v, value).constData());
}

void NestplotCoreTest::cotanMissesTheExactPi() {
    // The guard knows only the seven-digit pi; the exact one slips through.
    ComposedFunction f;
    f.slot[1] = {kCotan, ""};
    const double v = fgen(f, 1, M_PI);
    // M_PI lies just below pi, so its sine is about 1.22e-16 and its cosine -1, which makes the
    // quotient about -8.17e15.
    QVERIFY2(v < -8.16e15 && v > -8.18e15, QByteArray::number(v).constData());
}

void NestplotCoreTest::slotOutOfRange() {
    const ComposedFunction f = default_model();
    // Slots run from 1 to 8 and pairs from 1 to 4. The numbers next to both ends are tried, then
    // some further off; all give exactly 0.
    for (int k : {0, 9, -1, 1000}) TAVOLAN_COMPARE_EXACT(fgen(f, k, 1.0), 0.0);
    for (int j : {0, 5, -3}) TAVOLAN_COMPARE_EXACT(func_gfgen(f, j, 1.0), 0.0);
}

void NestplotCoreTest::constantReadAtEveryEvaluation() {
    ComposedFunction f;
    f.slot[5] = {kAdd, "2"};
    TAVOLAN_COMPARE_EXACT(fgen(f, 5, 1.0), 3.0);
    // The slot is edited in place between calls, so a parsed constant or a kind kept from the call
    // before would show: 1 + 2, then 1 + 10, then 10 * 1.
    f.slot[5].constant_text = "10";
    TAVOLAN_COMPARE_EXACT(fgen(f, 5, 1.0), 11.0);
    f.slot[5].kind = kScale;
    TAVOLAN_COMPARE_EXACT(fgen(f, 5, 1.0), 10.0);
}

void NestplotCoreTest::defaultModelIsOne_data() {
    QTest::addColumn<double>("x");
    // Infinity and NaN can't reach the result, because every pair of this model holds a constant
    // that drops x.
    for (double x : {0.0, 0.3, -7.25, 1e300, -1e300, kInf, kNaN})
        QTest::newRow(QByteArray::number(x).constData()) << x;
}

void NestplotCoreTest::defaultModelIsOne() {
    QFETCH(double, x);
    TAVOLAN_COMPARE_EXACT(gf(default_model(), x), 1.0);
}

void NestplotCoreTest::pairOrder() {
    // Slot 1 is the inner function, slot 2 the outer one: (3 + 1)^2 = 16.
    ComposedFunction f;
    f.slot[1] = {kAdd, "1"};
    f.slot[2] = {kPower, "2"};
    TAVOLAN_COMPARE_EXACT(func_gfgen(f, 1, 3.0), 16.0);
    // With the slots exchanged the square comes first: 3^2 + 1 = 10.
    std::swap(f.slot[1], f.slot[2]);
    TAVOLAN_COMPARE_EXACT(func_gfgen(f, 1, 3.0), 10.0);
}

void NestplotCoreTest::operators_data() {
    QTest::addColumn<QByteArrayList>("g");
    QTest::addColumn<int>("op1");
    QTest::addColumn<int>("op2");
    QTest::addColumn<int>("op4");
    QTest::addColumn<double>("y");
    auto row = [](const char* name, QByteArrayList g, int op1, int op2, int op4, double y) {
        QTest::newRow(name) << g << op1 << op2 << op4 << y;
    };
    row("default shape", {"1", "0", "0.5", "0.5"}, kPlus, kPlus, kOver, 1);
    // (3 - 1) / (0.5 + 0.5) = 2; with its operands exchanged, the minus would give -2.
    row("minus takes left first", {"3", "1", "0.5", "0.5"}, kMinus, kPlus, kOver, 2);
    row("over takes left first", {"6", "3", "0.5", "0.5"}, kOver, kPlus, kTimes, 2);
    row("times", {"3", "4", "2", "5"}, kTimes, kTimes, kMinus, 2);
    // The guard replaces the one quotient and not the whole result: 5 / 0 counts as 0, and 0 + (1
    // + 1) = 2.
    row("inner / by 0", {"5", "0", "1", "1"}, kOver, kPlus, kPlus, 2);
    row("inner / by -0", {"5", "-0", "1", "1"}, kOver, kPlus, kPlus, 2);
    row("inner / by text without number", {"5", "x", "1", "1"}, kOver, kPlus, kPlus, 2);
    row("second pair / by 0", {"1", "1", "4", "0"}, kPlus, kOver, kPlus, 2);
    row("outer / by 0", {"5", "1", "3", "-3"}, kPlus, kPlus, kOver, 0);
    // -0 * 0 is -0, so the guard of the outer division has to catch a computed negative zero too.
    row("outer / by -0", {"5", "1", "-0", "0"}, kPlus, kTimes, kOver, 0);
    row("0 / 0", {"0", "0", "0", "0"}, kOver, kOver, kOver, 0);
    // Only division by zero is replaced: this overflow, and the NaN in the next row, come through
    // as they are.
    row("overflowing sum", {"1e308", "1e308", "1", "0"}, kPlus, kPlus, kOver, kInf);
    row("infinity minus infinity", {"1e999", "1e999", "1", "0"}, kMinus, kPlus, kPlus, kNaN);
    // A half whose operator is unselected gives 0, not its left operand: 0 + (1 + 1) = 2.
    row("first operator unselected", {"5", "1", "1", "1"}, -1, kPlus, kPlus, 2);
    row("operator out of range", {"5", "1", "1", "1"}, kPlus, kOperatorCount, kPlus, 6);
    row("all operators unselected", {"5", "1", "1", "1"}, -1, -1, -1, 0);
}

void NestplotCoreTest::operators() {
    QFETCH(QByteArrayList, g);
    QFETCH(int, op1);
    QFETCH(int, op2);
    QFETCH(int, op4);
    QFETCH(double, y);
    const ComposedFunction f = constant_pairs(
        {g[0].constData(), g[1].constData(), g[2].constData(), g[3].constData()}, op1, op2, op4);
    // The pairs are constants, so the x given here doesn't matter.
    const double v = gf(f, 0.75);
    QVERIFY2(same(v, y), describe(v, y).constData());
}

void NestplotCoreTest::badConstantsNeverCrash() {
    // Every kind meets every hostile constant across an extreme range of x,
    // the kinds turning from one sample to the next as edits would.
    std::string binary;
    // All 256 byte values in order, a NUL first, so the text must be handled by its length.
    for (int c = 0; c < 256; ++c) binary += char(c);
    // Texts with a NUL inside are given an explicit length, as the constructor would otherwise
    // stop at it. Their literals are split because a digit right after \0 would join the octal
    // escape.
    const std::string texts[] = {
        std::string(10000, '9'),
        "0." + std::string(9998, '0') + "1",
        "-" + std::string(9999, '7'),
        "&H" + std::string(9998, 'F'),
        "1e999",
        "-1e999",
        "1e-999",
        std::string("1\0"
                    "5",
                    3),
        "\x01\x02\x1b[2J\x7f",
        "\xef\xbc\x91\xef\xbc\x92",  // full-width digits
        "\xd9\xa3",                  // an Arabic-Indic digit
        binary,
        "nan",
        "-0",
    };
    constexpr int kTexts = int(std::size(texts));
    ComposedFunction f;
    for (int k = 1; k <= 8; ++k) f.slot[size_t(k)].constant_text = texts[size_t(k % kTexts)];
    f.op1 = kOver;
    f.op2 = kMinus;
    f.op4 = kOver;

    EquationText eq;
    int finite = 0;
    for (int i = 0; i <= 10000; ++i) {
        for (int k = 1; k <= 8; ++k) {
            FunctionSlot& s = f.slot[size_t(k)];
            // Neighbouring slots are three kinds apart, and each slot moves on by one kind per
            // sample, so the combinations keep changing.
            s.kind = (i + 3 * k) % kFunctionKindCount;
            // Every 97 samples each slot takes the next text in the list, wrapping round at its
            // end.
            if (i % 97 == 0) s.constant_text = texts[size_t((i / 97 + k) % kTexts)];
        }
        // Every 13th sample is an infinity, negative for even i, and every 17th of the rest is
        // NaN. The others run from -5 to 5 times a power of ten between 1 and 1e300, chosen by i %
        // 7.
        const double x = i % 13 == 0   ? (i % 2 ? kInf : -kInf)
                         : i % 17 == 0 ? kNaN
                                       : (i - 5000) * 1e-3 * std::pow(10.0, i % 7 * 50);
        if (std::isfinite(gf(f, x))) ++finite;
        // One EquationText lives through the whole loop, so a rebuild starts from what the
        // previous model left behind.
        if (i % 97 == 0) eq.rebuild(f);
    }
    // Without this the loop would also pass if every result were NaN or infinite.
    QVERIFY(finite > 0);

    // Every constant shows whole, the long ones too.
    for (int k = 1; k <= 8; ++k) f.slot[size_t(k)] = {kAdd, texts[size_t(k - 1)]};
    const QString text = eq.rebuild(f);
    QVERIFY(text.contains(QString(10000, u'9')));
    // The closing bracket is part of the search, so a text cut short at its end would be noticed.
    QVERIFY(text.contains(QStringLiteral("+&H") + QString(9998, u'F') + u')'));
}

void NestplotCoreTest::samplingPass_data() {
    QTest::addColumn<int>("inner");
    QTest::addColumn<int>("outer");
    QTest::addColumn<QByteArray>("n");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("centre");
    QTest::addColumn<int>("count");
    // Curved functions, where a forward or central quotient differs from the
    // backward one in every sample, at a few zooms, centres and step counts.
    QTest::newRow("x^2, default view, 1000")
        << int(kIdentity) << int(kPower) << QByteArray("2") << 1.0 << 0.0 << 1000;
    // The view is [-8, 8] in steps of 0.16, coarse enough for the chord's slope to be far from the
    // tangent's.
    QTest::newRow("sin x, zoomed out, 100")
        << int(kIdentity) << int(kSin) << QByteArray("1") << 0.125 << 0.0 << 100;
    // The view is [-3, -2.5], so the left edge and the sum of the steps aren't centred on 0.
    QTest::newRow("e^x off centre, 10000")
        << int(kIdentity) << int(kNaturalExp) << QByteArray("1") << 4.0 << -2.75 << 10000;
    QTest::newRow("ln x across 0, 1000")
        << int(kIdentity) << int(kNaturalLog) << QByteArray("1") << 1.0 << 0.0 << 1000;
    // Functions without x, whose value the pass takes once: a finite one, an
    // infinite one (its slope NaN), and one whose outer slot drops its x.
    QTest::newRow("no x: 2^2") << int(kConstant) << int(kPower) << QByteArray("2") << 1.0 << 0.0 << 1000;
    // ln 2 / ln 1 is a division by 0 that gives infinity; the slope is then inf - inf, a NaN that
    // the comparison by bits has to accept.
    QTest::newRow("no x: log base 1 of 2")
        << int(kConstant) << int(kLog) << QByteArray("1") << 1.0 << 0.0 << 1000;
    QTest::newRow("no x: =n after sin x")
        << int(kSin) << int(kConstant) << QByteArray("-0") << 0.25 << 3.0 << 10000;
}

void NestplotCoreTest::samplingPass() {
    QFETCH(int, inner);
    QFETCH(int, outer);
    QFETCH(QByteArray, n);
    QFETCH(double, zoom);
    QFETCH(double, centre);
    QFETCH(int, count);
    // y = outer(inner x) + 0: pair 1 carries the function, the others give 0.
    ComposedFunction f = default_model();
    // The text "2" matters when the inner kind is the constant, as in 2^2 and the logarithm of 2;
    // "=x" and the sine ignore it.
    f.slot[1] = {inner, "2"};
    f.slot[2] = {outer, n.toStdString()};
    for (int k = 3; k <= 8; ++k) f.slot[size_t(k)] = {kConstant, "0"};
    f.op1 = kPlus, f.op2 = kPlus, f.op4 = kPlus;
    tavolan::Viewport v;
    v.zoom = zoom;
    v.centre_x = centre;
    auto s = std::make_unique<tavolan::SampleStore>();
    sample_function(*s, v, count, PassFunction(f));

    // The pass written out: x accumulated from the left edge, y as gf gives
    // it, and the chord from the previous sample as the slope.
    const auto bits = [](double d) { return std::bit_cast<std::uint64_t>(d); };
    QCOMPARE(s->sample_count, count);
    // The view is 2 / zoom wide and has count steps: 0.002 at zoom 1 with 1000 steps. The
    // expression must keep this form, as another order of operations could round to a different
    // last bit.
    const double dx = 1 / (zoom * count / 2);
    double x = centre - 1 / zoom;
    double y_before = gf(f, x);
    QCOMPARE(bits(s->sample_x[0]), bits(x));
    QCOMPARE(bits(s->sample_y[0]), bits(y_before));
    // There are count + 1 samples. Slopes are compared from sample 1 on, since the first sample
    // has none before it.
    for (int k = 1; k <= count; ++k) {
        // x must be summed step by step. The left edge plus k * dx rounds differently and would
        // fail the comparison by bits.
        x = x + dx;
        const double y = gf(f, x);
        const double dy = (y - y_before) / dx;
        if (bits(s->sample_x[size_t(k)]) != bits(x) || bits(s->sample_y[size_t(k)]) != bits(y) ||
            bits(s->sample_dy[size_t(k)]) != bits(dy))
            QFAIL(qPrintable(QStringLiteral("sample %1 at x = %2: y %3 against %4, dy %5 against %6")
                                 .arg(k)
                                 .arg(x, 0, 'g', 17)
                                 .arg(s->sample_y[size_t(k)], 0, 'g', 17)
                                 .arg(y, 0, 'g', 17)
                                 .arg(s->sample_dy[size_t(k)], 0, 'g', 17)
                                 .arg(dy, 0, 'g', 17)));
        // This must come after the slope is computed, or the difference would be 0 in every
        // sample.
        y_before = y;
    }
}

// ------------------------------------------------------------ equation text

void NestplotCoreTest::passFunctionIsGfBitForBit() {
    // A sampling pass reads each constant once; every value must still be
    // the one gf gives with its constants parsed at each evaluation, NaN and
    // the sign of 0 included, for every kind, operator and kind of text.
    const char* texts[] = {"0",   "1", "-1",    "0.5", "2",      "3",    "-2.5", "10",   " 2xyz",
                           "abc", "",  "1e999", "-0",  "1e-320", "&HFF", "7.",   "-1e5", "0.25"};
    // Signed zeros, the guarded values of tan and cotan, arguments where e^x overflows (710) or
    // underflows to 0 (-745.5), and the values that aren't finite.
    const double xs[] = {0.0,    -0.0,  1.0,    -1.0, 3.141592, 3.141592 / 2, 1e-300,
                         -1e300, 710.0, -745.5, kInf, -kInf,    kNaN};
    // The fixed seed repeats the same models from run to run with a given library, so the model
    // number in a failure message can be found again.
    std::mt19937 rng(7);
    // Both ranges start at -1, so slots without a kind and operators without a selection are drawn
    // as well.
    std::uniform_int_distribution<int> kind(-1, kFunctionKindCount - 1), op(-1, kOperatorCount - 1),
        text(0, int(std::size(texts)) - 1);
    std::uniform_real_distribution<double> wide(-50, 50);
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    for (int m = 0; m < 400; ++m) {
        ComposedFunction f = m == 0 ? default_model() : ComposedFunction{};
        if (m > 0) {
            // Values in braces are evaluated from left to right, so the kind is drawn before the
            // text; the order of draws decides which models come up.
            for (int k = 1; k <= 8; ++k) f.slot[size_t(k)] = {kind(rng), texts[text(rng)]};
            f.op1 = op(rng), f.op2 = op(rng), f.op4 = op(rng);
        }
        // Built after the last change to f, because its constants are read at this point and not
        // at each call.
        const PassFunction pass(f);
        for (int i = 0; i < 60; ++i) {
            // The 13 special values come first, then 47 random ones between -50 and 50.
            const double x = i < int(std::size(xs)) ? xs[i] : wide(rng);
            if (bits(pass(x)) != bits(gf(f, x)))
                QFAIL(qPrintable(QStringLiteral("model %1 at x = %2: %3")
                                     .arg(m)
                                     .arg(x, 0, 'g', 17)
                                     .arg(QString::fromLatin1(describe(pass(x), gf(f, x))))));
        }
    }
}

void NestplotCoreTest::defaultText() {
    EquationText eq;
    const QString text = eq.rebuild(default_model());
    // Pair 1 shows the constant as "(1)" with the brackets of "=x" around it. Pair 2 shows its
    // outer constant alone.
    QCOMPARE(text.toUtf8(), QByteArray("y=\r\n"
                                       "\r\n"
                                       "(((1))+(0))\r\n"
                                       "           /\r\n"
                                       "((0.5)+(0.5))"));
    // A second rebuild of the same model gives the same text.
    QCOMPARE(eq.rebuild(default_model()), text);
}

void NestplotCoreTest::pairTexts_data() {
    QTest::addColumn<int>("inner");
    QTest::addColumn<QByteArray>("inner_n");
    QTest::addColumn<int>("outer");
    QTest::addColumn<QByteArray>("outer_n");
    QTest::addColumn<QString>("text");
    auto row = [](const char* name, int inner, const char* in_n, int outer, const char* out_n,
                  const char* text) {
        QTest::newRow(name) << inner << QByteArray(in_n) << outer << QByteArray(out_n)
                            << QString::fromUtf8(text);
    };
    // The inner text, brackets included, takes the place of x in the outer one: "(x+1)" put into
    // "(x^2)".
    row("x+n in x^n", kAdd, "1", kPower, "2", "((x+1)^2)");
    row("e^x in sin", kNaturalExp, "", kSin, "", "sin((e^x))");
    // The bars show that the logarithm is taken of the absolute value.
    row("cos in log n", kCos, "", kLog, "10", "(log 10 |cos(x)|)");
    row("=x in |x|^n", kIdentity, "", kAbsPower, "0.5", "(|(x)|^(0.5))");
    row("constant in sin", kConstant, "3", kSin, "", "sin((3))");
    row("1/sin in constant", kCosec, "", kConstant, "5", "(5)");
    // An outer constant hides the inner function, as it does in the value.
    row("both constants: outer shows", kConstant, "7", kConstant, "0", "(0)");
    // A slot without a kind is left out of the text: inside it leaves a bare x, outside it leaves
    // the inner text unchanged. The value differs, as such a slot evaluates to 0.
    row("inner without kind", -1, "3", kSin, "", "sin(x)");
    row("outer without kind", kSubtract, "4", -1, "", "(x-4)");
    row("constant under outer without kind", kConstant, "3", -1, "", "(3)");
    row("neither has a kind", -1, "", -1, "", "x");
    row("kind out of range", kFunctionKindCount, "", kCos, "", "cos(x)");
    // Every kind once as the outer slot, around "(x)".
    row("outer =n", kIdentity, "", kConstant, "2a", "(2a)");
    row("outer =x", kIdentity, "", kIdentity, "2a", "((x))");
    row("outer x+n", kIdentity, "", kAdd, "2a", "((x)+2a)");
    row("outer x-n", kIdentity, "", kSubtract, "2a", "((x)-2a)");
    row("outer n*x", kIdentity, "", kScale, "2a", "(2a*(x))");
    row("outer x/n", kIdentity, "", kDivide, "2a", "((x)/2a)");
    row("outer x^n", kIdentity, "", kPower, "2a", "((x)^2a)");
    row("outer |x|^n", kIdentity, "", kAbsPower, "2a", "(|(x)|^(2a))");
    row("outer n^x", kIdentity, "", kExponential, "2a", "(2a^(x))");
    row("outer e^x", kIdentity, "", kNaturalExp, "2a", "(e^(x))");
    row("outer log n", kIdentity, "", kLog, "2a", "(log 2a |(x)|)");
    row("outer log e", kIdentity, "", kNaturalLog, "2a", "(log e |(x)|)");
    row("outer sin", kIdentity, "", kSin, "2a", "sin((x))");
    row("outer cos", kIdentity, "", kCos, "2a", "cos((x))");
    row("outer 1/sin", kIdentity, "", kCosec, "2a", "(1/sin((x)))");
    row("outer 1/cos", kIdentity, "", kSec, "2a", "(1/cos((x)))");
    row("outer tan", kIdentity, "", kTan, "2a", "tan((x))");
    row("outer cotan", kIdentity, "", kCotan, "2a", "cot((x))");
    row("outer sinh", kIdentity, "", kSinh, "2a", "sinh((x))");
    row("outer cosh", kIdentity, "", kCosh, "2a", "cosh((x))");
    row("outer tanh", kIdentity, "", kTanh, "2a", "tanh((x))");
    row("outer cotanh", kIdentity, "", kCotanh, "2a", "coth((x))");
}

void NestplotCoreTest::pairTexts() {
    QFETCH(int, inner);
    QFETCH(QByteArray, inner_n);
    QFETCH(int, outer);
    QFETCH(QByteArray, outer_n);
    QFETCH(QString, text);
    ComposedFunction f = default_model();
    f.slot[1] = {inner, inner_n.toStdString()};
    f.slot[2] = {outer, outer_n.toStdString()};
    EquationText eq;
    // Slots 3 and 4 and the plus stay those of the default model, which accounts for the fixed
    // ending.
    QCOMPARE(first_half(eq.rebuild(f)), QStringLiteral("(") + text + QStringLiteral("+(0))"));
}

void NestplotCoreTest::operatorWithoutSelectionKeepsItsText() {
    EquationText eq;
    ComposedFunction f = default_model();
    // Nothing has been selected on this EquationText yet, so the operators' places are empty,
    // while the indent of the middle line remains.
    f.op1 = f.op2 = f.op4 = -1;
    QCOMPARE(eq.rebuild(f).toUtf8(), QByteArray("y=\r\n\r\n(((1))(0))\r\n           \r\n((0.5)(0.5))"));

    f.op1 = kTimes;
    f.op2 = kMinus;
    f.op4 = kPlus;
    QCOMPARE(eq.rebuild(f).toUtf8(), QByteArray("y=\r\n\r\n(((1))*(0))\r\n           +\r\n((0.5)-(0.5))"));

    // -1 and 99 both count as no selection: the "*" and the "+" stay from the rebuild before,
    // while op2 changes to "/". The memory is in eq, so a new EquationText would leave them empty.
    // The value works otherwise: gf gives 0 for an unselected operator.
    f.op1 = -1;
    f.op2 = kOver;
    f.op4 = 99;
    f.slot[4] = {kIdentity, ""};
    QCOMPARE(eq.rebuild(f).toUtf8(), QByteArray("y=\r\n\r\n(((1))*((0)))\r\n           +\r\n((0.5)/(0.5))"));
}

void NestplotCoreTest::constantsShownAsTyped() {
    EquationText eq;
    ComposedFunction f = default_model();
    f.slot[1] = {kAdd, "2.50"};
    // The leading blank and the letters are shown too, though the value uses just the 2.
    f.slot[2] = {kScale, " 2xyz"};
    f.slot[3] = {kIdentity, ""};
    // The bytes are UTF-8 and must come out as two full-width digits, not as six characters.
    f.slot[4] = {kLog, "\xef\xbc\x91\xef\xbc\x90"};  // full-width "10"
    f.slot[5] = {kIdentity, ""};
    // The explicit length keeps the NUL and the 2 behind it; the split literal keeps \0 from
    // taking that 2 as an octal digit.
    f.slot[6] = {kDivide, std::string("1\0"
                                      "2",
                                      3)};
    const QString text = eq.rebuild(f);
    // The NUL is added as a QChar of its own, so the expected text has it in the middle and goes
    // on after it.
    QCOMPARE(text,
             QStringLiteral("y=\r\n\r\n(( 2xyz*(x+2.50))+(log １０ |(x)|))\r\n           /\r\n(((x)/1") +
                 QChar(0) + QStringLiteral("2)+(0.5))"));
}

// This main makes a QCoreApplication, so no display is needed. The .moc include has to follow the
// class, which is declared in this source and not in a header.
QTEST_GUILESS_MAIN(NestplotCoreTest)
#include "tst_nestplot_core.moc"
