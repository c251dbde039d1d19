// The curve as sound: the PCM of a play and of a trace tone, checked on the
// samples themselves, and one play written as a WAV file that sox reads.
#include "graph/core/curve_play.h"
#include "graph/core/sample_store.h"
#include "graph/core/sonify.h"
#include "tests/support/run_tool.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using namespace tavolan;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
constexpr int kWidth = 400;
constexpr std::int64_t kFrames = std::int64_t(kPlaySeconds * kSoundRate);

std::function<double(double)> curve(const QString& name) {
    if (name == "x^3") return [](double x) { return x * x * x; };
    if (name == "-x") return [](double x) { return -x; };
    if (name == "x") return [](double x) { return x; };
    if (name == "x/2") return [](double x) { return x / 2; };
    if (name == "2x") return [](double x) { return 2 * x; };
    if (name == "x^2+0.5") return [](double x) { return x * x + 0.5; };
    if (name == "1/x") return [](double x) { return 1 / x; };
    if (name == "sqrt x") return [](double x) { return x < 0 ? kNaN : std::sqrt(x); };
    if (name == "inf right") return [](double x) { return x > 0.5 ? kInf : x / 2; };
    if (name == "x-0.5") return [](double x) { return x - 0.5; };
    return {};
}

// A pass of n samples over the picture at zoom 1 (or as given), as the
// programs sample it, and the play's columns.
struct Pass {
    SampleStore s;
    Viewport v;
    PlotMapping m;
    Pass(const std::function<double(double)>& f, int n = 1000, int zoom_bar = 0) {
        v.init(kWidth, kWidth);
        v.set_zoom_exponent(zoom_bar, kWidth, kWidth);
        v.compute_centre(kWidth, kWidth);
        sample_grid(
            s, v, n, [](double, double) {}, [&](int k, double x, double) { s.sample_y[k] = f(x); });
        m = PlotMapping::of(v, kWidth, kWidth);
    }
    std::vector<PlayColumn> columns() const {
        return play_columns(std::span(s.sample_x.data() + 1, s.sample_count),
                            std::span(s.sample_y.data() + 1, s.sample_count), m);
    }
};

std::int64_t frame_of_column(int c) {
    return c * kFrames / kWidth;
}

const double kToneMax = kToneLevel * 32767;

// The pitch of a stretch of PCM from its rising zero crossings, placed
// between frames; NaN where it holds fewer than three (silence) or a click.
double pitch(const std::vector<std::int16_t>& pcm, std::int64_t from, std::int64_t to) {
    std::vector<double> crossings;
    for (std::int64_t i = from + 1; i < to; ++i) {
        if (std::abs(pcm[i]) > kToneMax + 1) return kNaN;
        if (pcm[i - 1] < 0 && pcm[i] >= 0)
            crossings.push_back(double(i - 1) + pcm[i - 1] / double(pcm[i - 1] - pcm[i]));
    }
    if (crossings.size() < 3) return kNaN;
    return double(crossings.size() - 1) * kSoundRate / (crossings.back() - crossings.front());
}

// Pitches of consecutive stretches of a tenth of a second, clicks left out.
std::vector<double> pitches(const std::vector<std::int16_t>& pcm) {
    std::vector<double> out;
    const std::int64_t step = kSoundRate / 10;
    for (std::int64_t at = 0; at + step <= std::int64_t(pcm.size()); at += step) {
        const double p = pitch(pcm, at, at + step);
        if (!std::isnan(p)) out.push_back(p);
    }
    return out;
}

double rms(const std::vector<std::int16_t>& pcm, std::int64_t from, std::int64_t to) {
    double sum = 0;
    for (std::int64_t i = from; i < to; ++i) sum += double(pcm[i]) * pcm[i];
    return std::sqrt(sum / double(std::max<std::int64_t>(1, to - from)));
}

using testing::run_tool;

// The number after "label" on its line of sox's output.
double sox_value(const QString& out, const QString& label) {
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        if (!line.trimmed().startsWith(label)) continue;
        return line.section(QLatin1Char(':'), 1).trimmed().section(QLatin1Char(' '), 0, 0).toDouble();
    }
    return kNaN;
}

}  // namespace

class SonifyTest : public QObject {
    Q_OBJECT
private slots:
    void pitchScale_data();
    void pitchScale();
    void pitchFollowsCurve_data();
    void pitchFollowsCurve();
    void silentWhereNoCurve_data();
    void silentWhereNoCurve();
    void clicksAtCrossings_data();
    void clicksAtCrossings();
    void lengthAndEnds_data();
    void lengthAndEnds();
    void tonesJoinWithoutJumps();
    void incrementalIsWhole();
    void coarseGridAndRescaledPicture();
    void traceTone();
    void wavFileReadsBackInSox();
};

// Bottom edge 200 Hz, top edge 1600 Hz, logarithmic in between: the middle of
// the picture is the geometric mean.
void SonifyTest::pitchScale_data() {
    QTest::addColumn<double>("y");
    QTest::addColumn<int>("zoomBar");
    QTest::addColumn<double>("hz");
    const PlotMapping m = Pass(curve("x")).m;
    QTest::newRow("bottom edge") << m.y_at(400) << 0 << 200.0;
    QTest::newRow("top edge") << m.y_at(0) << 0 << 1600.0;
    QTest::newRow("middle") << m.y_at(200) << 0 << std::sqrt(200.0 * 1600);
    QTest::newRow("a quarter up") << m.y_at(300) << 0 << 200 * std::pow(8.0, 0.25);
    QTest::newRow("above") << 1.1 << 0 << 0.0;
    QTest::newRow("below") << -1.1 << 0 << 0.0;
    QTest::newRow("NaN") << kNaN << 0 << 0.0;
    QTest::newRow("infinity") << kInf << 0 << 0.0;
    QTest::newRow("huge") << 1e300 << 0 << 0.0;
    QTest::newRow("zoomed in, 0.1 near the top")
        << 0.1 << 3 << 200 * std::pow(8.0, 1 - (200 - 0.1 * 1600 + 0.5) / 400);
}

void SonifyTest::pitchScale() {
    QFETCH(double, y);
    QFETCH(int, zoomBar);
    QFETCH(double, hz);
    QCOMPARE(pitch_of(y, Pass(curve("x"), 10, zoomBar).m), hz);
}

// Measured on the PCM, a tenth of a second at a time: the pitch moves one way
// across the whole play, from near 200 Hz to near 1600 Hz or back.
void SonifyTest::pitchFollowsCurve_data() {
    QTest::addColumn<QString>("f");
    QTest::addColumn<int>("samples");
    QTest::addColumn<bool>("rising");
    QTest::newRow("x^3") << "x^3" << 10000 << true;
    QTest::newRow("x^3, 100 samples") << "x^3" << 100 << true;
    QTest::newRow("-x") << "-x" << 1000 << false;
}

void SonifyTest::pitchFollowsCurve() {
    QFETCH(QString, f);
    QFETCH(int, samples);
    QFETCH(bool, rising);
    const std::vector<std::int16_t> pcm = render_play(Pass(curve(f), samples).columns());
    const std::vector<double> p = pitches(pcm);
    QVERIFY2(p.size() >= 25, qPrintable(QString::number(p.size())));
    for (std::size_t i = 1; i < p.size(); ++i) {
        // A flat stretch (x^3 near 0) may read a hair lower from one tenth to the next.
        const double step = rising ? p[i] - p[i - 1] : p[i - 1] - p[i];
        QVERIFY2(step > -0.002 * p[i],
                 qPrintable(QStringLiteral("%1: %2 then %3").arg(i).arg(p[i - 1]).arg(p[i])));
    }
    const double low = rising ? p.front() : p.back(), high = rising ? p.back() : p.front();
    QVERIFY2(low > 195 && low < 260, qPrintable(QString::number(low)));
    QVERIFY2(high > 1250 && high < 1610, qPrintable(QString::number(high)));
}

// Silence (every frame 0) where the curve is above or below the picture, not
// a number or infinite; a tone where it is in the picture. Columns given as
// [from, to) with a few columns' margin for the fades.
void SonifyTest::silentWhereNoCurve_data() {
    QTest::addColumn<QString>("f");
    QTest::addColumn<QList<int>>("silent");  // pairs of columns
    QTest::addColumn<QList<int>>("sounding");
    QTest::newRow("2x leaves at both sides") << "2x" << QList<int>{0, 99, 302, 400} << QList<int>{102, 298};
    QTest::newRow("sqrt: NaN left of 0") << "sqrt x" << QList<int>{0, 199} << QList<int>{202, 400 - 2};
    QTest::newRow("infinite right of 0.5") << "inf right" << QList<int>{302, 400} << QList<int>{0 + 2, 298};
}

void SonifyTest::silentWhereNoCurve() {
    QFETCH(QString, f);
    QFETCH(QList<int>, silent);
    QFETCH(QList<int>, sounding);
    const std::vector<std::int16_t> pcm = render_play(Pass(curve(f)).columns());
    for (qsizetype i = 0; i + 1 < silent.size(); i += 2)
        for (std::int64_t k = frame_of_column(silent[i]); k < frame_of_column(silent[i + 1]); ++k)
            QVERIFY2(pcm[k] == 0, qPrintable(QStringLiteral("frame %1 is %2").arg(k).arg(pcm[k])));
    for (qsizetype i = 0; i + 1 < sounding.size(); i += 2) {
        const std::int64_t a = frame_of_column(sounding[i]), b = frame_of_column(sounding[i + 1]);
        QVERIFY(rms(pcm, a, b) > 0.6 * kToneMax / std::sqrt(2.0));
    }
}

// A click (the only frames above a tone's peak) where the curve crosses the
// x axis, none where it stays on one side or jumps across at a pole.
void SonifyTest::clicksAtCrossings_data() {
    QTest::addColumn<QString>("f");
    QTest::addColumn<QList<int>>("clickColumns");
    QTest::newRow("x at 0") << "x" << QList<int>{200};
    QTest::newRow("x^3 at 0") << "x^3" << QList<int>{200};
    QTest::newRow("x-0.5 at 0.5") << "x-0.5" << QList<int>{300};
    QTest::newRow("x^2+0.5 never") << "x^2+0.5" << QList<int>{};
    QTest::newRow("1/x: a pole is no crossing") << "1/x" << QList<int>{};
    QTest::newRow("sqrt x: starting at 0 is no crossing") << "sqrt x" << QList<int>{};
}

void SonifyTest::clicksAtCrossings() {
    QFETCH(QString, f);
    QFETCH(QList<int>, clickColumns);
    const std::vector<std::int16_t> pcm = render_play(Pass(curve(f)).columns());
    QList<int> found;  // columns where a run of loud frames starts
    bool in_click = false;
    for (std::int64_t k = 0; k < kFrames; ++k) {
        const bool loud = std::abs(pcm[k]) > kToneMax + 1;
        if (loud && !in_click) found << int(k * kWidth / kFrames);
        in_click = loud;
    }
    // The sample nearest x = 0 may fall a hair either side of it.
    QCOMPARE(found.size(), clickColumns.size());
    for (qsizetype i = 0; i < found.size(); ++i)
        QVERIFY2(std::abs(found[i] - clickColumns[i]) <= 1, qPrintable(QString::number(found[i])));
    for (int c : found) {
        // The click's peak is its own level, whatever the tone is doing.
        std::int16_t peak = 0;
        for (std::int64_t k = frame_of_column(c); k < frame_of_column(c + 1); ++k)
            peak = std::max(peak, pcm[k]);
        QCOMPARE(peak, std::int16_t(std::lround(kClickLevel * 32767)));
    }
}

// Three seconds whatever the picture's width, starting and ending in silence.
void SonifyTest::lengthAndEnds_data() {
    QTest::addColumn<int>("columns");
    QTest::newRow("400") << 400;
    QTest::newRow("401") << 401;
    QTest::newRow("1") << 1;
    QTest::newRow("1600") << 1600;
    QTest::newRow("more columns than frames") << 200000;
}

void SonifyTest::lengthAndEnds() {
    QFETCH(int, columns);
    const std::vector<std::int16_t> pcm =
        render_play(std::vector<PlayColumn>(std::size_t(columns), {1000, false}));
    QCOMPARE(std::int64_t(pcm.size()), kFrames);
    QCOMPARE(pcm.front(), std::int16_t(0));
    QCOMPARE(pcm.back(), std::int16_t(0));
    QVERIFY(rms(pcm, kFrames / 4, kFrames * 3 / 4) > 0.9 * kToneMax / std::sqrt(2.0));
    QVERIFY(render_play({}).size() == std::size_t(kFrames));
    for (std::int16_t s : render_play({})) QCOMPARE(s, std::int16_t(0));
}

// The tone keeps its phase from column to column: no step between two frames
// is larger than the steepest part of the highest tone, even while the pitch
// changes at every column.
void SonifyTest::tonesJoinWithoutJumps() {
    const std::vector<std::int16_t> pcm = render_play(Pass(curve("x^2+0.5"), 10000).columns());
    const double steepest = 1.01 * 2 * M_PI * kHighHz / kSoundRate * kToneMax;
    double largest = 0;
    for (std::size_t i = 1; i < pcm.size(); ++i)
        largest = std::max(largest, std::fabs(double(pcm[i] - pcm[i - 1])));
    QVERIFY2(largest <= steepest, qPrintable(QStringLiteral("%1 > %2").arg(largest).arg(steepest)));
    // Columns of 200 then 1600 Hz: the jump in pitch makes no jump in level.
    std::vector<PlayColumn> steps;
    for (int c = 0; c < kWidth; ++c) steps.push_back({c % 2 ? kHighHz : kLowHz, false});
    const std::vector<std::int16_t> alternating = render_play(steps);
    for (std::size_t i = 1; i < alternating.size(); ++i)
        QVERIFY(std::fabs(double(alternating[i] - alternating[i - 1])) <= steepest);
}

// The player reads a play a buffer at a time; the pieces are the whole.
void SonifyTest::incrementalIsWhole() {
    const std::vector<PlayColumn> columns = Pass(curve("x^3")).columns();
    const std::vector<std::int16_t> whole = render_play(columns);
    CurvePlay play(columns);
    std::vector<std::int16_t> pieces;
    std::vector<std::int16_t> buffer(4093);
    while (!play.at_end()) {
        const std::size_t n = play.render(buffer);
        QVERIFY(n > 0);
        pieces.insert(pieces.end(), buffer.begin(), buffer.begin() + std::ptrdiff_t(n));
    }
    QCOMPARE(play.render(buffer), std::size_t(0));
    QVERIFY(pieces == whole);
}

// 100 samples over 400 columns still give every column a value; samples that
// cover only part of a (rescaled) picture leave the rest silent.
void SonifyTest::coarseGridAndRescaledPicture() {
    const Pass coarse(curve("x/2"), 100);
    for (const PlayColumn& c : coarse.columns()) QVERIFY(c.hz > 0);

    Pass wide(curve("x"), 1000);
    wide.m.w = 800;  // the same samples in a picture twice as wide, origin kept
    const std::vector<PlayColumn> columns = wide.columns();
    QCOMPARE(columns.size(), std::size_t(800));
    for (int c = 0; c < 800; ++c) {
        // The samples map to columns -200 .. 600: the columns right of them are silent.
        const bool covered = c <= 601;
        QVERIFY2((columns[c].hz > 0) == covered, qPrintable(QString::number(c)));
    }
}

void SonifyTest::traceTone() {
    const std::vector<std::int16_t> pcm = tone_pcm(440);
    QCOMPARE(std::int64_t(pcm.size()), std::llround(kTraceToneSeconds * kSoundRate));
    QCOMPARE(pcm.front(), std::int16_t(0));
    QCOMPARE(pcm.back(), std::int16_t(0));
    // Away from the fades, where the level is too low for whole 16-bit steps.
    const double p = pitch(pcm, 300, std::int64_t(pcm.size()) - 300);
    QVERIFY2(std::fabs(p - 440) < 1, qPrintable(QString::number(p)));
    QVERIFY(tone_pcm(0).empty());
    QVERIFY(tone_pcm(kNaN).empty());
}

// What sox reads from the file is what was made: one channel of 16-bit PCM
// at the rate, three seconds long, and no louder than the click.
void SonifyTest::wavFileReadsBackInSox() {
    const QString sox = QStandardPaths::findExecutable(QStringLiteral("sox"));
    if (sox.isEmpty()) QSKIP("sox is not installed (scripts/install-deps installs it)");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("x3.wav"));
    const std::vector<std::int16_t> pcm = render_play(Pass(curve("x^3")).columns());
    const std::string bytes = wav_file(pcm);
    QCOMPARE(bytes.size(), 44 + pcm.size() * 2);
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
    }
    const testing::ToolRun info = run_tool(sox, {QStringLiteral("--i"), path}, 60000);
    QCOMPARE(info.code, 0);
    QCOMPARE(sox_value(info.output, QStringLiteral("Channels")), 1.0);
    QCOMPARE(sox_value(info.output, QStringLiteral("Sample Rate")), double(kSoundRate));
    QVERIFY2(info.output.contains(QStringLiteral("Precision      : 16-bit")), qPrintable(info.output));
    QVERIFY2(info.output.contains(QStringLiteral("Signed Integer PCM")), qPrintable(info.output));
    QVERIFY2(info.output.contains(QStringLiteral("= %1 samples").arg(kFrames)), qPrintable(info.output));

    const testing::ToolRun stat = run_tool(sox, {path, QStringLiteral("-n"), QStringLiteral("stat")}, 60000);
    QCOMPARE(stat.code, 0);
    QCOMPARE(sox_value(stat.output, QStringLiteral("Samples read")), double(kFrames));
    QCOMPARE(sox_value(stat.output, QStringLiteral("Length (seconds)")), kPlaySeconds);
    const double max = sox_value(stat.output, QStringLiteral("Maximum amplitude"));
    QVERIFY2(std::fabs(max - kClickLevel) < 0.001, qPrintable(stat.output));
    const double rms_amplitude = sox_value(stat.output, QStringLiteral("RMS     amplitude"));
    QVERIFY2(rms_amplitude > 0.8 * kToneLevel / std::sqrt(2.0) && rms_amplitude < kToneLevel / std::sqrt(2.0),
             qPrintable(stat.output));
}

QTEST_GUILESS_MAIN(SonifyTest)
#include "tst_sonify.moc"
