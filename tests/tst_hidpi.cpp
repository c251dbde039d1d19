// The drawing on a screen of twice the pixel density: the programs keep their
// 400 x 400 pixel model, and what the screen shows is that drawing with every
// pixel a sharp 2 x 2 block.
#include "quintplot/quintplot_app.h"

#include <QApplication>
#include <QtTest>

#include <memory>

using namespace tavolan;

class HiDpiTest : public QObject {
    Q_OBJECT
private slots:
    void dotsStaySharp();
};

void HiDpiTest::dotsStaySharp() {
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
    auto app = std::make_unique<quint::QuintplotApp>();
    app->set_end_action([] {});
    quint::Form1& form = app->start();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    Surface* s = form.graph->Picture1;
    QCOMPARE(s->scale_width(), 400);  // the pixel model does not change
    s->set_back_colour(0);
    s->circle(100.5f, 100.5f, 0x0000FF);
    const QImage shown = s->grab().toImage();
    QCOMPARE(shown.size(), QSize(800, 800));
    // The ring around logical pixel (100, 100) covers device pixels 198..203,
    // its centre block 200..201 stays black, and every pixel is one of the two
    // colours: no blend at the edges.
    for (int y = 194; y < 208; ++y)
        for (int x = 194; x < 208; ++x) {
            const QRgb p = shown.pixel(x, y) & 0xFFFFFF;
            const bool in_ring = x >= 198 && x <= 203 && y >= 198 && y <= 203 &&
                                 !(x >= 200 && x <= 201 && y >= 200 && y <= 201);
            QCOMPARE(p, in_ring ? 0xFF0000u : 0u);
        }
}

int main(int argc, char** argv) {
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    HiDpiTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hidpi.moc"
