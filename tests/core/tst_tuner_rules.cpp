// The colour tuner's rules without its dialog: the typed colour text, the
// typed font size and the arrow keys' steps on the bars.
#include "tuner/core/tuner_rules.h"

#include <QtTest>

using namespace tavolan;

// Feeds literal inputs to free functions and compares whole results, so no window or shared state
// is involved. Qt Test calls a slot whose name ends in _data first, then runs the slot of the same
// name once for each row it added. The two meet only through the column names: QFETCH looks a
// column up by its name and type, so both must change together. barsColourText has no table and
// runs once.
class TunerRulesTest : public QObject {
    Q_OBJECT
private slots:
    void typedColour_data();
    void typedColour();
    void barsColourText();
    void typedFontSize_data();
    void typedFontSize();
    void keyStep_data();
    void keyStep();
};

// refused: -1. Colours compared as integers, never fuzzily.
void TunerRulesTest::typedColour_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("colour");
    QTest::newRow("white") << "FFFFFF"
                           << "FFFFFF" << qint64(0xFFFFFF);
    QTest::newRow("lowest taken") << "010000"
                                  << "010000" << qint64(0x010000);
    QTest::newRow("blue 00 refused") << "0000FF"
                                     << "0000FF" << qint64(-1);
    // 0x00FFFF is 0x010000 - 1, so this row and "lowest taken" pin the limit from both sides.
    QTest::newRow("just below lowest") << "00FFFF"
                                       << "00FFFF" << qint64(-1);
    QTest::newRow("lower case") << "01ab0c"
                                << "01ab0c" << qint64(0x01AB0C);
    // The blanks don't count as digits, yet they stay in the text: only the value is read without
    // them.
    QTest::newRow("blanks passed over") << " 01 00 00"
                                        << " 01 00 00" << qint64(0x010000);
    QTest::newRow("empty becomes white") << ""
                                         << "FFFFFF" << qint64(0xFFFFFF);
    // Zero is replaced by white, while 0000FF, also below the limit, is refused with its text left
    // alone.
    QTest::newRow("zeros become white") << "000000"
                                        << "FFFFFF" << qint64(0xFFFFFF);
    QTest::newRow("no digits become white") << "zz"
                                            << "FFFFFF" << qint64(0xFFFFFF);
    QTest::newRow("seven digits refused") << "1000000"
                                          << "1000000" << qint64(-1);
    // Forty F digits are 160 bits, so a reader that let its integer wrap could end on an
    // acceptable colour.
    QTest::newRow("beyond any integer refused") << QString(40, 'F') << QString(40, 'F') << qint64(-1);
}

void TunerRulesTest::typedColour() {
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(qint64, colour);
    const TypedColour got = check_colour_text(typed);
    QCOMPARE(got.text, text);
    QCOMPARE(got.colour ? qint64(*got.colour) : qint64(-1), colour);
}

// The bars write their text, which then shows its colour: held to a byte each
// way, high digit first, blue first.
void TunerRulesTest::barsColourText() {
    QCOMPARE(bars_colour_text(1, 0, 255), QStringLiteral("0100FF"));
    QCOMPARE(bars_colour_text(171, 10, 16), QStringLiteral("AB0A10"));
    // Held, not wrapped: 300 gives FF, where its low byte alone would give 2C, and -5 gives 00.
    QCOMPARE(bars_colour_text(300, -5, 16), QStringLiteral("FF0010"));
    QCOMPARE(qint64(colour_of_text(QStringLiteral("0100FF"))), qint64(0x0100FF));
    QCOMPARE(qint64(colour_of_text(QStringLiteral("0000FF"))),
             qint64(0x0000FF));  // shown, though not taken typed
    // One past 0xFFFFFF shows as white here, though the typed check refuses the same text.
    QCOMPARE(qint64(colour_of_text(QStringLiteral("1000000"))), qint64(0xFFFFFF));
}

// replacement: the box's new text, empty when it stays.
void TunerRulesTest::typedFontSize_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<bool>("refused");
    QTest::newRow("in range") << "24"
                              << "" << false;
    QTest::newRow("smallest") << "9"
                              << "" << false;
    QTest::newRow("largest") << "48"
                             << "" << false;
    // Rounding comes before the range check: 8.6 becomes 9 and passes, while 8.5 goes to the even
    // 8 and falls below the minimum.
    QTest::newRow("8.6 rounds to 9") << "8.6"
                                     << "" << false;
    QTest::newRow("48.5 rounds to even 48") << "48.5"
                                            << "" << false;
    QTest::newRow("8.5 rounds to even 8") << "8.5"
                                          << "9" << true;
    // Too large a size also falls back to 9, the smallest, not to the nearer 48.
    QTest::newRow("above") << "49"
                           << "9" << true;
    QTest::newRow("below") << "8"
                           << "9" << true;
    QTest::newRow("negative") << "-3"
                              << "9" << true;
    QTest::newRow("infinite") << "1e999"
                              << "9" << true;
    QTest::newRow("empty") << ""
                           << "12" << false;
    QTest::newRow("no number") << "abc"
                               << "12" << false;
    // A size that rounds to zero is handled like text without a number: 12 is put in and nothing
    // is refused, unlike -3.
    QTest::newRow("rounds to 0") << "0.4"
                                 << "12" << false;
    QTest::newRow("rounds to -0") << "-0.5"
                                  << "12" << false;
}

void TunerRulesTest::typedFontSize() {
    QFETCH(QString, typed);
    QFETCH(QString, replacement);
    QFETCH(bool, refused);
    const TypedFontSize got = check_font_size_text(typed);
    // QCOMPARE takes a null and an empty QString as equal, so only this line tells "leave the box
    // alone" from "empty the box".
    QCOMPARE(got.replacement.isNull(), replacement.isEmpty());
    QCOMPARE(got.replacement, replacement.isEmpty() ? QString() : replacement);
    QCOMPARE(got.refused, refused);
}

// expected: -1 when the key moves nothing.
void TunerRulesTest::keyStep_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("expected");
    QTest::newRow("font right") << 24 << 9 << 48 << kFontKeyStep << 26;
    QTest::newRow("font left rounds up") << 24 << 9 << 48 << -kFontKeyStep << 22;
    QTest::newRow("font left near the bottom") << 12 << 9 << 48 << -kFontKeyStep << 10;
    // Here the range check comes before rounding, the reverse of typed sizes: 46 + 2.4 = 48.4 is
    // over 48 and is dropped. Likewise 11 - 2.4 = 8.6 is under 9, although it would round to 9.
    QTest::newRow("font beyond the top, though 48.4 rounds to 48") << 46 << 9 << 48 << kFontKeyStep << -1;
    QTest::newRow("font below the bottom") << 11 << 9 << 48 << -kFontKeyStep << -1;
    QTest::newRow("onto the top") << 46 << 9 << 48 << 2.0 << 48;
    // The step is too small to survive rounding, so 100 comes back as a result, which differs from
    // no result. At either end the unrounded sum leaves the range, giving -1.
    QTest::newRow("colour right stays") << 100 << 1 << 255 << kColourKeyStep << 100;
    QTest::newRow("colour left stays") << 100 << 1 << 255 << -kColourKeyStep << 100;
    QTest::newRow("colour below blue's 1") << 1 << 1 << 255 << -kColourKeyStep << -1;
    QTest::newRow("colour above 255") << 255 << 1 << 255 << kColourKeyStep << -1;
    // 2.5 goes to 2 and 3.5 to 4; rounding halves upwards would give 3 in the first row.
    QTest::newRow("half to even down") << 2 << 0 << 10 << 0.5 << 2;
    QTest::newRow("half to even up") << 3 << 0 << 10 << 0.5 << 4;
}

void TunerRulesTest::keyStep() {
    QFETCH(int, value);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(double, step);
    QFETCH(int, expected);
    // -1 can stand for no value because no row has a minimum below 0.
    QCOMPARE(key_step_value(value, minimum, maximum, step).value_or(-1), expected);
}

QTEST_GUILESS_MAIN(TunerRulesTest)
#include "tst_tuner_rules.moc"
