// The one walk of a line's pixels, which the surface and the SVG share: for
// every slope it runs from end to end, one pixel per step of the longer
// axis, and each pixel is the line's own rounded to the nearest, a half
// rounded towards the far end.

#include "toolkit/core/pixel_line.h"

#include <QTest>

#include <cstdlib>
#include <vector>

using namespace tavolan;

class PixelLineTest : public QObject {
    Q_OBJECT
private slots:
    void everySlopeLightsTheNearestPixels_data();
    void everySlopeLightsTheNearestPixels();
    void walkStopsAtItsBound();
};

void PixelLineTest::everySlopeLightsTheNearestPixels_data() {
    QTest::addColumn<int>("ax");
    QTest::addColumn<int>("ay");
    QTest::newRow("from the origin") << 0 << 0;
    QTest::newRow("from a negative pixel") << -7 << 3;
}

void PixelLineTest::everySlopeLightsTheNearestPixels() {
    QFETCH(int, ax);
    QFETCH(int, ay);
    for (int dx = -9; dx <= 9; ++dx)
        for (int dy = -9; dy <= 9; ++dy) {
            std::vector<std::pair<int, int>> lit;
            walk_pixel_line(ax, ay, ax + dx, ay + dy, [&](int x, int y) { lit.emplace_back(x, y); });
            const int major = std::max(std::abs(dx), std::abs(dy));
            QCOMPARE(int(lit.size()), major + 1);
            for (int i = 0; i <= major; ++i) {
                // The i-th pixel along the longer axis; along the other, the
                // offset i * minor / major rounded, a half away from the start.
                const auto along = [&](int d) {
                    if (major == 0) return 0;
                    const int num = 2 * i * std::abs(d) + major, den = 2 * major;
                    return (d < 0 ? -1 : 1) * (num / den);
                };
                const std::pair<int, int> want{ax + along(dx), ay + along(dy)};
                QVERIFY2(lit[size_t(i)] == want,
                         qPrintable(
                             QStringLiteral("line to (%1, %2), pixel %3").arg(ax + dx).arg(ay + dy).arg(i)));
            }
        }
}

void PixelLineTest::walkStopsAtItsBound() {
    int count = 0;
    walk_pixel_line(
        0, 0, 1000000, 3, [&](int, int) { ++count; }, 1 << 16);
    QCOMPARE(count, 1 << 16);
}

QTEST_GUILESS_MAIN(PixelLineTest)
#include "tst_pixel_line.moc"
