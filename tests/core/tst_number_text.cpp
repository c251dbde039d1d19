// Number text: reading typed numbers, writing readouts and file values.
#include "tests/support/locale_guard.h"
#include "toolkit/core/number_text.h"

#include <QtTest>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

using namespace tavolan;

// Fixes how numbers are read from typed text and written back, down to the last bit where it
// matters. parse_number reads a whole text and NumberScanner the same grammar in pieces, so the
// scanner's results are compared with parse_number's. Most checks are tables run row by row. The
// scanner carries state from one feed to the next and needs a reset before it starts another
// number.
class NumberTextTest : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void parseOutOfRange();
    void parseHugeInputs();
    void parseLongDigitStrings_data();
    void parseLongDigitStrings();
    void scannerInPieces_data();
    void scannerInPieces();
    void scannerStopsAtEnd();
    void scannerGigabyteOfDigits();
    void format_data();
    void format();
    void formatSigned_data();
    void formatSigned();
    void roundHalfEven_data();
    void roundHalfEven();
    void readout4_data();
    void readout4();
    void germanLocaleChangesNothing();
    void formatReadsBack();
};

void NumberTextTest::parse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("integer") << "42" << 42.0;
    QTest::newRow("decimal") << "0.5" << 0.5;
    QTest::newRow("leading point") << ".25" << 0.25;
    QTest::newRow("negative") << "-1.5" << -1.5;
    QTest::newRow("plus sign") << "+7" << 7.0;
    QTest::newRow("exponent") << "1e3" << 1000.0;
    QTest::newRow("capital exponent") << "2.5E-2" << 0.025;
    QTest::newRow("exponent plus") << "1e+2" << 100.0;
    // An exponent mark with no digits after it, with or without a sign, is dropped, and the number
    // before it still counts.
    QTest::newRow("exponent without digits") << "3e" << 3.0;
    QTest::newRow("exponent sign only") << "3e-" << 3.0;
    // Blanks are skipped inside a number as well as before it, so these two digits join to 15, not
    // 1.
    QTest::newRow("blanks inside") << " 1 5" << 15.0;
    QTest::newRow("tabs and line feeds") << "\t-\n2 . 5" << -2.5;
    QTest::newRow("blank inside exponent") << "1 e 2" << 100.0;
    QTest::newRow("trailing letters") << "2abc" << 2.0;
    QTest::newRow("blank, 2, letters") << " 2xyz" << 2.0;
    QTest::newRow("second point ends") << "1.2.3" << 1.2;
    QTest::newRow("letters only") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("sign only") << "-" << 0.0;
    QTest::newRow("point only") << "." << 0.0;
    // The words that C's strtod accepts for infinity and NaN are ordinary letters here and read as
    // 0.
    QTest::newRow("inf") << "inf" << 0.0;
    QTest::newRow("nan") << "nan" << 0.0;
    QTest::newRow("infinity") << "Infinity" << 0.0;
    QTest::newRow("comma is no point") << "1,5" << 1.0;
    QTest::newRow("hex") << "&HFF" << 255.0;
    QTest::newRow("hex lower") << "&hff" << 255.0;
    QTest::newRow("hex colour") << "&H00FF8000" << double(0xFF8000);
    QTest::newRow("hex without digits") << "&H" << 0.0;
    QTest::newRow("hex then junk") << "&H1G" << 1.0;
    QTest::newRow("ampersand alone") << "&5" << 0.0;
    // Tab and line feed are skipped as blanks, but a carriage return ends the number before it has
    // begun.
    QTest::newRow("carriage return is no blank") << "\r5" << 0.0;
    QTest::newRow("full-width digits") << QStringLiteral("１２") << 0.0;
    // The length of 3 carries the NUL into the string, and the split literal keeps the 8 from
    // following the escape directly.
    QTest::newRow("NUL stops") << QString::fromLatin1(
                                      "7\0"
                                      "8",
                                      3)
                               << 7.0;
}

void NumberTextTest::parse() {
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(parse_number(text), value);
}

void NumberTextTest::parseOutOfRange() {
    const double inf = std::numeric_limits<double>::infinity();
    QCOMPARE(parse_number("1e999"), inf);
    QCOMPARE(parse_number("-1e999"), -inf);
    QCOMPARE(parse_number("1e-999"), 0.0);
    QCOMPARE(parse_number("-1e-999"), 0.0);
    // Neither part is out of range alone, but together they make 1e-326, below the smallest
    // double. The next line is the counterpart: 1000000e303 is 1e309, too large.
    QCOMPARE(parse_number("0.000001e-320"), 0.0);
    QCOMPARE(parse_number("1000000e303"), inf);
    // Zero digits stay zero whatever the exponent, so the exponent must not decide on infinity
    // before the digits are looked at.
    QCOMPARE(parse_number("0e999"), 0.0);
    // The exponent has more digits than a 64-bit integer can hold; it has to saturate and not wrap
    // round to a small or negative value.
    QCOMPARE(parse_number("1e99999999999999999999999"), inf);
    // The sign bit is tested because 0.0 == -0.0 is true and a comparison would not notice the
    // minus.
    QVERIFY(!std::signbit(parse_number("-0")));
}

void NumberTextTest::parseHugeInputs() {
    const std::string digits(10000, '9');
    QCOMPARE(parse_number(digits), std::numeric_limits<double>::infinity());
    QCOMPARE(parse_number("0." + std::string(10000, '0') + "1"), 0.0);
    QCOMPARE(parse_number(std::string(100000, ' ') + "3"), 3.0);
    const double hex = parse_number("&H" + std::string(10000, 'F'));
    // A loose bound that infinity passes too; the table of long digit strings has the exact hex
    // limits.
    QVERIFY(hex > 1e300);
}

// Far more digits than are kept: the dropped ones still count for the
// exponent and, when nonzero, for the rounding.
void NumberTextTest::parseLongDigitStrings_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("value");
    const QByteArray zeros(1000, '0');
    // The 1 stands in decimal place 1001, so e1001 brings it back to exactly 1. The zeros must
    // shift the exponent without using up the digits that are kept.
    QTest::newRow("leading zeros after the point") << "0." + zeros + "1e1001" << 1.0;
    QTest::newRow("leading zeros before the point") << zeros + zeros + "42" << 42.0;
    // The zeros after the 1 are too many to keep but still scale the number: 10^2000 * 10^-2000 =
    // 1.
    QTest::newRow("dropped integer digits") << "1" + zeros + zeros + "e-2000" << 1.0;
    QTest::newRow("dropped digits with a point") << "12" + zeros + "." + zeros + "e-1000" << 12.0;
    // 2^53 + 1 lies halfway between two doubles: a tie goes to the even one,
    // and a nonzero digit however far behind breaks the tie upwards.
    QTest::newRow("halfway, tie to even") << "9007199254740993" + zeros + "e-1000" << 9007199254740992.0;
    // The final 1 is worth only 1e-1001, yet it lifts the value above the halfway point, so the
    // result is ...994 and not ...992.
    QTest::newRow("halfway, dropped digit rounds up")
        << "9007199254740993" + zeros + "1e-1001" << 9007199254740994.0;
    QTest::newRow("halfway, dropped digit after the point")
        << "9007199254740993." + zeros + "1" << 9007199254740994.0;
    QTest::newRow("exponent with many digits") << "1e" + QByteArray(3000, '0') + "2" << 100.0;
    QTest::newRow("huge exponent") << "1e" + QByteArray(3000, '9') << std::numeric_limits<double>::infinity();
    // The expected value is +0 and the comparison is by bits, so a minus sign left on a zero would
    // fail.
    QTest::newRow("huge negative exponent") << "-" + zeros + "e-" + zeros + "9" << 0.0;
    QTest::newRow("long hex, leading zeros") << "&H" + zeros + "FF" << 255.0;
    // A 1 followed by 256 hex zeros is 16^256 = 2^1024, the first power of two beyond the range of
    // a double.
    QTest::newRow("hex beyond range")
        << "&H1" + QByteArray(256, '0') << std::numeric_limits<double>::infinity();
    // Thirteen F digits give 52 one bits and the 8 adds one more: 53 ones, a full mantissa, at the
    // head of 256 hex digits or 1024 bits.
    QTest::newRow("hex, the largest double")
        << "&H" + QByteArray(13, 'F') + "8" + QByteArray(242, '0') << std::numeric_limits<double>::max();
    // C adds a 54th one bit, exactly halfway between the largest double and 2^1024. The tie goes
    // to the even side, which is infinity.
    QTest::newRow("hex, halfway to beyond range")
        << "&H" + QByteArray(13, 'F') + "C" + QByteArray(242, '0') << std::numeric_limits<double>::infinity();
}

// Bit for bit: QCOMPARE on doubles would let the neighbours of a value pass.
void NumberTextTest::parseLongDigitStrings() {
    QFETCH(QByteArray, text);
    QFETCH(double, value);
    // The view gets its length explicitly, so the parser depends on the size and not on a closing
    // NUL.
    const double got = parse_number(std::string_view(text.constData(), size_t(text.size())));
    QCOMPARE(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(value));
}

// The scanner fed in pieces reads what parse_number reads from the whole
// text, bit for bit, wherever the text is cut.
void NumberTextTest::scannerInPieces_data() {
    QTest::addColumn<QByteArray>("text");
    for (const char* t : {"",      " ",    "42",   "-1.5",         "+.25",  " 1 5", "\t-\n2 . 5 e - 1 x",
                          "1e",    "1e+",  "1e-x", "3e7",          "0e999", "-0",   "0.000",
                          "1.2.3", "2abc", "&",    "& h f F 0g",   "&H",    "&5",   "-&H5",
                          "inf",   "\r5",  "1,5",  "00012.50e+02", "7e 1 2"}) {
        // The text doubles as the row's name, so control characters are spelled out to keep the
        // test log readable.
        const QByteArray tag = QByteArray(t).replace('\t', "\\t").replace('\n', "\\n").replace('\r', "\\r");
        QTest::newRow(tag.constData()) << QByteArray(t);
    }
    const QByteArray zeros(1000, '0');
    QTest::newRow("blanks before a value") << QByteArray(3000, ' ') + "-3.5";
    // The digits alone are about 7.78e899, far beyond a double, and only the exponent brings them
    // back to about 7.78e-6. No range decision may be made before the last piece has arrived.
    QTest::newRow("long digits, point, exponent") << "000" + QByteArray(900, '7') + "." + zeros + "3e-905";
    QTest::newRow("halfway with a dropped digit") << "9007199254740993" + zeros + "1e-1001";
    // 25 ends at decimal place 1002, so with exponent 1003 the value is 250, with blanks in each
    // part of the number.
    QTest::newRow("lead zeros after the point") << " 0 . " + zeros + "25 E 1 0 0 3";
    QTest::newRow("long exponent") << "5e-" + zeros + "1";
    QTest::newRow("long hex") << "&H" + zeros + QByteArray(300, 'a');
}

void NumberTextTest::scannerInPieces() {
    QFETCH(QByteArray, text);
    const std::string_view whole(text.constData(), size_t(text.size()));
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    const std::uint64_t want = bits(parse_number(whole));
    NumberScanner scanner;
    // The cuts run from 0 up to and including the full length, so an empty first piece and an
    // empty last piece are covered too.
    for (size_t cut = 0; cut <= whole.size(); ++cut) {
        scanner.reset();
        scanner.feed(whole.substr(0, cut));
        scanner.feed(whole.substr(cut));
        QVERIFY2(bits(scanner.value()) == want, qPrintable(QStringLiteral("cut at %1").arg(cut)));
    }
    scanner.reset();
    // Each view points at a loop variable that is gone after the step, so the scanner has to take
    // over the byte during the call.
    for (char c : whole) scanner.feed(std::string_view(&c, 1));
    QCOMPARE(bits(scanner.value()), want);
}

// feed() tells when the number has ended; what follows changes nothing.
void NumberTextTest::scannerStopsAtEnd() {
    NumberScanner scanner;
    QVERIFY(scanner.feed(" 1 2"));
    QVERIFY(scanner.feed(" e"));
    // The x ends the number in the middle of an exponent without digits, which is then dropped:
    // the value is 12. feed() answers true only while more text could still belong to the number.
    QVERIFY(!scanner.feed("+x"));
    QVERIFY(!scanner.feed("999"));
    QCOMPARE(scanner.value(), 12.0);
    scanner.reset();
    QVERIFY(!scanner.feed("&Hz"));
    QCOMPARE(scanner.value(), 0.0);
    // After the end has been reported, even a valid digit is ignored until the next reset.
    QVERIFY(!scanner.feed("5"));
    QCOMPARE(scanner.value(), 0.0);
}

// More digits than a line held in memory could have: a gigabyte of zeros after
// the point, and an exponent beyond 10^9 that brings the digits back.
void NumberTextTest::scannerGigabyteOfDigits() {
    const std::string zeros(size_t(1) << 20, '0');
    const long long count = 1100LL << 20;
    NumberScanner scanner;
    scanner.feed("0.");
    for (long long fed = 0; fed < count; fed += qsizetype(zeros.size())) scanner.feed(zeros);
    // The loop has fed 1100 * 2^20 = 1153433600 zeros, so the 2 stands one place further and an
    // exponent of count + 1 gives exactly 2.5. The count of skipped zeros therefore has to stay
    // exact beyond 10^9.
    scanner.feed("25e" + std::to_string(count + 1));
    QCOMPARE(std::bit_cast<std::uint64_t>(scanner.value()), std::bit_cast<std::uint64_t>(2.5));
}

void NumberTextTest::format_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("half") << 0.5 << "0.5";
    QTest::newRow("thousand") << 1000.0 << "1000";
    QTest::newRow("negative") << -3.0 << "-3";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    // The sum is really 0.30000000000000004; fifteen significant digits round the excess away and
    // trailing zeros are dropped.
    QTest::newRow("fifteen digits") << 0.1 + 0.2 << "0.3";
    QTest::newRow("third") << 1.0 / 3 << "0.333333333333333";
    QTest::newRow("exponent 14 plain") << 123456789012345.0 << "123456789012345";
    // Plain notation holds for decimal exponents from -4 to 14. Outside that range the form
    // changes to E with a sign and at least two exponent digits.
    QTest::newRow("exponent 15") << 1.5e15 << "1.5E+15";
    QTest::newRow("exponent -4 plain") << 0.0001 << "0.0001";
    QTest::newRow("exponent -5") << 0.00001 << "1E-05";
    QTest::newRow("white") << 16777215.0 << "16777215";
    QTest::newRow("font size") << 21.75 << "21.75";
    QTest::newRow("big") << 1e300 << "1E+300";
    QTest::newRow("nan") << std::nan("") << "NaN";
    QTest::newRow("inf") << std::numeric_limits<double>::infinity() << "Infinity";
}

void NumberTextTest::format() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(format_qnumber(value), text);
}

void NumberTextTest::formatSigned_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // A number without a minus gets a blank in the sign's place. Negative zero counts as zero, so
    // it gets the blank as well.
    QTest::newRow("3") << 3.0 << " 3";
    QTest::newRow("-1.5") << -1.5 << "-1.5";
    QTest::newRow("0") << 0.0 << " 0";
    QTest::newRow("-0") << -0.0 << " 0";
}

void NumberTextTest::formatSigned() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(format_signed_qnumber(value), text);
}

void NumberTextTest::roundHalfEven_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("rounded");
    // Exact halves go to the even neighbour: 2.5 to 2 but 3.5 to 4. Values off the half, such as
    // 8.6, go to the nearest integer.
    QTest::newRow("2.5") << 2.5 << 2.0;
    QTest::newRow("3.5") << 3.5 << 4.0;
    QTest::newRow("-2.5") << -2.5 << -2.0;
    QTest::newRow("-0.5") << -0.5 << 0.0;
    QTest::newRow("0.4") << 0.4 << 0.0;
    QTest::newRow("8.5") << 8.5 << 8.0;
    QTest::newRow("48.5") << 48.5 << 48.0;
    QTest::newRow("8.6") << 8.6 << 9.0;
    QTest::newRow("-1.6") << -1.6 << -2.0;
}

void NumberTextTest::roundHalfEven() {
    QFETCH(double, value);
    QFETCH(double, rounded);
    QCOMPARE(round_half_even(value), rounded);
}

void NumberTextTest::readout4_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("1/32") << 0.03125 << "0.0313";
    // Halves go upwards, not away from zero: 312.5 ten-thousandths become 313, but -312.5 become
    // -312. The two signs therefore differ in the last digit.
    QTest::newRow("-1/32") << -0.03125 << "-0.0312";
    // 0.0009765625 rounds to 0.0010, and the trailing zero is dropped.
    QTest::newRow("1/1024") << 1.0 / 1024 << "0.001";
    QTest::newRow("1/256") << 1.0 / 256 << "0.0039";
    QTest::newRow("0.5") << 0.5 << "0.5";
    QTest::newRow("1024") << 1024.0 << "1024";
}

void NumberTextTest::readout4() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(format_readout4(value), text);
}

void NumberTextTest::germanLocaleChangesNothing() {
    // The guard must be a named variable: a temporary would be destroyed at the end of this line,
    // before the comparisons run.
    const testing::LocaleGuard german{"de_DE.UTF-8", "de_DE"};
    // Without the locale installed the C library's numeric text cannot change
    // either; the comparison below still holds.
    QCOMPARE(parse_number("1.5"), 1.5);
    // A German locale uses the comma as decimal point, so a parser built on the C library's locale
    // would read 1.5 here.
    QCOMPARE(parse_number("1,5"), 1.0);
    QCOMPARE(format_qnumber(21.75), QStringLiteral("21.75"));
    QCOMPARE(format_signed_qnumber(-1.5), QStringLiteral("-1.5"));
    QCOMPARE(format_qnumber(1.5e15), QStringLiteral("1.5E+15"));
}

void NumberTextTest::formatReadsBack() {
    // Every text that format_number writes reads back to the same value to 15
    // significant digits.
    const double values[] = {0.1, -2.5e-7, 123456.789, 9.99999999999999e14, 1e-300, 6.02214076e23, -0.0001};
    for (double v : values) {
        const double back = parse_number(format_number(v));
        // Fifteen digits leave a relative error of at most 5e-15, which the limit of 1e-14 covers
        // with room for the rounding when reading back.
        QVERIFY2(std::abs(back - v) <= std::abs(v) * 1e-14, format_number(v).c_str());
    }
}

QTEST_GUILESS_MAIN(NumberTextTest)
#include "tst_number_text.moc"
