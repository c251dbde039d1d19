// The keyboard trace: the cursor over the samples and the words a screen
// reader hears, then both programs driven by real key events, read back
// through Qt's accessibility interface and a recording sound output.
#include "graph/core/curve_play.h"
#include "graph/core/pointer_text.h"
#include "graph/core/sonify.h"
#include "graph/core/trace_cursor.h"
#include "graph/sound/sound_plugin.h"
#include "graph/widgets/audio_out.h"
#include "graph/widgets/graph_overlay.h"
#include "graph/widgets/graph_view.h"
#include "graph/widgets/keyboard_trace.h"
#include "nestplot/windows/con_frm.h"
#include "nestplot/windows/nestplot_app.h"
#include "quintplot/windows/quintplot_app.h"
#include "tests/support/log_recorder.h"
#include "toolkit/core/number_text.h"
#include "toolkit/widgets/screen_reader.h"
#include "tuner/widgets/colortune_form.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <cmath>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace tavolan;

Q_DECLARE_METATYPE(tavolan::TraceCurve)

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// A key sequence written as letters: l r L R (Shift) h e u d.
TraceKey key_of(QChar c) {
    switch (c.unicode()) {
    case 'l': return TraceKey::left;
    case 'r': return TraceKey::right;
    case 'L': return TraceKey::tenth_left;
    case 'R': return TraceKey::tenth_right;
    case 'h': return TraceKey::first;
    case 'e': return TraceKey::last;
    case 'u': return TraceKey::main_curve;
    case 'd': return TraceKey::derivative_curve;
    default: return TraceKey::none;
    }
}

PlotMapping centred_mapping(int zoom_bar = 0) {
    Viewport v;
    v.init(400, 400);
    v.set_zoom_exponent(zoom_bar, 400, 400);
    return PlotMapping::of(v, 400, 400);
}

// Records what the programs would play, in place of the sound device.
struct RecordingOut : AudioOut {
    struct Played {
        bool curve;
        std::int64_t frames;
        std::vector<PlayColumn> columns;  // of a curve
        std::vector<std::int16_t> pcm;    // of a tone
    };
    std::vector<Played>* log;
    bool sounding = false;
    explicit RecordingOut(std::vector<Played>* l) : log(l) {}
    bool play_curve(std::unique_ptr<CurvePlay> play) override {
        log->push_back({true, play->length(), play->columns(), {}});
        sounding = true;
        return true;
    }
    void play_tone(std::vector<std::int16_t> pcm) override {
        log->push_back({false, std::int64_t(pcm.size()), {}, std::move(pcm)});
        sounding = false;
    }
    void stop() override { sounding = false; }
    bool playing() const override { return sounding; }
};

QString description_of(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Description) : QString();
}

// One program's main window with its graph view, sound recorded, y = x^3
// plotted at zoom 1; nestplot in a working directory of its own.
struct Plot {
    QTemporaryDir dir;
    QString old_dir = QDir::currentPath();
    std::unique_ptr<quint::QuintplotApp> quint;
    std::unique_ptr<nest::NestplotApp> nest;
    QWidget* form = nullptr;
    GraphView* graph = nullptr;
    QAbstractButton* go_btn = nullptr;
    std::vector<RecordingOut::Played> played;
    QStringList warnings;  // none is expected
    QString error;         // what went wrong while starting, for the test to report

    explicit Plot(const QString& name) {
        if (name == QLatin1String("quintplot")) {
            quint = std::make_unique<quint::QuintplotApp>();
            quint->set_warning_sink([this](const QString& t) { warnings << t; });
            quint->set_end_action([] {});
            quint::Form1& f = quint->start();
            form = &f;
            graph = f.graph;
            go_btn = f.go_btn;
        } else {
            QDir::setCurrent(dir.path());
            nest = std::make_unique<nest::NestplotApp>();
            nest->set_warning_sink([this](const QString& t) { warnings << t; });
            nest->set_end_action([] {});
            nest->start();
            nest::Form1& f = nest->form1.get();
            form = &f;
            graph = f.graph;
            go_btn = f.go_btn;
            // y = x^3 + 0 over 0.5 + 0.5: the first pair is =x of x^3.
            nest->con.get().n8txt[1]->write(QStringLiteral("3"));
            nest->con.get().f8lst[1]->write_index(nest::kPower);
        }
        form->show();
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form)) error = QStringLiteral("the main window never became active");
        trace().set_audio_out(std::make_unique<RecordingOut>(&played));
        QTest::mouseClick(go_btn, Qt::LeftButton);
    }
    ~Plot() {
        quint.reset();
        nest.reset();
        QDir::setCurrent(old_dir);
    }
    KeyboardTrace& trace() const { return graph->trace(); }
    Surface* surface() const { return graph->Picture1; }
    // Whether everything went as expected so far: started, no warning.
    bool ok() const { return error.isEmpty() && warnings.isEmpty(); }
    QByteArray why() const { return (error + warnings.join(QLatin1Char(' '))).toUtf8(); }
    // Gives the surface the keyboard; false if it does not take it.
    [[nodiscard]] bool focus_surface() {
        surface()->setFocus(Qt::TabFocusReason);
        return QApplication::focusWidget() == surface();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(surface(), k, m); }
    QString description() const { return description_of(surface()); }
    int count() const { return graph->samples.sample_count; }
    // The announcement of sample i on a curve, as the trace must say it.
    QString expected(int i, TraceCurve c = TraceCurve::main) const {
        const SampleStore& s = graph->samples;
        const double none = std::nan("");
        return trace_text(c, s.sample_x[i], s.sample_y[i], s.sample_dy[i], graph->drawn().mapping(), i == 1,
                          i == count(), graph->overlay().whole_pixel_dots(), i > 1 ? s.sample_x[i - 1] : none,
                          i < count() ? s.sample_x[i + 1] : none);
    }
    // The same after a step from sample from: y = x^3 crosses the x axis at
    // 0, and a step over it says so.
    QString expected_step(int from, int to) const {
        const double a = graph->samples.sample_x[from], b = graph->samples.sample_x[to];
        const bool over = b > a ? a < 0 && 0 <= b : b <= 0 && 0 < a;
        return expected(to) + (over ? QStringLiteral("、x 軸との交点を通過") : QString());
    }
};

QStringList programs() {
    QStringList list{QStringLiteral("quintplot")};
    list << QStringLiteral("nestplot");
    return list;
}

}  // namespace

class TraceTest : public QObject {
    Q_OBJECT
private slots:
    void keys_data();
    void keys();
    void cursorWalks_data();
    void cursorWalks();
    void announcement_data();
    void announcement();
    void xTellsSamplesApart_data();
    void xTellsSamplesApart();

    void programs_data();
    void tabReachesSurface();
    void tabReachesSurface_data() { programs_data(); }
    void walksSampleBySampleAndByTenths();
    void walksSampleBySampleAndByTenths_data() { programs_data(); }
    void switchesCurvesAndStopsAtEnds();
    void switchesCurvesAndStopsAtEnds_data() { programs_data(); }
    void markerOverSurfaceNotInImage();
    void markerOverSurfaceNotInImage_data() { programs_data(); }
    void playKeyPlaysAndStops();
    void playKeyPlaysAndStops_data() { programs_data(); }
    void movesSoundTheirSample();
    void movesSoundTheirSample_data() { programs_data(); }
    void newPictureKeepsTheColumn();
    void everyMoveSoundsNew_data();
    void everyMoveSoundsNew();
    void hugeValuesAreNumbers();
    void mouseStillPansAndTooltipListsKeys();
    void withoutSoundDeviceNothingPlays();
    void soundPluginThatIsNoneIsPassedOver_data();
    void soundPluginThatIsNoneIsPassedOver();
    void soundPluginUnreadableIsQuiet();
    void clearedPictureHasNoCurve();
    void enterRecentresAsAClickAtTheDot_data();
    void enterRecentresAsAClickAtTheDot();
    void gridKeySaysWhatItDid();
    void markerAndReadoutAtEveryScale_data();
    void markerAndReadoutAtEveryScale();
};

void TraceTest::keys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("expected");
    const int none = 0, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier, keypad = Qt::KeypadModifier;
    QTest::newRow("Left") << int(Qt::Key_Left) << none << int(TraceKey::left);
    QTest::newRow("Right on the keypad") << int(Qt::Key_Right) << keypad << int(TraceKey::right);
    QTest::newRow("Shift+Left") << int(Qt::Key_Left) << shift << int(TraceKey::tenth_left);
    QTest::newRow("Shift+Right") << int(Qt::Key_Right) << shift << int(TraceKey::tenth_right);
    QTest::newRow("Home") << int(Qt::Key_Home) << none << int(TraceKey::first);
    QTest::newRow("End") << int(Qt::Key_End) << none << int(TraceKey::last);
    QTest::newRow("Up") << int(Qt::Key_Up) << none << int(TraceKey::main_curve);
    QTest::newRow("Down") << int(Qt::Key_Down) << none << int(TraceKey::derivative_curve);
    QTest::newRow("Ctrl+Left is not the trace's") << int(Qt::Key_Left) << ctrl << int(TraceKey::none);
    QTest::newRow("Shift+Home is not") << int(Qt::Key_Home) << shift << int(TraceKey::none);
    QTest::newRow("Tab is not") << int(Qt::Key_Tab) << none << int(TraceKey::none);
}

void TraceTest::keys() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, expected);
    QCOMPARE(int(trace_key(key, Qt::KeyboardModifiers(modifiers))), expected);
}

void TraceTest::cursorWalks_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("derivative");
    QTest::addColumn<bool>("lastChanged");
    QTest::newRow("first key starts in the middle") << 1000 << "r" << 500 << false << true;
    QTest::newRow("then one sample") << 1000 << "rr" << 501 << false << true;
    QTest::newRow("and back") << 1000 << "rrll" << 499 << false << true;
    QTest::newRow("a tenth") << 1000 << "rR" << 600 << false << true;
    QTest::newRow("a tenth back") << 10000 << "rL" << 4000 << false << true;
    QTest::newRow("Home starts at the first") << 1000 << "h" << 1 << false << true;
    QTest::newRow("End starts at the last") << 100 << "e" << 100 << false << true;
    QTest::newRow("stops at the left end") << 1000 << "hl" << 1 << false << false;
    QTest::newRow("a tenth stops at the left end") << 1000 << "hrL" << 1 << false << true;
    QTest::newRow("stops at the right end") << 1000 << "er" << 1000 << false << false;
    QTest::newRow("a tenth stops at the right end") << 100 << "elR" << 100 << false << true;
    QTest::newRow("Down to the derivative") << 1000 << "rd" << 500 << true << true;
    QTest::newRow("Down twice stays") << 1000 << "rdd" << 500 << true << false;
    QTest::newRow("Up back to the main curve") << 1000 << "rdu" << 500 << false << true;
    QTest::newRow("Up on the main curve stays") << 1000 << "ru" << 500 << false << false;
    QTest::newRow("Down first starts on the derivative") << 1000 << "d" << 500 << true << true;
    QTest::newRow("the curve stays while walking") << 1000 << "drrR" << 602 << true << true;
    QTest::newRow("a tenth of 5 samples is one") << 5 << "hR" << 2 << false << true;
    QTest::newRow("one sample") << 1 << "rrlL" << 1 << false << false;
}

void TraceTest::cursorWalks() {
    QFETCH(int, count);
    QFETCH(QString, keys);
    QFETCH(int, index);
    QFETCH(bool, derivative);
    QFETCH(bool, lastChanged);
    TraceCursor cursor;
    QVERIFY(!cursor.active());
    bool changed = false;
    for (QChar k : keys) changed = cursor.apply(key_of(k), count);
    QCOMPARE(cursor.index(), index);
    QCOMPARE(cursor.curve() == TraceCurve::derivative, derivative);
    QCOMPARE(changed, lastChanged);

    QVERIFY(!cursor.apply(TraceKey::none, count));
    cursor.follow(std::max(1, index / 2));
    QCOMPARE(cursor.index(), std::max(1, index / 2));
    cursor.follow(0);
    QVERIFY(!cursor.active());
    QVERIFY(!cursor.apply(TraceKey::right, 0));
    QVERIFY(!cursor.active());
}

void TraceTest::announcement_data() {
    QTest::addColumn<TraceCurve>("curve");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("dy");
    QTest::addColumn<int>("zoomBar");
    QTest::addColumn<int>("end");  // -1 first, 1 last
    QTest::addColumn<bool>("rounded");
    QTest::addColumn<QString>("text");
    const TraceCurve main = TraceCurve::main, deriv = TraceCurve::derivative;
    // y = x^3 as quintplot samples it at zoom 1: the middle sample, the ends.
    const double x0 = -7.75009939037175E-14, x1 = 0.999999999999845;
    QTest::newRow("x^3 at 0.5") << main << 0.5 << 0.125 << 0.75 << 0 << 0 << false
                                << "x = 0.5, y = 0.125, 傾き 0.75";
    QTest::newRow("the sample nearest 0, zoom 1")
        << main << x0 << x0 * x0 * x0 << 3 * x0 * x0 << 0 << 0 << false << "x = 0, y = 0, 傾き 0";
    QTest::newRow("the sample nearest 0, zoom 1024")
        << main << x0 << x0 * x0 * x0 << 3 * x0 * x0 << 10 << 0 << false << "x = 0, y = 0, 傾き 0";
    QTest::newRow("the last sample, zoom 1: its dot lights the last column")
        << main << x1 << x1 * x1 * x1 << 3 * x1 * x1 << 0 << 1 << false << "x = 1, y = 1, 傾き 3, 右端";
    QTest::newRow("the first sample, zoom 1: its dot lights the bottom row")
        << main << -0.9998 << -0.99940011998 << 2.99880012 << 0 << -1 << false
        << "x = -1, y = -0.999, 傾き 2.999, 左端";
    QTest::newRow("zoom 2^-10: a pixel is 5 wide, no decimals")
        << main << -1023.7952 << -1073097707.746 << 3144470.0 << -10 << -1 << false
        << "x = -1024, y = -1073097708、画面より下, 傾き 3144470, 左端";
    // The largest doubles are finite numbers, their slopes too (n*x, n = 1e305).
    QTest::newRow("1e305") << main << 1.0 << 1e305 << 1e305 << -10 << 0 << false
                           << "x = 1, y = 1E+305、画面より上, 傾き 1E+305";
    QTest::newRow("the largest doubles")
        << main << 0.5 << std::numeric_limits<double>::max() << std::numeric_limits<double>::lowest() << 0
        << 0 << false << "x = 0.5, y = 1.79769313486232E+308、画面より上, 傾き -1.79769E+308";
    QTest::newRow("the lowest double on the derivative")
        << deriv << 0.5 << 0.0 << std::numeric_limits<double>::lowest() << 0 << 0 << false
        << "導関数 x = 0.5, y' = -1.79769313486232E+308、画面より下";
    QTest::newRow("the last sample, zoom 1024: six decimals")
        << main << 0.000974655151367 << 9.2588e-10 << 2.849816e-06 << 10 << 1 << false
        << "x = 0.000975, y = 0, 傾き 3E-06, 右端";
    QTest::newRow("zoom 1024 off the centre")
        << main << 0.000199999999922499 << 7.99999999069988E-12 << 1.19999999906999E-07 << 10 << 0 << false
        << "x = 0.0002, y = 0, 傾き 0";
    QTest::newRow("the slope keeps six significant digits")
        << main << 0.9 << 0.729 << 123.456789 << 0 << 0 << false << "x = 0.9, y = 0.729, 傾き 123.457";
    QTest::newRow("grid noise rounds away")
        << main << 0.1 + 0.2 << -1.0 / 3 << 1e-5 << 0 << 0 << false << "x = 0.3, y = -0.333, 傾き 0";
    QTest::newRow("above the picture, with its value")
        << main << 0.9 << 3.0 << 2.0 << 0 << 0 << false << "x = 0.9, y = 3、画面より上, 傾き 2";
    QTest::newRow("below the picture, with its value")
        << main << 0.9 << -1.5 << 2.0 << 0 << 0 << false << "x = 0.9, y = -1.5、画面より下, 傾き 2";
    QTest::newRow("in the picture when zoomed out")
        << main << 0.9 << -1.5 << 2.0 << -1 << 0 << false << "x = 0.9, y = -1.5, 傾き 2";
    QTest::newRow("above when zoomed in")
        << main << 0.01 << 0.5 << 0.0 << 3 << 0 << false << "x = 0.01, y = 0.5、画面より上, 傾き 0";
    // Row -1.5 is pixel row -2, whose dot lights row -1 at most; row -0.5 lights row 0.
    QTest::newRow("two pixels over the top edge lights nothing")
        << main << 0.5 << 1.01 << 0.0 << 0 << 0 << false << "x = 0.5, y = 1.01、画面より上, 傾き 0";
    QTest::newRow("one pixel over the top edge lights the edge")
        << main << 0.5 << 1.005 << 0.0 << 0 << 0 << false << "x = 0.5, y = 1.005, 傾き 0";
    // Row -1.4 truncates to -2, rounds to -1.
    QTest::newRow("truncated dot off the edge")
        << main << 0.5 << 1.0095 << 0.0 << 0 << 0 << false << "x = 0.5, y = 1.01、画面より上, 傾き 0";
    QTest::newRow("rounded dot on the edge")
        << main << 0.5 << 1.0095 << 0.0 << 0 << 0 << true << "x = 0.5, y = 1.01, 傾き 0";
    QTest::newRow("derivative below")
        << deriv << 1.0 << 0.0 << -7.0 << 0 << 1 << false << "導関数 x = 1, y' = -7、画面より下, 右端";
    QTest::newRow("not a number") << main << -0.5 << kNaN << kNaN << 0 << 0 << false
                                  << "x = -0.5, y は定義されていません, 傾きは定義されていません";
    QTest::newRow("infinite") << main << 0.0 << kInf << -kInf << 0 << 0 << false
                              << "x = 0, y は正の無限大, 傾きは負の無限大";
    QTest::newRow("negative infinity on the derivative")
        << deriv << 0.0 << 1.0 << -kInf << 0 << 0 << false << "導関数 x = 0, y' は負の無限大";
    QTest::newRow("x outside a rescaled picture")
        << main << 2.0 << 0.0 << 1.0 << 0 << 0 << false << "x = 2、画面より右, y = 0, 傾き 1";
    QTest::newRow("x left of it, on the derivative")
        << deriv << -1.5 << 0.0 << 0.25 << 0 << 0 << false << "導関数 x = -1.5、画面より左, y' = 0.25";
    QTest::newRow("the first sample")
        << main << -0.998 << 0.0 << 0.0 << 0 << -1 << false << "x = -0.998, y = 0, 傾き 0, 左端";
}

void TraceTest::announcement() {
    QFETCH(TraceCurve, curve);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, dy);
    QFETCH(int, zoomBar);
    QFETCH(int, end);
    QFETCH(bool, rounded);
    QFETCH(QString, text);
    QCOMPARE(trace_text(curve, x, y, dy, centred_mapping(zoomBar), end<0, end> 0, rounded), text);
}

void TraceTest::xTellsSamplesApart_data() {
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("before");
    QTest::addColumn<double>("after");
    QTest::addColumn<int>("zoomBar");
    QTest::addColumn<QString>("text");
    const double none = std::nan("");
    QTest::newRow("pixel digits tell them apart") << 0.5 << 0.49 << 0.51 << 0 << "0.5";
    QTest::newRow("zoom 1024: 2E-07 apart") << 2e-7 << 0.0 << 4e-7 << 10 << "2E-07";
    QTest::newRow("zoom 1: 0.0002 apart, as the middle sample's neighbour")
        << 0.0002 << 0.0 << 0.0004 << 0 << "0.0002";
    QTest::newRow("zoom 2^-10: samples 20 apart need no decimals")
        << -1023.7952 << none << -1003.3152 << -10 << "-1024";
    QTest::newRow("zoom 2^-10: samples 0.2 apart") << -1023.7952 << none << -1023.5904 << -10 << "-1023.8";
    QTest::newRow("only the neighbour that sounds alike counts") << 0.0012 << 0.001 << 0.5 << 0 << "0.0012";
    QTest::newRow("no neighbours") << 0.0012 << none << none << 0 << "0.001";
    QTest::newRow("the same x as a neighbour") << 0.5 << 0.5 << none << 0 << "0.5";
}

void TraceTest::xTellsSamplesApart() {
    QFETCH(double, x);
    QFETCH(double, before);
    QFETCH(double, after);
    QFETCH(int, zoomBar);
    QFETCH(QString, text);
    QCOMPARE(trace_x_number(x, before, after, centred_mapping(zoomBar)), text);
}

void TraceTest::programs_data() {
    QTest::addColumn<QString>("program");
    for (const QString& p : programs()) QTest::newRow(qPrintable(p)) << p;
}

// Tab from Go reaches the surface in both windows' focus orders.
void TraceTest::tabReachesSurface() {
    QFETCH(QString, program);
    Plot p(program);
    QVERIFY2(p.ok(), p.why().constData());
    p.go_btn->setFocus(Qt::TabFocusReason);
    QTest::keyClick(p.form, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), p.surface());
    // Tab leaves it again: the trace keys take no Tab.
    QTest::keyClick(p.surface(), Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != p.surface());
}

// Each move is announced as the description of the surface: the sample it
// stands on, in the house form.
void TraceTest::walksSampleBySampleAndByTenths() {
    QFETCH(QString, program);
    Plot p(program);
    QVERIFY2(p.ok(), p.why().constData());
    const int n = p.count();
    QVERIFY(n >= 100);
    QVERIFY(p.focus_surface());
    QVERIFY(!p.trace().cursor().active());

    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int index;
    };
    const int mid = n / 2, tenth = n / 10;
    const Step steps[] = {{Qt::Key_Right, {}, mid},
                          {Qt::Key_Right, {}, mid + 1},
                          {Qt::Key_Right, {}, mid + 2},
                          {Qt::Key_Left, {}, mid + 1},
                          {Qt::Key_Right, Qt::ShiftModifier, mid + 1 + tenth},
                          {Qt::Key_Left, Qt::ShiftModifier, mid + 1},
                          {Qt::Key_Left, Qt::ShiftModifier, mid + 1 - tenth},
                          {Qt::Key_Home, {}, 1},
                          {Qt::Key_End, {}, n}};
    int from = 0;
    for (const Step& s : steps) {
        p.key(s.key, s.mods);
        QCOMPARE(p.trace().cursor().index(), s.index);
        const bool step = from && s.key != Qt::Key_Home && s.key != Qt::Key_End;
        QCOMPARE(p.description(), step ? p.expected_step(from, s.index) : p.expected(s.index));
        from = s.index;
        // What a screen reader is told: the surface's focused item says the same.
        QCOMPARE(focused_item_text(p.surface()), p.description());
    }
    // Near x = 0 on y = x^3 at zoom 1 the grid's rounding noise is gone: x
    // to four decimals, y and the slope 0.
    p.key(Qt::Key_Home);
    for (int i = 0; i < 5; ++i) p.key(Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(p.trace().cursor().index(), 1 + 5 * tenth);
    const double x = p.graph->samples.sample_x[1 + 5 * tenth];
    QVERIFY(x > 0 && x < 0.025);
    QCOMPARE(p.description(), QStringLiteral("x = ") + format_readout4(x) +
                                  QStringLiteral(", y = 0, 傾き 0、x 軸との交点を通過"));
}

void TraceTest::switchesCurvesAndStopsAtEnds() {
    QFETCH(QString, program);
    Plot p(program);
    QVERIFY2(p.ok(), p.why().constData());
    const int n = p.count();
    QVERIFY(p.focus_surface());
    p.key(Qt::Key_End);
    QCOMPARE(p.description(), p.expected(n));
    QVERIFY(p.description().endsWith(QStringLiteral(", 右端")));
    // quintplot's last dot lights the last column; nestplot rounds x = 1 to
    // the column after that, whose dot lights no pixel of the picture.
    const bool off = program == QLatin1String("nestplot");
    QVERIFY2(p.description().contains(QStringLiteral("x = 1、画面より右, ")) == off,
             qPrintable(p.description()));
    QVERIFY2(p.description().contains(QStringLiteral("画面")) == off, qPrintable(p.description()));
    // y = x^3 at x = 1 is on the top edge; its slope 3 is above the picture.
    p.key(Qt::Key_Down);
    QCOMPARE(p.trace().cursor().curve(), TraceCurve::derivative);
    QCOMPARE(p.description(), p.expected(n, TraceCurve::derivative));
    QVERIFY2(p.description().startsWith(QStringLiteral("導関数 x = ")), qPrintable(p.description()));
    QVERIFY2(
        p.description().contains(QRegularExpression(QStringLiteral(", y' = 2\\.99\\d*、画面より上, 右端$|"
                                                                   ", y' = 3、画面より上, 右端$"))),
        qPrintable(p.description()));
    p.key(Qt::Key_Right);
    p.key(Qt::Key_Right, Qt::ShiftModifier);
    p.key(Qt::Key_Down);
    QCOMPARE(p.trace().cursor().index(), n);
    QCOMPARE(p.trace().cursor().curve(), TraceCurve::derivative);
    p.key(Qt::Key_Up);
    QCOMPARE(p.trace().cursor().curve(), TraceCurve::main);
    QCOMPARE(p.description(), p.expected(n));
    p.key(Qt::Key_Home);
    p.key(Qt::Key_Left);
    p.key(Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(p.trace().cursor().index(), 1);
    QCOMPARE(p.description(), p.expected(1));
    QVERIFY(p.description().endsWith(QStringLiteral(", 左端")));
}

// The point is marked by the overlay's trace marker on the traced curve, on
// the sample's dot, while the surface has the focus; the surface's image is
// never touched.
void TraceTest::markerOverSurfaceNotInImage() {
    QFETCH(QString, program);
    Plot p(program);
    QVERIFY2(p.ok(), p.why().constData());
    GraphOverlay* overlay = &p.graph->overlay();
    QVERIFY(overlay);
    QCoreApplication::processEvents();
    const QImage before = p.surface()->image().copy();
    const quint64 drawings = p.surface()->drawings();
    QVERIFY(p.focus_surface());
    QVERIFY(!p.trace().marker_visible());
    p.key(Qt::Key_Right);
    p.key(Qt::Key_Right, Qt::ShiftModifier);
    QVERIFY(p.trace().marker_visible());
    const SampleStore& s = p.graph->samples;
    const int i = p.trace().cursor().index();
    QCOMPARE(overlay->marker_sample(TraceCurve::main), i);
    QCOMPARE(overlay->marker_sample(TraceCurve::derivative), -1);
    // The dot's pixel as each program's plot pass puts it: nestplot rounds.
    const double round = program == QLatin1String("nestplot") ? 0.5 : 0;
    const auto dot = [&](double y) {
        return QPoint(int(std::floor(p.graph->view.map_x(s.sample_x[i], p.graph->W()) + round)),
                      int(std::floor(p.graph->view.map_y(y, p.graph->H()) + round)));
    };
    QCOMPARE(overlay->marker_pixel(TraceCurve::main), std::optional<QPoint>(dot(s.sample_y[i])));
    p.key(Qt::Key_Down);
    QCOMPARE(overlay->marker_sample(TraceCurve::main), -1);
    QCOMPARE(overlay->marker_pixel(TraceCurve::derivative), std::optional<QPoint>(dot(s.sample_dy[i])));
    QCoreApplication::processEvents();
    QCOMPARE(p.surface()->drawings(), drawings);
    QVERIFY(p.surface()->image() == before);
    // What the screen shows has the mark on it.
    const QImage shown = p.surface()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(shown != before.convertToFormat(QImage::Format_RGB32));

    // The mouse moving over the surface without Shift leaves the mark.
    QTest::mouseMove(p.surface(), QPoint(50, 60));
    QVERIFY(p.trace().marker_visible());
    p.go_btn->setFocus(Qt::TabFocusReason);
    QVERIFY(!p.trace().marker_visible());
    QCOMPARE(overlay->marker_sample(TraceCurve::derivative), -1);
    QVERIFY(p.focus_surface());
    QVERIFY(p.trace().marker_visible());
}

// Ctrl+P plays the curve shown, from left to right, for three seconds; the
// same key again stops it.
void TraceTest::playKeyPlaysAndStops() {
    QFETCH(QString, program);
    Plot p(program);
    QVERIFY2(p.ok(), p.why().constData());
    QTest::keyClick(p.form, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(p.played.size(), std::size_t(1));
    const RecordingOut::Played& play = p.played[0];
    QVERIFY(play.curve);
    QCOMPARE(play.frames, std::int64_t(kPlaySeconds * kSoundRate));
    const SampleStore& s = p.graph->samples;
    const auto expected =
        play_columns(std::span(s.sample_x.data() + 1, s.sample_count),
                     std::span(s.sample_y.data() + 1, s.sample_count), p.graph->drawn().mapping());
    QVERIFY(play.columns == expected);
    QCOMPARE(play.columns.size(), std::size_t(400));
    QVERIFY(play.columns.front().hz < play.columns.back().hz);
    QVERIFY(p.trace().playing());
    QTest::keyClick(p.form, Qt::Key_P, Qt::ControlModifier);
    QVERIFY(!p.trace().playing());
    QCOMPARE(p.played.size(), std::size_t(1));

    // With the trace on the derivative, the derivative is played.
    QVERIFY(p.focus_surface());
    p.key(Qt::Key_Down);
    const std::size_t before = p.played.size();
    QTest::keyClick(p.surface(), Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(p.played.size(), before + 1);
    QVERIFY(p.played.back().curve);
    QVERIFY(p.played.back().columns == play_columns(std::span(s.sample_x.data() + 1, s.sample_count),
                                                    std::span(s.sample_dy.data() + 1, s.sample_count),
                                                    p.graph->drawn().mapping()));
}

// Each move sounds the tone of its sample; a sample outside the picture is
// silent.
void TraceTest::movesSoundTheirSample() {
    QFETCH(QString, program);
    Plot p(program);
    QVERIFY2(p.ok(), p.why().constData());
    QVERIFY(p.focus_surface());
    p.key(Qt::Key_Right);
    QCOMPARE(p.played.size(), std::size_t(1));
    const SampleStore& s = p.graph->samples;
    const PlotMapping m = p.graph->drawn().mapping();
    int i = p.trace().cursor().index();
    QVERIFY(!p.played[0].curve);
    QVERIFY(p.played[0].pcm == tone_pcm(pitch_of(s.sample_y[i], m)));
    p.key(Qt::Key_Right, Qt::ShiftModifier);
    i = p.trace().cursor().index();
    QCOMPARE(p.played.size(), std::size_t(2));
    QVERIFY(p.played[1].pcm == tone_pcm(pitch_of(s.sample_y[i], m)));
    QVERIFY(!p.played[1].pcm.empty());
    // The derivative 3x^2 at the end is above the picture: no tone.
    p.key(Qt::Key_End);
    p.key(Qt::Key_Down);
    QCOMPARE(p.played.size(), std::size_t(4));
    QVERIFY(p.played[3].pcm.empty());
    // A key that moves nothing sounds nothing.
    p.key(Qt::Key_Right);
    QCOMPARE(p.played.size(), std::size_t(4));
    // A tone stops a play.
    QTest::keyClick(p.surface(), Qt::Key_P, Qt::ControlModifier);
    QVERIFY(p.trace().playing());
    p.key(Qt::Key_Left);
    QVERIFY(!p.trace().playing());
}

// After a pan the trace stays in its column and reads the new samples; the
// description tells the new picture until the next move.
void TraceTest::newPictureKeepsTheColumn() {
    Plot p(QStringLiteral("quintplot"));
    QVERIFY2(p.ok(), p.why().constData());
    QVERIFY(p.focus_surface());
    p.key(Qt::Key_Right);
    p.key(Qt::Key_Right, Qt::ShiftModifier);
    const int i = p.trace().cursor().index();
    GraphOverlay* overlay = &p.graph->overlay();
    const int column = overlay->marker_pixel(TraceCurve::main)->x();
    QTest::mouseClick(p.surface(), Qt::LeftButton, {}, QPoint(300, 100));
    QCoreApplication::processEvents();
    QCOMPARE(p.graph->centralx_txt->text(), QStringLiteral("0.5"));
    QCOMPARE(p.trace().cursor().index(), i);
    QCOMPARE(overlay->marker_sample(TraceCurve::main), i);
    QCOMPARE(overlay->marker_pixel(TraceCurve::main)->x(), column);
    QVERIFY2(p.description().contains(QStringLiteral("のグラフ")), qPrintable(p.description()));
    p.key(Qt::Key_Right);
    QCOMPARE(p.description(), p.expected(i + 1));
    const auto& x = p.graph->samples.sample_x;
    QVERIFY(p.description().startsWith(QStringLiteral("x = ") +
                                       trace_x_number(x[i + 1], x[i], x[i + 2], p.graph->drawn().mapping())));
}

void TraceTest::everyMoveSoundsNew_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("zoomSteps");  // Ctrl+Plus, or Ctrl+Minus when negative
    for (const QString& p : programs())
        for (const int steps : {10, 0, -10})
            QTest::newRow(qPrintable(p + QStringLiteral(" at 2^") + QString::number(steps))) << p << steps;
}

// However densely the samples lie under a pixel, no move repeats what was just said.
void TraceTest::everyMoveSoundsNew() {
    QFETCH(QString, program);
    QFETCH(int, zoomSteps);
    Plot p(program);
    QVERIFY2(p.ok(), p.why().constData());
    QVERIFY(p.focus_surface());
    for (int k = 0; k < std::abs(zoomSteps); ++k)
        p.key(zoomSteps > 0 ? Qt::Key_Plus : Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(p.graph->drawn().mapping().zoom, std::ldexp(1.0, zoomSteps));
    const QString zoom =
        zoomSteps < 0 ? QStringLiteral("2 の %1 乗").arg(zoomSteps) : QString::number(1 << zoomSteps);
    QVERIFY2(p.graph->drawn().description().endsWith(QStringLiteral("拡大率 ") + zoom),
             qPrintable(p.graph->drawn().description()));
    QString before;
    for (const Qt::Key k :
         {Qt::Key_Home, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right,
          Qt::Key_Left, Qt::Key_Left, Qt::Key_End, Qt::Key_Left, Qt::Key_Left, Qt::Key_Right}) {
        p.key(k);
        const QString said = focused_item_text(p.surface());
        QVERIFY2(said != before, qPrintable(said));
        before = said;
    }
    // At 2^-10 a pixel is 5 units wide: no x or y carries a digit beyond it.
    if (zoomSteps < 0 && program == QLatin1String("nestplot")) {
        p.key(Qt::Key_Home);
        QVERIFY2(!focused_item_text(p.surface()).contains(QLatin1Char('.')),
                 qPrintable(focused_item_text(p.surface())));
    }
}

// n*x with n = 1e305: values beyond 1.8e304 are said and shown as the finite
// numbers they are, in the trace and the Shift tooltip, slope included.
void TraceTest::hugeValuesAreNumbers() {
    Plot p(QStringLiteral("nestplot"));
    QVERIFY2(p.ok(), p.why().constData());
    nest::con_frm& panel = p.nest->con.get();
    panel.f8lst[1]->write_index(nest::kScale);
    panel.n8txt[1]->write(QStringLiteral("1e305"));
    QTest::mouseClick(p.go_btn, Qt::LeftButton);
    QVERIFY2(p.warnings.isEmpty(), qPrintable(p.warnings.join(QLatin1Char(' '))));
    QVERIFY(p.focus_surface());
    p.key(Qt::Key_End);
    const QString said = focused_item_text(p.surface());
    QCOMPARE(said, QStringLiteral("x = 1、画面より右, y = 1E+305、画面より上, 傾き 1E+305, 右端"));
    p.key(Qt::Key_Down);
    QCOMPARE(focused_item_text(p.surface()),
             QStringLiteral("導関数 x = 1、画面より右, y' = 9.99999999999908E+304、画面より上, 右端"));
    const QPoint at(399, 200);
    QMouseEvent move(QEvent::MouseMove, at, p.surface()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::ShiftModifier);
    QApplication::sendEvent(p.surface(), &move);
    const QString tip = QToolTip::text();
    QVERIFY2(tip.startsWith(QStringLiteral("x = 0.994, y = 9.94000000000002E+304, dy/dx = 1E+305\n")),
             qPrintable(tip));
    QToolTip::hideText();
}

// The keys are new; the mouse pans as before, and the tooltip points to F1.
void TraceTest::mouseStillPansAndTooltipListsKeys() {
    Plot p(QStringLiteral("quintplot"));
    QVERIFY2(p.ok(), p.why().constData());
    QVERIFY(p.focus_surface());
    p.key(Qt::Key_Right);
    QTest::mouseClick(p.surface(), Qt::LeftButton, {}, QPoint(300, 100));
    QCOMPARE(p.graph->centralx_txt->text(), QStringLiteral("0.5"));
    QCOMPARE(p.graph->centraly_txt->text(), QStringLiteral("0.5"));
    const QString tip = p.graph->tip().text(QPointF(300, 250));
    QCOMPARE(tip.section(QLatin1Char('\n'), 1), kPictureKeys);
    QVERIFY(kPictureKeys.startsWith(QStringLiteral("F1")));
}

namespace {
// The libraries mapped into this process.
QByteArray mapped_files() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
}
}  // namespace

// The real sound output, through the plugin of this build, without a sound
// device, whatever this machine has: the keys still work, nothing is played,
// no warning box is shown and Ctrl+P says that no sound can be made. Qt
// Multimedia is loaded with the first sound, not with the program or its
// output. Its audio devices come from the PulseAudio
// server (also PipeWire's), which the client library looks for once, where
// PULSE_SERVER says; a server that does not exist offers no device, and with
// a server named, none is started.
void TraceTest::withoutSoundDeviceNothingPlays() {
    QVERIFY(!mapped_files().contains("libQt6Multimedia"));
    const QByteArray server = qgetenv("PULSE_SERVER");
    const bool had_server = qEnvironmentVariableIsSet("PULSE_SERVER");
    qputenv("PULSE_SERVER", "unix:/nonexistent/tavolan-no-sound-server");
    const auto restore = qScopeGuard([&] {
        if (had_server)
            qputenv("PULSE_SERVER", server);
        else
            qunsetenv("PULSE_SERVER");
    });
    auto app = std::make_unique<quint::QuintplotApp>();
    QStringList warnings;
    app->set_warning_sink([&](const QString& t) { warnings << t; });
    app->set_end_action([] {});
    quint::Form1& form = app->start();
    form.graph->trace().set_audio_out(make_sound_out({QStringLiteral(TAVOLAN_SOUND_PLUGIN)}));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(form.go_btn, Qt::LeftButton);
    Surface* s = form.graph->Picture1;
    s->setFocus(Qt::TabFocusReason);
    QVERIFY(!mapped_files().contains("libQt6Multimedia"));
    QTest::keyClick(s, Qt::Key_Right);
    QTest::keyClick(&form, Qt::Key_P, Qt::ControlModifier);
    QVERIFY(mapped_files().contains("libtavolan_sound"));
    QVERIFY(!form.graph->trace().playing());  // with a device the play would be sounding now
    QCOMPARE(last_announcement(&form), QStringLiteral("音を出せません"));
    QTest::qWait(50);
    QTest::keyClick(&form, Qt::Key_P, Qt::ControlModifier);
    QTest::keyClick(s, Qt::Key_Right);
    QVERIFY(description_of(s).startsWith(QStringLiteral("x = ")));
    QVERIFY(warnings.isEmpty());
    QVERIFY(!QApplication::activeModalWidget());
}

namespace {
// A copy of the sound plugin whose interface id is that of another version,
// in its metadata and in its casts alike.
bool write_plugin_of_other_version(const QString& to) {
    QFile in(QStringLiteral(TAVOLAN_SOUND_PLUGIN)), out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) return false;
    QByteArray bytes = in.readAll();
    const QByteArray iid(TAVOLAN_SOUND_PLUGIN_IID);
    QByteArray other = iid;
    other.back() = other.back() == '9' ? '8' : '9';
    if (!bytes.contains(iid)) return false;
    bytes.replace(iid, other);
    return out.write(bytes) == bytes.size();
}
}  // namespace

void TraceTest::soundPluginThatIsNoneIsPassedOver_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("said");  // what the log says of it, when asked
    QTest::newRow("pipe") << "pipe"
                          << "no regular file";
    QTest::newRow("directory") << "directory"
                               << "is no regular file";
    QTest::newRow("missing") << "missing"
                             << "not found";
    QTest::newRow("library") << "library"
                             << "refused: its interface is \"\"";
    QTest::newRow("plugin of another interface") << "plugin of another interface"
                                                 << "refused: its interface is \"org.qt-project.Qt.QPA";
    QTest::newRow("sound plugin of another version") << "sound plugin of another version"
                                                     << "refused: its interface is";
}

// What stands where the plugin is looked for and is not the sound plugin of
// this version is passed over, and the next path tried. A pipe (or a
// directory) is not even opened: opening a pipe blocks until someone writes.
// A watcher opens the pipe's other end as soon as anyone reads it, which also
// ends a blocked open, so the test never hangs.
void TraceTest::soundPluginThatIsNoneIsPassedOver() {
    QFETCH(QString, what);
    QFETCH(QString, said);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path = dir.filePath(QStringLiteral("libtavolan_sound.so"));
    const QByteArray fifo = QFile::encodeName(path);
    if (what == QLatin1String("pipe")) QVERIFY(::mkfifo(fifo.constData(), 0600) == 0);
    if (what == QLatin1String("directory"))
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("libtavolan_sound.so")));
    if (what == QLatin1String("library"))
        path = QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QStringLiteral("/libQt6Core.so.6");
    if (what == QLatin1String("plugin of another interface"))
        path = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqoffscreen.so");
    if (what == QLatin1String("sound plugin of another version"))
        QVERIFY(write_plugin_of_other_version(path));
    QCOMPARE(QFileInfo::exists(path), what != QLatin1String("missing"));

    const bool mapped = mapped_files().contains(QFile::encodeName(path));
    const bool pipe = what == QLatin1String("pipe");
    std::atomic<bool> done = false, reader_seen = false;
    std::thread watcher([&] {
        while (!done && pipe) {
            const int fd = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);  // ENXIO while no reader
            if (fd >= 0) {
                reader_seen = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    SoundPlugin* alone = nullptr;
    {
        testing::LogRecorder log;
        alone = load_sound_plugin({path});
        QCOMPARE(log.lines().size(), 1);
        QVERIFY2(log.lines()[0].startsWith(QLatin1String("tavolan.graph: sound plugin")) &&
                     log.lines()[0].contains(path) && log.lines()[0].contains(said),
                 qPrintable(log.lines()[0]));
    }
    SoundPlugin* const next = load_sound_plugin({path, QStringLiteral(TAVOLAN_SOUND_PLUGIN)});
    const std::unique_ptr<AudioOut> out = make_sound_out({path});
    out->play_tone(std::vector<std::int16_t>(441, 1000));
    done = true;
    watcher.join();
    QVERIFY(!reader_seen);
    QVERIFY(!alone);
    QVERIFY(next);
    QVERIFY(!out->playing());
    // Its id is read without loading it: no code of another version runs.
    QCOMPARE(mapped_files().contains(QFile::encodeName(path)), mapped);
}

// An unreadable file where the plugin is looked for is passed over as quietly
// as a missing one: nothing on the terminal (Qt's loader would say it could
// not open it). Root reads every file, so root tries it as nobody.
void TraceTest::soundPluginUnreadableIsQuiet() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("libtavolan_sound.so"));
    QVERIFY(QFile::copy(QStringLiteral(TAVOLAN_SOUND_PLUGIN), path));
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0) == 0);
    QProcess child;
    const QStringList args{QStringLiteral("--load-plugin"), path};
    if (::geteuid() == 0)
        child.start(QStringLiteral("setpriv"),
                    QStringList{QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                                QStringLiteral("--clear-groups"), QCoreApplication::applicationFilePath()} +
                        args);
    else
        child.start(QCoreApplication::applicationFilePath(), args);
    QVERIFY(child.waitForFinished(60000));
    const QByteArray err = child.readAllStandardError();
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 0, err.constData());
    QCOMPARE(QString::fromUtf8(err), QString());
}

// The tuner's background apply clears quintplot's surface: the picture is
// then said to be gone, the trace and the points have no curve, and the next
// Go brings them back. nestplot plots its samples again at once.
void TraceTest::clearedPictureHasNoCurve() {
    Plot p(QStringLiteral("quintplot"));
    QVERIFY2(p.ok(), p.why().constData());
    QVERIFY(p.focus_surface());
    p.key(Qt::Key_Right);
    p.key(Qt::Key_T);
    QVERIFY(p.trace().marker_visible());
    QVERIFY(p.graph->overlay().tangent());
    p.key(Qt::Key_M, Qt::ControlModifier);
    QVERIFY(!p.graph->overlay().marks().empty());

    // A word of the test's own, to tell whether the window says anything more.
    announce(p.surface(), QStringLiteral("-"));
    colortune_form& tuner = p.quint->tuner.get();
    tuner.List1->write_index(2);
    QTest::mouseClick(tuner.go_btn, Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(p.description(), kPictureCleared);
    // The vanished graph is not announced.
    QCOMPARE(last_announcement(p.surface()), QStringLiteral("-"));
    QVERIFY(!p.graph->drawn().has_plot());
    QVERIFY(!p.graph->points().plotted());
    QVERIFY(p.graph->overlay().marks().empty());
    QVERIFY(!p.graph->overlay().tangent());

    p.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(p.form));
    QVERIFY(p.focus_surface());
    QVERIFY(!p.trace().marker_visible());
    for (const auto& [key, mods] :
         {std::pair{Qt::Key_Right, Qt::NoModifier}, std::pair{Qt::Key_Z, Qt::NoModifier},
          std::pair{Qt::Key_Right, Qt::ControlModifier}, std::pair{Qt::Key_Return, Qt::NoModifier}}) {
        const QString centre = p.graph->centralx_txt->text();
        p.key(key, mods);
        QCOMPARE(focused_item_text(p.surface()), kNoCurveShown);
        QCOMPARE(p.graph->centralx_txt->text(), centre);  // Enter pans nothing it cannot show
        QVERIFY(!p.trace().marker_visible());
    }
    // The Shift trace finds no curve either.
    QCOMPARE(p.graph->follow_pointer(QPointF(200.5, 200.5), true), 0);

    QTest::mouseClick(p.go_btn, Qt::LeftButton);
    QCoreApplication::processEvents();
    QVERIFY(p.graph->drawn().has_plot());
    QVERIFY(p.description().contains(QStringLiteral("のグラフ")));
    QVERIFY(p.focus_surface());
    p.key(Qt::Key_Right);
    QVERIFY(p.trace().marker_visible());
    QVERIFY(focused_item_text(p.surface()).startsWith(QStringLiteral("x = ")));

    Plot n(QStringLiteral("nestplot"));
    QVERIFY2(n.ok(), n.why().constData());
    colortune_form& nest_tuner = n.nest->tuner.get();
    nest_tuner.List1->write_index(2);
    QTest::mouseClick(nest_tuner.go_btn, Qt::LeftButton);
    QCoreApplication::processEvents();
    QVERIFY(n.graph->drawn().has_plot());
    QVERIFY(n.description().contains(QStringLiteral("のグラフ")));
}

// Enter on the surface pans as a click at the trace point's dot would: its
// column, its row held to the surface; on a point of interest at the point's
// x. The trace then stands on that x, now the centre.
void TraceTest::enterRecentresAsAClickAtTheDot_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("keys");  // r right, e End, h Home, d Down, z Z (a root)
    QTest::addColumn<QPoint>("pixel");  // where the same click goes, worked out by hand below
    // y = x^3 at zoom 1 on 400 x 400: px = 200 + 200x + 0.5, py = 200 - 200y + 0.5.
    QTest::newRow("a sample") << QStringLiteral("quintplot") << QStringLiteral("rrrrrRR") << QPoint(-1, -1);
    QTest::newRow("below the picture")
        << QStringLiteral("quintplot") << QStringLiteral("h") << QPoint(0, 399);
    QTest::newRow("above the picture")
        << QStringLiteral("quintplot") << QStringLiteral("ed") << QPoint(399, 0);
    QTest::newRow("a root") << QStringLiteral("quintplot") << QStringLiteral("hz") << QPoint(200, 200);
    QTest::newRow("rounded dots") << QStringLiteral("nestplot") << QStringLiteral("rRRR") << QPoint(-1, -1);
}

void TraceTest::enterRecentresAsAClickAtTheDot() {
    QFETCH(QString, program);
    QFETCH(QString, keys);
    QFETCH(QPoint, pixel);
    Plot p(program);
    QVERIFY2(p.ok(), p.why().constData());
    QVERIFY(p.focus_surface());
    for (QChar c : keys) {
        switch (c.unicode()) {
        case 'r': p.key(Qt::Key_Right); break;
        case 'R': p.key(Qt::Key_Right, Qt::ShiftModifier); break;
        case 'h': p.key(Qt::Key_Home); break;
        case 'e': p.key(Qt::Key_End); break;
        case 'd': p.key(Qt::Key_Down); break;
        case 'z': p.key(Qt::Key_Z); break;
        }
    }
    const SampleStore& s = p.graph->samples;
    const int i = p.trace().cursor().index();
    const double x = p.trace().stop() >= 0 ? 0.0 : s.sample_x[size_t(i)];
    if (pixel.x() < 0) {
        // On the picture: the dot's own pixel, rounded first by nestplot's rule.
        const double round = program == QLatin1String("nestplot") ? 0.5 : 0;
        const double y = curve_values(s, p.trace().cursor().curve())[size_t(i)];
        pixel = QPoint(int(std::floor(200 + 200 * x + 0.5 + round)),
                       int(std::floor(200 - 200 * y + 0.5 + round)));
        QVERIFY(pixel.y() > 0 && pixel.y() < 399);
    }
    p.key(Qt::Key_Return);
    QCoreApplication::processEvents();
    // The new picture is said, and the point stays on its x, beside the centre.
    QVERIFY(last_announcement(p.surface()).contains(QStringLiteral("中心 (")));
    QCOMPARE(p.trace().cursor().index(), nearest_sample(p.graph->samples, x));
    QVERIFY(p.trace().marker_visible());

    Plot clicked(program);
    QVERIFY2(clicked.ok(), clicked.why().constData());
    QTest::mouseClick(clicked.surface(), Qt::LeftButton, {}, pixel);
    QCOMPARE(p.graph->centralx_txt->text(), clicked.graph->centralx_txt->text());
    QCOMPARE(p.graph->centraly_txt->text(), clicked.graph->centraly_txt->text());
    QVERIFY(p.graph->view.origin_x == clicked.graph->view.origin_x);
    QVERIFY(p.graph->view.origin_y == clicked.graph->view.origin_y);
    QVERIFY(p.graph->centralx_txt->text() != QStringLiteral("0") || pixel.x() == 200);
}

// Ctrl+G says whether the grid is shown now, wherever the keyboard is.
void TraceTest::gridKeySaysWhatItDid() {
    Plot p(QStringLiteral("quintplot"));
    QVERIFY2(p.ok(), p.why().constData());
    QTest::keyClick(p.go_btn, Qt::Key_G, Qt::ControlModifier);
    QVERIFY(p.graph->overlay().grid_shown());
    QCOMPARE(last_announcement(p.surface()), kGridShown);
    QVERIFY(p.focus_surface());
    p.key(Qt::Key_G, Qt::ControlModifier);
    QVERIFY(!p.graph->overlay().grid_shown());
    QCOMPARE(last_announcement(p.surface()), kGridHidden);
}

// The keyboard trace's marker is a hollow square around the dot, nothing like
// the centre cross it may stand on, and its values are written beside it,
// inside the surface, at every scale; export leaves both out.
void TraceTest::markerAndReadoutAtEveryScale_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::Key>("then");  // twenty times, into the corner's pixels
    for (const qreal r : {1.0, 2.0}) {
        const QByteArray scale = "scale " + QByteArray::number(r);
        QTest::newRow(scale + ", centre") << r << Qt::Key_Right << Qt::Key_unknown;    // on the centre cross
        QTest::newRow(scale + ", bottom left") << r << Qt::Key_Home << Qt::Key_Right;  // the readout goes up
        QTest::newRow(scale + ", top right") << r << Qt::Key_End << Qt::Key_Left;      // and to the left
    }
}

void TraceTest::markerAndReadoutAtEveryScale() {
    QFETCH(qreal, ratio);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::Key, then);
    Plot p(QStringLiteral("quintplot"));
    QVERIFY2(p.ok(), p.why().constData());
    p.surface()->set_fixed_pixel_ratio(ratio);
    QVERIFY(p.focus_surface());
    p.key(key);
    for (int k = 0; then != Qt::Key_unknown && k < 20; ++k) p.key(then);
    const GraphOverlay& overlay = p.graph->overlay();
    const std::optional<QPoint> dot = overlay.marker_pixel(TraceCurve::main);
    QVERIFY(dot);
    const QImage picture = p.surface()->image();
    const QImage shown = overlay.composed_image(true);
    QCOMPARE(shown.devicePixelRatio(), ratio);
    const auto at = [&](const QImage& image, double x, double y) {
        return image.pixel(int(x * ratio), int(y * ratio)) & 0xFFFFFF;
    };
    const QRgb ink = overlay_ink(p.surface()->back_colour()).rgb() & 0xFFFFFF;
    const double cx = dot->x() + 0.5, cy = dot->y() + 0.5;
    // The square's edges five pixels out (where on the picture), its corners too.
    for (const auto& [dx, dy] :
         {std::pair{5, 0}, std::pair{-5, 0}, std::pair{0, 5}, std::pair{0, -5}, std::pair{5, 5}}) {
        const double x = cx + dx, y = cy + dy;
        if (x >= 0 && x < 400 && y >= 0 && y < 400) QCOMPARE(at(shown, x, y), ink);
    }
    // Inside it the dot and the picture as drawn; no arm runs in from the edge.
    for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, -1}, std::pair{2, 0}, std::pair{0, 2}})
        if (cx + dx < 400) QCOMPARE(at(shown, cx + dx, cy + dy), at(picture, cx + dx, cy + dy));

    // The readout: the sample's values in the tooltip's colours, wholly inside.
    const std::optional<QRect> rect = overlay.readout_rect();
    QVERIFY(rect);
    QVERIFY(QRect(0, 0, 400, 400).contains(*rect));
    QVERIFY(!rect->contains(*dot));
    const int i = p.trace().cursor().index();
    QCOMPARE(overlay.readout(), sample_text(p.graph->samples, i, p.graph->drawn().mapping()));
    const QRgb base = QToolTip::palette().color(QPalette::ToolTipBase).rgb() & 0xFFFFFF;
    QCOMPARE(at(shown, rect->left() + 2, rect->top() + 2), base);
    QCOMPARE(at(shown, rect->right() - 1, rect->bottom() - 1), base);
    // What is saved or copied has neither.
    QVERIFY(overlay.composed_image(false) == picture);

    // Off the surface's focus both go.
    p.go_btn->setFocus(Qt::TabFocusReason);
    QVERIFY(!overlay.readout_rect());
    QVERIFY(!p.trace().marker_visible());
}

int main(int argc, char** argv) {
    // The child of soundPluginUnreadableIsQuiet: 0 when the file is passed over.
    if (argc == 3 && qstrcmp(argv[1], "--load-plugin") == 0) {
        QCoreApplication application(argc, argv);
        return load_sound_plugin({QString::fromLocal8Bit(argv[2])}) ? 3 : 0;
    }
    QApplication application(argc, argv);
    TraceTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_trace.moc"
