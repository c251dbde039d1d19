// The powers of the sampling passes against the library's pow, bit for bit:
// the plot pass tells 0 from -0 and every value from its neighbours.
#include "graph/core/power.h"
#include "tests/support/test_support.h"

#include <QtTest>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

using namespace tavolan;
using tavolan::testing::same_bits;

namespace {

// The library's pow, called through a pointer the compiler cannot see
// through: with a visible constant exponent it folds pow(x, 2.0) into x * x.
double (*volatile const library)(double, double) = [](double x, double p) { return std::pow(x, p); };

#if defined(__SANITIZE_ADDRESS__)
constexpr int kRandomPerPower = 100000;  // the sanitizer's build runs far slower
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kRandomPerPower = 100000;
#else
constexpr int kRandomPerPower = 1000000;
#endif
#else
constexpr int kRandomPerPower = 1000000;
#endif

// The smallest odd whole number whose p-th power has 54 bits: that power
// lies exactly halfway between two doubles.
double halfway_base(int p) {
    for (std::uint64_t m = std::uint64_t(std::ldexp(1.0, 53 / p)) | 1;; m += 2) {
        std::uint64_t q = 1;
        for (int i = 0; i < p; ++i) q *= m;
        if (q >> 53 == 1) return double(m);
    }
}

}  // namespace

class PowerTest : public QObject {
    Q_OBJECT
private slots:
    void boundaries_data();
    void boundaries();
    void randomInputs_data();
    void randomInputs();
};

void PowerTest::boundaries_data() {
    QTest::addColumn<double>("x");
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double tiny = std::numeric_limits<double>::denorm_min();
    const double least = std::numeric_limits<double>::min();
    const double most = std::numeric_limits<double>::max();
    const double cases[] = {0.0,
                            -0.0,
                            1.0,
                            -1.0,
                            0.5,
                            -0.125,
                            std::ldexp(1.0, 200),  // powers of two
                            std::ldexp(1.0, -300),
                            std::nextafter(std::sqrt(2.0), 0.0),  // squares just below a power of two
                            std::sqrt(2.0),
                            std::nextafter(1.0, 0.0),
                            std::nextafter(1.0, 2.0),
                            tiny,  // subnormal inputs and results
                            -tiny,
                            least,
                            1e-160,
                            -3e-80,
                            1e-62,
                            std::ldexp(1.0, -192),  // the fast range's lower end
                            std::ldexp(1.3, -240),
                            1e60,  // and the upper one, up to overflow
                            -1.3e61,
                            1e77,
                            1e103,
                            1e155,
                            std::sqrt(most),
                            most,
                            inf,
                            -inf,
                            nan,
                            -nan};
    for (const double x : cases) QTest::newRow(qPrintable(QString::number(x, 'g', 17))) << x;
    // Exact halfway powers, also scaled by powers of two and negative.
    for (int p = 2; p <= 5; ++p) {
        const double m = halfway_base(p);
        for (const double x : {m, -m, std::ldexp(m, -40), std::ldexp(-m, 37), std::nextafter(m, 0.0)})
            QTest::newRow(qPrintable(QStringLiteral("halfway %1 of %2").arg(p).arg(x, 0, 'g', 17))) << x;
    }
}

void PowerTest::boundaries() {
    QFETCH(double, x);
    // The shortcuts' exponents, and two that go to pow.
    for (const double p : {2.0, 3.0, 4.0, 5.0, 0.5, 2.5, -2.0})
        QVERIFY2(same_bits(pow_bits(x, p), library(x, p)), qPrintable(QStringLiteral("x^%1: %2 for %3")
                                                                          .arg(p)
                                                                          .arg(pow_bits(x, p), 0, 'g', 17)
                                                                          .arg(library(x, p), 0, 'g', 17)));
}

void PowerTest::randomInputs_data() {
    QTest::addColumn<double>("p");
    QTest::addColumn<bool>("wide");  // magnitudes 1e-30 to 1e30, else [-1, 1]
    for (const double p : {2.0, 3.0, 4.0, 5.0, 0.5}) {
        QTest::newRow(qPrintable(QStringLiteral("x^%1 wide").arg(p))) << p << true;
        QTest::newRow(qPrintable(QStringLiteral("x^%1 in [-1, 1]").arg(p))) << p << false;
    }
}

void PowerTest::randomInputs() {
    QFETCH(double, p);
    QFETCH(bool, wide);
    std::mt19937_64 rng(20270104u + unsigned(p * 4) + wide);
    std::uniform_real_distribution<double> exponent(-30, 30), unit(-1, 1);
    std::bernoulli_distribution negative(0.5);
    for (int i = 0; i < kRandomPerPower; ++i) {
        const double x = wide ? (negative(rng) ? -1 : 1) * std::pow(10.0, exponent(rng)) : unit(rng);
        // Square roots of the magnitudes (of a negative number pow gives NaN).
        const double base = p == 0.5 && i % 8 ? std::fabs(x) : x;
        const double fast = pow_bits(base, p), slow = library(base, p);
        if (!same_bits(fast, slow))
            QFAIL(qPrintable(QStringLiteral("%1^%2: %3 for %4")
                                 .arg(base, 0, 'g', 17)
                                 .arg(p)
                                 .arg(fast, 0, 'g', 17)
                                 .arg(slow, 0, 'g', 17)));
    }
}

QTEST_GUILESS_MAIN(PowerTest)
#include "tst_power.moc"
