// The toolkit layer: window lifetime and the program's end, controls that raise
// their events on writes, and the drawing surface's pixels.
#include "toolkit/widgets/controls.h"
#include "toolkit/widgets/program.h"
#include "toolkit/widgets/surface.h"
#include "toolkit/widgets/window.h"
#include "toolkit/widgets/window_handle.h"

#include <QApplication>
#include <QDir>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QThreadPool>
#include <QtTest>

#include <atomic>
#include <limits>
#include <memory>

using namespace tavolan;

namespace {

class TestWindow : public Window {
public:
    using Window::Window;
    int loads = 0;
    void form_load() { ++loads; }
};

// A program of two windows whose own order of unloading is recorded.
class TwoWindows : public Program {
public:
    TwoWindows() {
        set_end_action([this] { ++ends; });
    }
    ~TwoWindows() override { shutting_down(); }
    WindowHandle<TestWindow> a{*this, [this] { return new TestWindow(*this); }};
    WindowHandle<TestWindow> b{*this, [this] { return new TestWindow(*this); }};
    QStringList order;
    int ends = 0;

protected:
    void unload_all() override {
        if (b.is_loaded()) order << "b";
        b.unload();
        if (a.is_loaded()) order << "a";
        a.unload();
    }
};

int count(const QImage& img, QRgb rgb) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF);
    return n;
}

// The rows as the style draws them, widened to the list box's text margin: what
// the list box's own drawing must not tell apart from.
class StyleRows final : public QStyledItemDelegate {
public:
    StyleRows(int row_height, QObject* parent) : QStyledItemDelegate(parent), row_height_(row_height) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), row_height_};
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem widened(option);
        widened.rect.adjust(-2, 0, 2, 0);
        QStyledItemDelegate::paint(painter, widened, index);
    }

private:
    int row_height_;
};

}  // namespace

class ToolkitTest : public QObject {
    Q_OBJECT
private slots:
    // First, while no painting has started a thread that a later one could reuse.
    void tallControlsPaintOnTheirOwnThread();
    void threadPoolQuestionsPassOnToQt();
    void loadOnFirstUse();
    void unloadFromOwnHandler();
    void closeBoxUnloadsAndLastWindowEnds();
    void onlyHiddenWindowsLeftEndsInOrder();
    void listWriteRaisesClick();
    void listRowsLookAsTheStyleDraws_data();
    void listRowsLookAsTheStyleDraws();
    void scrollBarArrowsBothDirections_data();
    void scrollBarArrowsBothDirections();
    void textBoxLostFocus();
    void writtenTextShowsItsStart();
    void surfaceCircleIsRing();
    void surfaceFineDotIsItsShape_data();
    void surfaceFineDotIsItsShape();
    void surfaceLineAndClipping();
    void surfaceDrawsAtOneWhereARatioIsTooFine();
    void surfaceBackgroundClearsAndFollowsResize();
    void surfaceDrawsOnAfterCopyHeld();
    void colourConversion();
};

namespace {
int threads_of_process() {
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}
}  // namespace

void ToolkitTest::tallControlsPaintOnTheirOwnThread() {
#if !defined(TAVOLAN_FILLS_ON_CALLER)
    if (!qEnvironmentVariableIsSet("QT_NO_GUI_THREADPOOL"))
        QSKIP("built without fills_on_caller.cpp: Qt hands tall fills to its threads");
#endif
    // Tall enough that Qt would split their fills among pool threads.
    QWidget host;
    host.resize(200, 500);
    ScrollBar bar(Qt::Vertical, &host);
    place(&bar, 0, 0, 17, 424);
    Button button(&host, QStringLiteral("Go"));
    place(&button, 20, 0, 60, 170);
    const int before = threads_of_process();
    QVERIFY(!bar.grab().isNull());
    QVERIFY(!button.grab().isNull());
    QCOMPARE(threads_of_process(), before);
}

// Only Qt Gui's question about the global pool is answered by the program;
// every other caller and every other pool gets Qt's own answer.
void ToolkitTest::threadPoolQuestionsPassOnToQt() {
    QThreadPool* global = QThreadPool::globalInstance();
    QVERIFY(!global->contains(QThread::currentThread()));
    QThreadPool own;
    QVERIFY(!own.contains(QThread::currentThread()));
    std::atomic<int> inside{0};
    QThreadPool* pools[] = {global, &own};
    for (QThreadPool* pool : pools) {
        pool->start([&inside, pool] {
            if (pool->contains(QThread::currentThread())) ++inside;
        });
        pool->waitForDone();
    }
    QCOMPARE(inside.load(), 2);
    QVERIFY(!own.contains(nullptr));
}

void ToolkitTest::loadOnFirstUse() {
    TwoWindows p;
    QVERIFY(!p.a.is_loaded());
    TestWindow& w = p.a.get();
    QCOMPARE(w.loads, 1);
    QCOMPARE(&p.a.get(), &w);  // loading a loaded window does nothing
    QCOMPARE(w.loads, 1);
    QVERIFY(!w.isVisible());  // loading does not show
}

void ToolkitTest::unloadFromOwnHandler() {
    TwoWindows p;
    p.a.get().show();
    p.b.get().show();
    QPointer<TestWindow> w = &p.a.get();
    auto* button = new QPushButton(w);
    QObject::connect(button, &QPushButton::clicked, w, [&] { p.a.unload(); });
    button->click();
    QVERIFY(!p.a.is_loaded());  // unloaded at once
    QVERIFY(w);                 // deleted later, not under its own handler
    QTRY_VERIFY(!w);
    p.a.unload();  // unloading an unloaded window does nothing
    QCOMPARE(p.ends, 0);
    // Loading again makes a new window with a fresh load.
    QCOMPARE(p.a.get().loads, 1);
}

void ToolkitTest::closeBoxUnloadsAndLastWindowEnds() {
    TwoWindows p;
    p.a.get().show();
    p.b.get().show();
    p.a.get().close();
    QVERIFY(!p.a.is_loaded());
    QCOMPARE(p.ends, 0);
    p.b.get().close();
    QVERIFY(p.ended());
    QCOMPARE(p.ends, 1);
}

void ToolkitTest::onlyHiddenWindowsLeftEndsInOrder() {
    TwoWindows p;
    p.a.get().show();
    p.b.get();  // loaded, never shown
    p.a.get().hide();
    // Nothing could bring a window back: the program unloads everything in its
    // own order and ends.
    QCOMPARE(p.order, QStringList({"b", "a"}));
    QVERIFY(!p.a.is_loaded() && !p.b.is_loaded());
    QCOMPARE(p.ends, 1);
}

void ToolkitTest::listWriteRaisesClick() {
    QWidget host;
    ListBox list(&host);
    for (const char* t : {"+", "-", "*", "/"}) list.addItem(QString::fromLatin1(t));
    QSignalSpy clicks(&list, &ListBox::list_clicked);
    list.write_index(2);
    QCOMPARE(clicks.count(), 1);
    list.write_index(2);  // the same row again still raises the click
    QCOMPARE(clicks.count(), 2);
    list.write_index(-1);
    QCOMPARE(list.index(), -1);
    QCOMPARE(clicks.count(), 3);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    list.write_index(1);
    clicks.clear();
    // A mouse click on the selected row, and on another one: one click each.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(1)).center());
    QCOMPARE(clicks.count(), 1);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(3)).center());
    QCOMPARE(clicks.count(), 2);
    QCOMPARE(list.index(), 3);
}

void ToolkitTest::listRowsLookAsTheStyleDraws_data() {
    QTest::addColumn<double>("points");
    QTest::addColumn<int>("row_height");  // 0: one line of the font
    QTest::addColumn<QString>("back");
    QTest::newRow("small") << 8.0 << 0 << QString();
    QTest::newRow("default, coloured") << 9.0 << 0 << QStringLiteral("#ffff80");
    QTest::newRow("rows lower than the line") << 21.75 << 29 << QString();
    QTest::newRow("rows higher than the line") << 9.0 << 20 << QString();
}

void ToolkitTest::listRowsLookAsTheStyleDraws() {
    QFETCH(double, points);
    QFETCH(int, row_height);
    QFETCH(QString, back);
    QWidget host;
    host.resize(200, 200);
    QFont font = QApplication::font();
    font.setPointSizeF(points);
    ListBox list(&host);
    QListWidget reference(&host);
    reference.setItemDelegate(
        new StyleRows(row_height > 0 ? row_height : QFontMetrics(font).height(), &reference));
    reference.setTextElideMode(Qt::ElideNone);
    reference.setUniformItemSizes(true);
    if (row_height > 0) list.set_row_height(row_height);
    for (QListWidget* l : {static_cast<QListWidget*>(&list), &reference}) {
        l->setFont(font);
        l->setGeometry(0, 0, 90, 120);
        l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        l->setFocusPolicy(Qt::NoFocus);
        if (!back.isEmpty()) {
            QPalette pal = l->palette();
            pal.setColor(QPalette::Base, QColor(back));
            l->setPalette(pal);
        }
        // A text wider than the list is clipped, never elided.
        for (const char* t :
             {"=n", "cotanh x", "log n (x)", "主関数グラフ色", "1/cos x", "x^n and far beyond"})
            l->addItem(QString::fromUtf8(t));
        l->setCurrentRow(1);
    }
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    const QImage drawn = list.viewport()->grab().toImage();
    QCOMPARE(drawn.size(), reference.viewport()->grab().size());
    QCOMPARE(drawn, reference.viewport()->grab().toImage());
}

void ToolkitTest::scrollBarArrowsBothDirections_data() {
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("after");
    QTest::newRow("horizontal right") << int(Qt::Horizontal) << int(Qt::Key_Right) << int(kKeyRight) << 101;
    QTest::newRow("horizontal left") << int(Qt::Horizontal) << int(Qt::Key_Left) << int(kKeyLeft) << 99;
    QTest::newRow("vertical down") << int(Qt::Vertical) << int(Qt::Key_Down) << 40 << 101;
    QTest::newRow("vertical up") << int(Qt::Vertical) << int(Qt::Key_Up) << 38 << 99;
}

void ToolkitTest::scrollBarArrowsBothDirections() {
    QFETCH(int, orientation);
    QFETCH(int, key);
    QFETCH(int, code);
    QFETCH(int, after);
    QWidget host;
    ScrollBar bar(Qt::Orientation(orientation), &host);
    bar.setRange(0, 200);
    bar.setValue(100);
    int seen_code = 0, value_at_key = -1;
    QObject::connect(&bar, &ScrollBar::key_down, [&](int c, Qt::KeyboardModifiers) {
        seen_code = c;
        value_at_key = bar.value();
    });
    QTest::keyClick(&bar, Qt::Key(key));
    QCOMPARE(seen_code, code);
    QCOMPARE(value_at_key, 100);  // the handler runs before the bar's own step
    QCOMPARE(bar.value(), after);
}

void ToolkitTest::textBoxLostFocus() {
    QWidget host;
    TextBox a(&host), b(&host);
    host.show();
    QVERIFY(QTest::qWaitForWindowActive(&host));
    QSignalSpy lost(&a, &TextBox::lost_focus);
    a.setFocus();
    b.setFocus(Qt::TabFocusReason);
    QCOMPARE(lost.count(), 1);
    // Another window taking the keyboard (a message box) is no move to
    // another control: no check.
    for (Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
        QFocusEvent out(QEvent::FocusOut, reason);
        QCoreApplication::sendEvent(&a, &out);
    }
    QCOMPARE(lost.count(), 1);
    QSignalSpy changed(&a, &QLineEdit::textChanged);
    a.write("x");
    a.write("x");  // the same text raises no change
    QCOMPARE(changed.count(), 1);
}

void ToolkitTest::writtenTextShowsItsStart() {
    QWidget host;
    const QString long_text = QStringLiteral("begin ") + QString(200, u'x') + QStringLiteral(" end");
    TextBox a(&host, long_text), b(&host);
    a.setGeometry(0, 0, 60, 25);
    b.setGeometry(0, 30, 60, 25);
    host.show();
    QVERIFY(QTest::qWaitForWindowActive(&host));
    QCOMPARE(a.cursorPosition(), 0);  // the text at start
    // Written while the box holds the focus and its cursor stands at the end.
    b.setFocus();
    QTest::keyClicks(&b, QStringLiteral("typed"));
    QCOMPARE(b.cursorPosition(), 5);
    b.write(long_text);
    QCOMPARE(b.cursorPosition(), 0);
    QVERIFY(!b.hasSelectedText());
    b.grab();  // a paint settles where the box scrolls to
    QVERIFY(b.inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < b.contentsRect().left() + 10);
}

void ToolkitTest::surfaceCircleIsRing() {
    QWidget host;
    Surface s(&host);
    s.setGeometry(0, 0, 20, 20);
    s.set_back_colour(0);
    s.circle(10.7f, 5.2f, 0x0000FF);
    const QImage& img = s.image();
    QCOMPARE(count(img, 0xFF0000), 8);
    QCOMPARE(img.pixel(10, 5) & 0xFFFFFF, 0u);  // the centre stays
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx || dy) QCOMPARE(img.pixel(10 + dx, 5 + dy) & 0xFFFFFF, 0xFF0000u);
    // At the edge only the pixels inside are lit; far away or not finite, none.
    s.circle(0, 0, 0x00FF00);
    QCOMPARE(count(img, 0x00FF00), 3);
    const float inf = std::numeric_limits<float>::infinity();
    for (float v : {inf, -inf, std::numeric_limits<float>::quiet_NaN(), 1e30f, -1e30f})
        s.circle(v, 5, 0xFFFFFF);
    QCOMPARE(count(img, 0xFFFFFF), 0);
}

void ToolkitTest::surfaceFineDotIsItsShape_data() {
    QTest::addColumn<qreal>("ratio");
    for (const qreal r : {0.1, 0.2, 0.207, 0.25, 0.5, 1.25, 1.5, 2.0, 3.0, 8.0}) QTest::addRow("%g", r) << r;
}

// A dot wholly on the image is written through its shape's pixel offsets: the
// same pixels as the shape's runs, for centres at every eighth of a pixel.
void ToolkitTest::surfaceFineDotIsItsShape() {
    QFETCH(qreal, ratio);
    QWidget host;
    Surface s(&host);
    s.setGeometry(0, 0, 31, 23);
    s.set_fixed_pixel_ratio(ratio);
    const DotStamps stamps(ratio);
    for (int k = 0; k < 80; ++k) {
        const float x = 6 + k * 0.2031f, y = 7 + k * 0.1173f;
        s.set_back_colour(0);
        s.circle(x, y, 0x0000FF);
        const QImage& drawn = s.image();
        QImage expected(drawn.size(), QImage::Format_RGB32);
        expected.fill(0xFF000000);
        expected.setDevicePixelRatio(ratio);
        const DotStamps::Place p = DotStamps::place(double(x) * ratio, double(y) * ratio);
        const DotStamps::Shape shape = stamps.shape(p.phase_x, p.phase_y);
        QVERIFY2(shape.begin != shape.end, "a dot that lights no pixel");
        for (const DotStamps::Run* r = shape.begin; r != shape.end; ++r)
            for (int i = r->x0; i < r->x1; ++i) expected.setPixel(p.x + i, p.y + r->dy, 0xFFFF0000);
        QCOMPARE(drawn, expected);
    }
}

// A ratio that would make a picture of gigabytes (or overflow the shapes'
// arithmetic) is drawn at 1.
void ToolkitTest::surfaceDrawsAtOneWhereARatioIsTooFine() {
    QWidget host;
    Surface s(&host);
    s.setGeometry(0, 0, 400, 400);
    for (const qreal r : {16.5, 100.0, 1e300}) {
        s.set_fixed_pixel_ratio(r);
        QCOMPARE(s.pixel_ratio(), 1.0);
        QCOMPARE(s.image().size(), QSize(400, 400));
        s.set_back_colour(0);
        s.circle(200, 200, 0x0000FF);
        QCOMPARE(count(s.image(), 0xFF0000), 8);
    }
    s.set_fixed_pixel_ratio(16);
    QCOMPARE(s.pixel_ratio(), 16.0);
}

void ToolkitTest::surfaceLineAndClipping() {
    QWidget host;
    Surface s(&host);
    s.setGeometry(0, 0, 50, 40);
    s.set_back_colour(0);
    s.line(10.5f, 0, 10.5f, 40, 0xC0C0C0);  // an axis: column 10, top to bottom
    QCOMPARE(count(s.image(), 0xC0C0C0), 40);
    for (int y = 0; y < 40; ++y) QCOMPARE(s.image().pixel(10, y) & 0xFFFFFF, 0xC0C0C0u);
    s.clear();
    s.line(3, 3, 7, 3, 0x0000FF);  // both ends included
    QCOMPARE(count(s.image(), 0xFF0000), 5);
    s.clear();
    // A line far beyond the surface is clipped, not walked pixel by pixel.
    s.line(-1e30f, 20, 1e30f, 20, 0x00FF00);
    QCOMPARE(count(s.image(), 0x00FF00), 50);
    s.line(-100, -100, -50, -50, 0xFF0000);
    QCOMPARE(count(s.image(), 0x0000FF), 0);
}

void ToolkitTest::surfaceBackgroundClearsAndFollowsResize() {
    QWidget host;
    Surface s(&host);
    s.setGeometry(0, 0, 400, 400);  // hidden: the image follows all the same
    QCOMPARE(s.scale_width(), 400);
    QCOMPARE(s.image().size(), QSize(400, 400));
    s.circle(100, 100, 0x0000FF);
    s.set_back_colour(0x0100FF);
    QCOMPARE(count(s.image(), 0xFF0001), 400 * 400);
    s.setGeometry(0, 0, 600, 300);
    QCOMPARE(s.scale_width(), 600);
    QCOMPARE(s.scale_height(), 300);
    QCOMPARE(s.image().size(), QSize(600, 300));
    s.circle(590, 290, 0x00FF00);
    QCOMPARE(count(s.image(), 0x00FF00), 8);
}

void ToolkitTest::surfaceDrawsOnAfterCopyHeld() {
    // A copy of the image (the clipboard keeps one) must neither receive later
    // drawing nor take it away from the surface.
    Surface s(nullptr);
    s.resize(400, 400);
    s.set_back_colour(0);
    const QImage held = s.image();
    s.clear();
    s.circle(100.5f, 100.5f, 255);
    QCOMPARE(s.image().pixel(99, 99), to_qrgb(255));
    QCOMPARE(held.pixel(99, 99), to_qrgb(0));
    const QImage again = s.image();
    s.line(0, 0, 10, 0, 255);
    QCOMPARE(s.image().pixel(5, 0), to_qrgb(255));
    QCOMPARE(again.pixel(5, 0), to_qrgb(0));
}

void ToolkitTest::colourConversion() {
    QCOMPARE(to_qrgb(0x0000FF) & 0xFFFFFF, 0xFF0000u);  // red in the low byte
    QCOMPARE(to_qrgb(0x01FFFF) & 0xFFFFFF, 0xFFFF01u);
    QCOMPARE(from_qrgb(qRgb(255, 128, 1)), Colour(0x0180FF));
    QCOMPARE(colour_from_value(std::numeric_limits<double>::quiet_NaN()), Colour(0));
    QCOMPARE(colour_from_value(-5), Colour(0));
    QCOMPARE(colour_from_value(1e300), Colour(0xFFFFFF));
    QCOMPARE(colour_from_value(254.6), Colour(255));
}

QTEST_MAIN(ToolkitTest)
#include "tst_toolkit.moc"
