// The pure parts of the graph view's tools: the picture's proposed file
// name, the wheel's notches and the rescale's unrounded rectangles.
#include "graph/core/notch_counter.h"
#include "graph/core/picture_name.h"
#include "graph/core/scaled_rect.h"

#include <QtTest>

#include <limits>

using namespace tavolan;

// Plain values go into three helpers, and what comes back is compared exactly, with no window
// involved. The two name tests are table-driven: a method ending in _data fills the columns, and
// its namesake fetches them by the same strings, so a column renamed in one must be renamed in the
// other. The notch and rectangle tests are sequences on a single object, where an expected value
// depends on the calls before it.
class GraphToolsTest : public QObject {
    Q_OBJECT
private slots:
    void pictureFileName_data();
    void pictureFileName();
    void proposedName_data();
    void proposedName();
    void notchesAddUp();
    void scaledRectRounding();
};

void GraphToolsTest::pictureFileName_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("name");
    QTest::newRow("start-up formula") << " y   = 1(x^ 3)+ 0"
                                      << "y=1(x^3)+0.png";
    QTest::newRow("decimals, negatives") << "y = 2(x^ 5)+-1.5(x^ 2)+-7(x^ 0)"
                                         << "y=2(x^5)+-1.5(x^2)+-7(x^0).png";
    QTest::newRow("exponent form") << "y = 1E-05(x^ 1)"
                                   << "y=1E-05(x^1).png";
    // Each separator or wildcard becomes one underscore, while the space is dropped.
    QTest::newRow("separators") << "dy/dx= 3\\4:5*6?"
                                << "dy_dx=3_4_5_6_.png";
    // The leading dots go, the slash turns into an underscore, and the dash behind it may then
    // stay.
    QTest::newRow("no hidden file, no option") << "../-x"
                                               << "_-x.png";
    QTest::newRow("leading dot and dash") << ".-.1"
                                          << "1.png";
    QTest::newRow("only symbols") << "(+)"
                                  << "fallback.png";
    QTest::newRow("empty") << ""
                           << "fallback.png";
    QTest::newRow("Japanese") << "関数"
                              << "fallback.png";
    // The literal is split because b is a hex digit and would be read as part of \x7f.
    QTest::newRow("control bytes") << QString::fromLatin1(
                                          "a\x01\x7f"
                                          "b")
                                   << "a__b.png";
    // The limit of 120 characters is for the stem; the extension comes on top, 124 in all.
    QTest::newRow("long") << QString(500, QLatin1Char('x')) << QString(120, QLatin1Char('x')) + ".png";
}

void GraphToolsTest::pictureFileName() {
    QFETCH(QString, formula);
    QFETCH(QString, name);
    QCOMPARE(picture_file_name(formula, QStringLiteral("fallback.png")), name);
}

// The fallback unless the name follows a plotted formula; without a
// fallback, the program's name.
void GraphToolsTest::proposedName_data() {
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<bool>("afterFormula");
    QTest::addColumn<bool>("hasPlot");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("name");
    // The formula wins over a given fallback when both flags are true.
    QTest::newRow("after the formula") << "q.png" << true << true << "p"
                                       << "y=x.png";
    QTest::newRow("nothing plotted") << "q.png" << true << false << "p"
                                     << "q.png";
    QTest::newRow("fixed name") << "q.png" << false << true << "p"
                                << "q.png";
    QTest::newRow("program's name") << "" << false << true << "p"
                                    << "p.png";
    QTest::newRow("no name at all") << "" << true << false << ""
                                    << "graph.png";
}

void GraphToolsTest::proposedName() {
    QFETCH(QString, fallback);
    QFETCH(bool, afterFormula);
    QFETCH(bool, hasPlot);
    QFETCH(QString, program);
    QFETCH(QString, name);
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    QCOMPARE((PictureName{fallback, afterFormula}.proposed(QStringLiteral("y = x"), hasPlot, program)), name);
}

void GraphToolsTest::notchesAddUp() {
    NotchCounter counter;
    QCOMPARE(counter.add(40), 0);
    QCOMPARE(counter.add(40), 0);
    QCOMPARE(counter.add(50), 1);   // 130: one notch, 10 kept
    QCOMPARE(counter.add(-60), 0);  // a turn starts afresh
    QCOMPARE(counter.add(-60), -1);
    // The notch before used up exactly 120, so 600 gives 600 / 120 = 5.
    QCOMPARE(counter.add(600), 5);
    counter.add(100);
    counter.reset();
    QCOMPARE(counter.add(20), 0);  // nothing kept from before the reset
    // Deltas at the ends of the int range, on top of what is kept.
    constexpr int most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
    counter.reset();
    QCOMPARE(counter.add(99), 0);
    QCOMPARE(counter.add(most), int((most + 99LL) / 120));
    // The first large delta leaves (2147483647 + 99) % 120 = 106, which the second one starts
    // from. The LL suffixes keep the expected values themselves from overflowing.
    QCOMPARE(counter.add(most), int((most + (most + 99LL) % 120) / 120));
    counter.reset();
    QCOMPARE(counter.add(-119), 0);
    // Division truncates toward zero: -2147483767 / 120 gives -17895698.
    QCOMPARE(counter.add(least), int((least - 119LL) / 120));
}

void GraphToolsTest::scaledRectRounding() {
    ScaledRect r{416, 224, 57, 33};
    r.scale(0.1, 0.1);
    // 41.6, 22.4, 5.7 and 3.3 round to the nearest pixel.
    QCOMPARE(r.to_pixels(), QRect(42, 22, 6, 3));
    r.scale(0.001, 0.001);
    QCOMPARE(r.to_pixels().size(), QSize(1, 1));  // never zero
    r.scale(1000, 1000);
    r.scale(10, 10);
    // The four factors multiply to 1. Had the 1 x 1 size been stored, it would now be 10000 wide.
    QCOMPARE(r.to_pixels(), QRect(416, 224, 57, 33));  // kept unrounded, so it comes back exactly
}

QTEST_GUILESS_MAIN(GraphToolsTest)
#include "tst_graph_tools.moc"
