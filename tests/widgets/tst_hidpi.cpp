// The drawing on screens of 1, 1.25, 1.5 and 2 device pixels per pixel. The
// programs keep their 400 x 400 pixel model; the picture is drawn at the
// screen's own resolution: at 1 exactly as always, above it the same picture
// finer, with dots that are circles of r times their radius and lines of
// round(r) device pixels. Each scale runs in a child process of its own under
// QT_SCALE_FACTOR, as a user's desktop sets it.
#include "graph/widgets/graph_overlay.h"
#include "graph/widgets/graph_view.h"
#include "nestplot/windows/nestplot_app.h"
#include "quintplot/windows/quintplot_app.h"
#include "tests/support/program_fixture.h"
#include "toolkit/widgets/surface.h"

#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>
#include <vector>

using namespace tavolan;

namespace {

// Below about 0.21 a dot's ring of r passes between the device pixels'
// centres: such a dot is the device pixel that holds its centre.
const QStringList kScales = {QStringLiteral("0.1"),  QStringLiteral("0.2"), QStringLiteral("0.207"),
                             QStringLiteral("0.25"), QStringLiteral("0.5"), QStringLiteral("1"),
                             QStringLiteral("1.25"), QStringLiteral("1.5"), QStringLiteral("2"),
                             QStringLiteral("3")};
// The pictures of the child: both programs after Go at start-up, and nestplot
// with its dots joined.
const QStringList kPictures = {QStringLiteral("quintplot"), QStringLiteral("nestplot"),
                               QStringLiteral("nestplot-joined")};

template <class App>
QImage default_picture(bool join, qreal fixed_ratio = 0) {
    App app;
    app.set_end_action([] {});
    app.set_warning_sink([](const QString&) {});
    auto& form = app.start();
    if (fixed_ratio > 0) form.graph->Picture1->set_fixed_pixel_ratio(fixed_ratio);
    if constexpr (std::is_same_v<App, nest::NestplotApp>) form.linechk->setChecked(join);
    QTest::mouseClick(form.go_btn, Qt::LeftButton);
    return form.graph->Picture1->image().copy();
}

// The child: the pictures at the screen's ratio, saved into the directory.
int draw_pictures(const QString& dir) {
    const QImage pictures[] = {default_picture<quint::QuintplotApp>(false),
                               default_picture<nest::NestplotApp>(false),
                               default_picture<nest::NestplotApp>(true)};
    for (int i = 0; i < 3; ++i) {
        QImage image = pictures[i];
        // The screen's ratio, not the application's (never below 1), as a
        // widget has it: in 65536ths.
        const qreal screen = QGuiApplication::primaryScreen()->devicePixelRatio();
        if (std::abs(image.devicePixelRatio() - screen) > 1.0 / 65536) return 3;
        if (!image.save(dir + QLatin1Char('/') + kPictures[i] + QStringLiteral(".png"))) return 4;
    }
    return 0;
}

QByteArray pixel_hash(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (int y = 0; y < rgb.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 4));
    return hash.result().toHex();
}

bool lit(const QImage& image, int x, int y, QRgb back) {
    return (image.pixel(x, y) & 0xFFFFFF) != (back & 0xFFFFFF);
}

// The device pixels that the ratio-scaled square of pixel i covers.
int first_device(int i, qreal r) {
    return int(std::floor(i * r));
}
int last_device(int i, qreal r) {
    return int(std::ceil((i + 1) * r)) - 1;
}

// Device pixels lit away from every lit pixel's scaled square, and pixels lit
// at ratio 1 without a lit device pixel within slack of their square.
struct Mismatch {
    int stray = 0, missing = 0;
    QString first;
};

Mismatch compare_with_ratio_one(const QImage& one, const QImage& fine, qreal r, int slack) {
    const QRgb back = qRgb(0, 0, 0);  // both programs' start-up background
    Mismatch m;
    for (int y = 0; y < fine.height(); ++y)
        for (int x = 0; x < fine.width(); ++x) {
            if (!lit(fine, x, y, back)) continue;
            bool near = false;
            for (int j = int(std::floor((y - 1) / r)); j <= int(std::floor((y + 1) / r)) && !near; ++j)
                for (int i = int(std::floor((x - 1) / r)); i <= int(std::floor((x + 1) / r)) && !near; ++i)
                    near = i >= 0 && j >= 0 && i < one.width() && j < one.height() && lit(one, i, j, back) &&
                           x >= first_device(i, r) - 1 && x <= last_device(i, r) + 1 &&
                           y >= first_device(j, r) - 1 && y <= last_device(j, r) + 1;
            if (!near && m.stray++ == 0) m.first = QStringLiteral("stray device pixel %1, %2").arg(x).arg(y);
        }
    for (int j = 0; j < one.height(); ++j)
        for (int i = 0; i < one.width(); ++i) {
            if (!lit(one, i, j, back)) continue;
            bool found = false;
            for (int y = first_device(j, r) - slack; y <= last_device(j, r) + slack && !found; ++y)
                for (int x = first_device(i, r) - slack; x <= last_device(i, r) + slack && !found; ++x)
                    found =
                        x >= 0 && y >= 0 && x < fine.width() && y < fine.height() && lit(fine, x, y, back);
            if (!found && m.missing++ == 0) m.first += QStringLiteral(" missing pixel %1, %2").arg(i).arg(j);
        }
    return m;
}

// The run of frame grey across a line at device position along: its length
// and where it starts, or 0 when the pixel there is not grey.
int grey_run(const QImage& image, int along, int across, bool vertical_line, int* start = nullptr) {
    auto grey = [&](int a) {
        const int x = vertical_line ? a : along, y = vertical_line ? along : a;
        return a >= 0 && a < (vertical_line ? image.width() : image.height()) &&
               (image.pixel(x, y) & 0xFFFFFF) == 0xC0C0C0;
    };
    if (!grey(across)) return 0;
    int lo = across, hi = across;
    while (grey(lo - 1)) --lo;
    while (grey(hi + 1)) ++hi;
    if (start) *start = lo;
    return hi - lo + 1;
}

}  // namespace

class HiDpiTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void defaultPictures_data();
    void defaultPictures();
    void smallDotsLightTheirPixel_data();
    void smallDotsLightTheirPixel();
    void dotsAreCircles_data();
    void dotsAreCircles();
    void linesOfOneThickness_data();
    void linesOfOneThickness();
    void redrawnAtAnotherRatio();
    void exportAtTheScreensResolution();

private:
    QTemporaryDir dir_;
    QString child_error_;
};

void HiDpiTest::initTestCase() {
    QVERIFY(dir_.isValid());
    for (const QString& scale : kScales) {
        QDir().mkpath(dir_.filePath(scale));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--draw"), dir_.filePath(scale)});
        QVERIFY(child.waitForFinished(120000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
    }
}

void HiDpiTest::defaultPictures_data() {
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("scale");
    QTest::addColumn<int>("slack");  // device pixels around a ratio-1 pixel's square
    for (const QString& picture : kPictures)
        for (const QString& scale : kScales)
            // quintplot's dots are centred on their own point, where ratio 1
            // rounds them to the pixel holding it: up to half a pixel, that is
            // r / 2 device pixels.
            QTest::addRow("%s at %s", qPrintable(picture), qPrintable(scale))
                << picture << scale << (picture == QLatin1String("quintplot") ? 1 : 0);
}

void HiDpiTest::defaultPictures() {
    QFETCH(QString, picture);
    QFETCH(QString, scale);
    QFETCH(int, slack);
    const qreal r = scale.toDouble();
    const QImage one(dir_.filePath(QStringLiteral("1/") + picture + QStringLiteral(".png")));
    const QImage fine(dir_.filePath(scale + QLatin1Char('/') + picture + QStringLiteral(".png")));
    QCOMPARE(one.size(), QSize(400, 400));
    const int n = int(std::ceil(400 * r - 1e-9));
    QCOMPARE(fine.size(), QSize(n, n));
    if (r == 1) {
        // Every pixel as the pictures were before the finer drawing came.
        // (nestplot's start-up function lies on its own dots: joined or not, the same picture)
        const QByteArray today = picture == QLatin1String("quintplot")
                                     ? "4296bf12c5c5ddfe0ae56827c42f16deffed1c9d"
                                     : "9bb9f32ecaeb22ef0e227c44cb7b98e6f00ff237";
        QCOMPARE(pixel_hash(fine), today);
        return;
    }
    const Mismatch m = compare_with_ratio_one(one, fine, r, slack);
    QVERIFY2(m.stray == 0 && m.missing == 0,
             qPrintable(QStringLiteral("%1 stray, %2 missing: %3").arg(m.stray).arg(m.missing).arg(m.first)));

    // The axes through the centre and the cross on them: round(r) device
    // pixels thick wherever they show as grey, at the ratio-1 pixel's place.
    const int t = std::max(1, int(std::lround(r)));
    const int axis = first_device(200, r);
    int runs = 0;
    for (int along = 0; along < n; ++along)
        for (const bool vertical : {true, false}) {
            int start = 0;
            const int run = grey_run(fine, along, axis, vertical, &start);
            if (run == 0) continue;
            // A dot beside the axis may cut a run short, never widen it.
            QVERIFY2(run <= t, qPrintable(QStringLiteral("run of %1 at %2").arg(run).arg(along)));
            if (run == t) QCOMPARE(start, axis);
            runs += run == t;
        }
    QVERIFY2(runs > n / 2, qPrintable(QString::number(runs)));  // the curves leave much of the axes
}

void HiDpiTest::smallDotsLightTheirPixel_data() {
    QTest::addColumn<qreal>("r");
    for (const qreal r : {0.01, 0.1, 0.2, 0.207, 0.21, 0.25, 0.5}) QTest::addRow("%g", r) << r;
}

// Below ratio 1 a dot at any place inside a pixel lights the device pixel that
// holds its centre, and only pixels next to it.
void HiDpiTest::smallDotsLightTheirPixel() {
    QFETCH(qreal, r);
    Surface s(nullptr);
    s.resize(400, 400);
    s.set_fixed_pixel_ratio(r);
    for (int k = 0; k < 64; ++k) {
        const float x = 100 + k * 0.37f, y = 200 - k * 0.23f;
        s.set_back_colour(0);
        s.circle(x, y, 0xFFFFFF);
        const QImage& image = s.image();
        const int cx = int(std::floor(double(x) * r)), cy = int(std::floor(double(y) * r));
        int lit_pixels = 0;
        for (int py = 0; py < image.height(); ++py)
            for (int px = 0; px < image.width(); ++px) {
                if (!lit(image, px, py, qRgb(0, 0, 0))) continue;
                ++lit_pixels;
                QVERIFY2(std::abs(px - cx) <= 1 && std::abs(py - cy) <= 1,
                         qPrintable(QStringLiteral("pixel %1, %2 for a centre in %3, %4")
                                        .arg(px)
                                        .arg(py)
                                        .arg(cx)
                                        .arg(cy)));
            }
        QVERIFY2(lit_pixels > 0, qPrintable(QStringLiteral("nothing lit for %1, %2").arg(x).arg(y)));
    }
}

void HiDpiTest::dotsAreCircles_data() {
    QTest::addColumn<qreal>("r");
    for (const qreal r : {1.25, 1.5, 2.0, 3.0}) QTest::addRow("%g", r) << r;
}

// Dots at many places inside a pixel: every lit device pixel within one device
// pixel of the circle of radius r around the centre, and every point of the
// circle within one device pixel of a lit one.
void HiDpiTest::dotsAreCircles() {
    QFETCH(qreal, r);
    Surface s(nullptr);
    s.resize(40, 40);
    s.set_fixed_pixel_ratio(r);
    for (int k = 0; k < 24; ++k) {
        const bool whole = k % 4 == 3;
        const double x = 10 + k * 0.37, y = 20 - k * 0.23;
        s.clear();
        double cx, cy;
        if (whole) {
            s.circle_at(int(x), int(y), 0x0000FF);  // the ring around that pixel's centre
            cx = (int(x) + 0.5) * r;
            cy = (int(y) + 0.5) * r;
        } else {
            s.circle(float(x), float(y), 0x0000FF);
            cx = float(x) * r;
            cy = float(y) * r;
        }
        const QImage image = s.image();
        QCOMPARE(image.devicePixelRatio(), r);
        std::vector<QPoint> points;
        for (int j = 0; j < image.height(); ++j)
            for (int i = 0; i < image.width(); ++i)
                if (lit(image, i, j, 0)) points.push_back({i, j});
        QVERIFY(!points.empty());
        // The nearest and farthest points of a device pixel from the centre.
        for (const QPoint& p : points) {
            const double dx = std::max(std::abs(p.x() + 0.5 - cx) - 0.5, 0.0),
                         dy = std::max(std::abs(p.y() + 0.5 - cy) - 0.5, 0.0);
            const double near = std::hypot(dx, dy),
                         far = std::hypot(std::abs(p.x() + 0.5 - cx) + 0.5, std::abs(p.y() + 0.5 - cy) + 0.5);
            QVERIFY2(near <= r + 1 && far >= r - 1,
                     qPrintable(QStringLiteral("dot %1: device pixel %2, %3").arg(k).arg(p.x()).arg(p.y())));
        }
        for (int a = 0; a < 64; ++a) {
            const double px = cx + r * std::cos(a * M_PI / 32), py = cy + r * std::sin(a * M_PI / 32);
            bool covered = false;
            for (const QPoint& p : points)
                covered = covered || std::hypot(std::max(std::abs(p.x() + 0.5 - px) - 0.5, 0.0),
                                                std::max(std::abs(p.y() + 0.5 - py) - 0.5, 0.0)) <= 1;
            QVERIFY2(covered, qPrintable(QStringLiteral("dot %1: gap at angle %2").arg(k).arg(a)));
        }
    }
}

void HiDpiTest::linesOfOneThickness_data() {
    QTest::addColumn<qreal>("r");
    for (const qreal r : {1.0, 1.25, 1.5, 2.0, 3.0}) QTest::addRow("%g", r) << r;
}

// Lines of every slope: round(r) device pixels across, in one run, in every
// column (every row when steep) between their ends.
void HiDpiTest::linesOfOneThickness() {
    QFETCH(qreal, r);
    const int t = std::max(1, int(std::lround(r)));
    Surface s(nullptr);
    s.resize(60, 60);
    s.set_fixed_pixel_ratio(r);
    const QList<QLine> lines = {{5, 30, 55, 30}, {30, 5, 30, 55}, {5, 5, 55, 55},  {5, 50, 55, 20},
                                {20, 5, 35, 55}, {50, 10, 8, 14}, {30, 30, 30, 30}};
    for (const QLine& l : lines) {
        s.clear();
        s.line_between(l.x1(), l.y1(), l.x2(), l.y2(), 0x0000FF);
        const QImage image = s.image();
        const bool steep = std::abs(l.dy()) > std::abs(l.dx());
        // The device columns (rows) strictly between the ends' pixel squares.
        const int from = last_device(std::min(steep ? l.y1() : l.x1(), steep ? l.y2() : l.x2()), r) + 1;
        const int to = first_device(std::max(steep ? l.y1() : l.x1(), steep ? l.y2() : l.x2()), r) - 1;
        for (int a = from; a <= to; ++a) {
            int count = 0, first = -1, last = -1;
            for (int c = 0; c < (steep ? image.width() : image.height()); ++c)
                if (lit(image, steep ? c : a, steep ? a : c, 0)) {
                    ++count;
                    if (first < 0) first = c;
                    last = c;
                }
            QVERIFY2(count == t && last - first + 1 == t,
                     qPrintable(QStringLiteral("line %1,%2-%3,%4 at %5: %6 pixels")
                                    .arg(l.x1())
                                    .arg(l.y1())
                                    .arg(l.x2())
                                    .arg(l.y2())
                                    .arg(a)
                                    .arg(count)));
        }
        // Both end pixels' squares are reached, and nothing beyond a device pixel of them.
        for (const QPoint& end : {l.p1(), l.p2()}) {
            bool reached = false;
            for (int y = first_device(end.y(), r); y <= last_device(end.y(), r); ++y)
                for (int x = first_device(end.x(), r); x <= last_device(end.x(), r); ++x)
                    reached = reached || lit(image, x, y, 0);
            QVERIFY(reached);
        }
    }
}

// A change of ratio draws the kept frame and passes again at the new
// resolution: the picture equals one drawn at that ratio from the start, in
// the program and in the child that ran under QT_SCALE_FACTOR, and nobody
// counting drawings sees a new one. A drawing made directly is scaled along.
void HiDpiTest::redrawnAtAnotherRatio() {
    testing::ProgramFixture<quint::QuintplotApp> q;
    QVERIFY2(q.ok(), q.error());
    q.go();
    Surface& s = q.surface();
    const QString description = q.graph().drawn().description();
    const quint64 drawings = s.drawings();
    QVERIFY(s.all_drawings_kept());
    s.set_fixed_pixel_ratio(2);
    QCOMPARE(s.image().size(), QSize(800, 800));
    QCOMPARE(s.drawings(), drawings);
    QCOMPARE(q.graph().drawn().description(), description);
    const QImage child(dir_.filePath(QStringLiteral("2/quintplot.png")));
    QCOMPARE(pixel_hash(s.image()), pixel_hash(child));
    QCOMPARE(pixel_hash(default_picture<quint::QuintplotApp>(false, 2)), pixel_hash(child));
    s.set_fixed_pixel_ratio(1);
    const QImage one(dir_.filePath(QStringLiteral("1/quintplot.png")));
    QCOMPARE(pixel_hash(s.image()), pixel_hash(one));

    // nestplot's joined pass the same way.
    QCOMPARE(pixel_hash(default_picture<nest::NestplotApp>(true, 1.5)),
             pixel_hash(QImage(dir_.filePath(QStringLiteral("1.5/nestplot-joined.png")))));

    s.circle(5.5f, 5.5f, 0x00FF00);  // not kept
    QVERIFY(!s.all_drawings_kept());
    s.set_fixed_pixel_ratio(2);
    // The ring around pixel (5, 5) in blocks of 2 x 2: its left and top
    // pixels lit, its centre and what lies outside it dark.
    QCOMPARE(s.image().pixel(9, 11) & 0xFFFFFF, 0x00FF00u);
    QCOMPARE(s.image().pixel(11, 9) & 0xFFFFFF, 0x00FF00u);
    QCOMPARE(s.image().pixel(11, 11) & 0xFFFFFF, 0u);
    QCOMPARE(s.image().pixel(6, 6) & 0xFFFFFF, 0u);
}

// Saved and copied at the screen's resolution, with a physical size to match.
void HiDpiTest::exportAtTheScreensResolution() {
    testing::ProgramFixture<quint::QuintplotApp> q;
    QVERIFY2(q.ok(), q.error());
    q.go();
    QString chosen;
    q.graph().picture().set_save_dialog([&](QWidget*, const QString&) { return chosen; });
    for (const qreal r : {1.0, 2.0, 1.5}) {
        q.surface().set_fixed_pixel_ratio(r);
        chosen = q.dir.filePath(QStringLiteral("at-%1.png").arg(r));
        QVERIFY(q.graph().picture().save_picture());
        const QImage saved(chosen);
        const int n = int(std::ceil(400 * r));
        QCOMPARE(saved.size(), QSize(n, n));
        QCOMPARE(saved.dotsPerMeterX(), int(std::lround(96 * r / 0.0254)));
        QCOMPARE(saved.dotsPerMeterY(), saved.dotsPerMeterX());
        QCOMPARE(pixel_hash(saved), pixel_hash(q.surface().image()));
        q.graph().picture().copy_picture();
        QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(n, n));

        // The grid's lines as thick as the surface's, on the same device pixels.
        GraphOverlay& overlay = q.graph().overlay();
        overlay.set_grid_shown(true);
        const QImage grid = overlay.composed_image();
        overlay.set_grid_shown(false);
        const GridLayout g = overlay.grid();
        const auto line =
            std::find_if(g.xs.begin(), g.xs.end(), [](const GridLine& l) { return l.label == "0.2"; });
        QVERIFY(line != g.xs.end());
        const int t = std::max(1, int(std::lround(r)));
        const int start = int(std::ceil((line->pixel + 0.5) * r - t / 2.0 - 0.5)), row = int(5 * r);
        for (int x = start - 2; x < start + t + 2; ++x)
            QCOMPARE(grid.pixel(x, row) != q.surface().image().pixel(x, row), x >= start && x < start + t);
    }
}

int main(int argc, char** argv) {
    if (argc == 3 && qstrcmp(argv[1], "--draw") == 0) {
        QApplication application(argc, argv);
        return draw_pictures(QString::fromLocal8Bit(argv[2]));
    }
    QApplication application(argc, argv);
    HiDpiTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hidpi.moc"
