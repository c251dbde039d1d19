// The sound as a real sound server plays it: a private PulseAudio whose only
// sink is a null sink, recorded from the sink's monitor while quintplot is
// used by keys. Each trace tone must be heard whole, and Ctrl+P must play the
// whole curve after tones and after another play. Skipped where PulseAudio
// cannot start, failed under CI=true.
#include "graph/core/sample_store.h"
#include "graph/core/sonify.h"
#include "graph/widgets/audio_out.h"
#include "graph/widgets/graph_view.h"
#include "graph/widgets/keyboard_trace.h"
#include "quintplot/windows/quintplot_app.h"
#include "tests/support/program_fixture.h"
#include "toolkit/widgets/screen_reader.h"
#include "toolkit/widgets/surface.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

using namespace tavolan;

namespace {

constexpr const char* kSink = "tavolan_null";

// One stretch of sound in a recording, in frames.
struct Heard {
    std::int64_t start, length;
};

// The stretches of a recording that are not silence: a run of 5 ms of
// near-zero samples ends one (a tone of 200 Hz crosses zero every 2.5 ms).
std::vector<Heard> stretches(const std::vector<std::int16_t>& pcm) {
    const std::int64_t gap = kSoundRate / 200;
    std::vector<Heard> found;
    std::int64_t start = -1, last_loud = -1;
    for (std::int64_t i = 0; i < std::int64_t(pcm.size()); ++i) {
        if (std::abs(int(pcm[std::size_t(i)])) <= 2) {
            if (start >= 0 && i - last_loud > gap) {
                found.push_back({start, last_loud + 1 - start});
                start = -1;
            }
            continue;
        }
        if (start < 0) start = i;
        last_loud = i;
    }
    if (start >= 0) found.push_back({start, last_loud + 1 - start});
    return found;
}

QString milliseconds(const std::vector<Heard>& heard) {
    QStringList ms;
    for (const Heard& h : heard) ms << QString::number(h.length * 1000 / kSoundRate);
    return ms.join(QLatin1Char(' '));
}

// A private PulseAudio with one null sink of the programs' own format, so
// that the monitor records their samples unchanged, and its recorder.
class SoundServer {
public:
    ~SoundServer() {
        for (QProcess* p : {&recorder_, &daemon_}) {
            if (p->state() == QProcess::NotRunning) continue;
            p->terminate();
            if (!p->waitForFinished(5000)) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    // Empty when the server runs and PULSE_SERVER names it; else why not.
    QString start() {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (daemon.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("parec")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("pactl")).isEmpty())
            return QStringLiteral("pulseaudio or pulseaudio-utils is not installed (scripts/install-deps)");
        if (!dir_.isValid() || !QDir(dir_.path()).mkdir(QStringLiteral("run")) ||
            !QFile::setPermissions(dir_.filePath(QStringLiteral("run")),
                                   QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return QStringLiteral("no temporary folder");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir_.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.filePath(QStringLiteral("run")));
        env.remove(QStringLiteral("PULSE_SERVER"));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        daemon_.setProcessEnvironment(env);
        daemon_.setProcessChannelMode(QProcess::MergedChannels);
        const QString socket = dir_.filePath(QStringLiteral("native"));
        daemon_.start(
            daemon,
            {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
             QStringLiteral("--disable-shm=yes"), QStringLiteral("--log-target=stderr"), QStringLiteral("-L"),
             QStringLiteral("module-null-sink sink_name=%1 rate=%2 channels=1 format=s16le norewinds=1")
                 .arg(QLatin1String(kSink))
                 .arg(kSoundRate),
             QStringLiteral("-L"),
             QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket});
        if (!daemon_.waitForStarted(10000)) return QStringLiteral("pulseaudio did not start");
        server_ = QStringLiteral("unix:") + socket;
        for (int i = 0; i < 100; ++i) {
            QProcess info;
            QProcessEnvironment e = env;
            e.insert(QStringLiteral("PULSE_SERVER"), server_);
            info.setProcessEnvironment(e);
            info.start(QStringLiteral("pactl"), {QStringLiteral("info")});
            if (info.waitForFinished(5000) && info.exitCode() == 0) {
                qputenv("PULSE_SERVER", server_.toLocal8Bit());
                return {};
            }
            if (daemon_.state() == QProcess::NotRunning) break;
            QTest::qWait(100);
        }
        return QStringLiteral("pulseaudio never answered: ") + QString::fromLocal8Bit(daemon_.readAll());
    }

    // Records the sink's monitor until recording() is asked; false if the
    // recorder never delivered a sample.
    bool record() {
        QProcessEnvironment env = daemon_.processEnvironment();
        env.insert(QStringLiteral("PULSE_SERVER"), server_);
        recorder_.setProcessEnvironment(env);
        recorder_.start(
            QStringLiteral("parec"),
            {QStringLiteral("-d"), QLatin1String(kSink) + QStringLiteral(".monitor"), QStringLiteral("--raw"),
             QStringLiteral("--format=s16le"), QStringLiteral("--channels=1"),
             QStringLiteral("--rate=%1").arg(kSoundRate), QStringLiteral("--latency-msec=10")});
        if (!recorder_.waitForStarted(5000)) return false;
        for (int i = 0; i < 100 && recorded_.isEmpty(); ++i) {
            QTest::qWait(50);
            recorded_ += recorder_.readAllStandardOutput();
        }
        return !recorded_.isEmpty();
    }
    // Everything recorded since record(), from the first sample on.
    std::vector<std::int16_t> recording() {
        recorded_ += recorder_.readAllStandardOutput();
        std::vector<std::int16_t> pcm(std::size_t(recorded_.size() / 2));
        std::memcpy(pcm.data(), recorded_.constData(), pcm.size() * 2);
        return pcm;
    }

private:
    QTemporaryDir dir_;
    QProcess daemon_, recorder_;
    QString server_;
    QByteArray recorded_;
};

struct Quint : testing::ProgramFixture<quint::QuintplotApp> {
    Quint() : ProgramFixture(testing::Shown::Active) {}
};

}  // namespace

class SoundTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void tonesAndPlaysAreHeardWhole();
    void withoutSoundCtrlPSaysSo();

private:
    SoundServer server_;
    QString unavailable_;
};

void SoundTest::initTestCase() {
    unavailable_ = server_.start();
}

// Eleven trace moves, a play after them and a second play after the first:
// every tone and both plays are in the recording at their whole length.
void SoundTest::tonesAndPlaysAreHeardWhole() {
    if (!unavailable_.isEmpty()) {
        if (qgetenv("CI") == "true") QFAIL(qPrintable(unavailable_));
        QSKIP(qPrintable(unavailable_));
    }
    Quint q;
    QVERIFY2(q.ok(), q.error());
    KeyboardTrace& trace = q.graph().trace();
    trace.set_audio_out(make_sound_out({QStringLiteral(TAVOLAN_SOUND_PLUGIN)}));
    q.go();
    Surface* s = q.graph().Picture1;
    s->setFocus(Qt::TabFocusReason);
    QVERIFY(server_.record());
    // What each sound is as the program makes it, measured the same way.
    const SampleStore& samples = q.graph().samples;
    const PlotMapping m = q.graph().drawn().mapping();
    std::vector<std::int64_t> expected;
    const int tones = 11;
    for (int i = 0; i < tones; ++i) {
        QTest::keyClick(s, Qt::Key_Right);
        const std::vector<Heard> made =
            stretches(tone_pcm(pitch_of(samples.sample_y[trace.cursor().index()], m)));
        QCOMPARE(made.size(), std::size_t(1));
        expected.push_back(made[0].length);
        QTest::qWait(700);  // the tone and the server's latency, with room
    }
    const std::span<const double> xs(samples.sample_x.data() + 1, std::size_t(samples.sample_count));
    const std::span<const double> ys(samples.sample_y.data() + 1, std::size_t(samples.sample_count));
    const std::vector<Heard> made = stretches(render_play(play_columns(xs, ys, m)));
    QCOMPARE(made.size(), std::size_t(1));  // y = x^3 stays inside the picture: no silence
    expected.push_back(made[0].length);
    expected.push_back(made[0].length);
    QList<bool> started;
    for (int play = 0; play < 2; ++play) {
        QTest::keyClick(s, Qt::Key_P, Qt::ControlModifier);
        started << trace.playing();
        QTRY_VERIFY_WITH_TIMEOUT(!trace.playing(), 10000);
        QTest::qWait(500);
    }
    QCOMPARE(last_announcement(q.form), QStringLiteral("y = 1(x^ 3)+ 0 のグラフ、中心 (0, 0)、拡大率 1"));
    const std::vector<std::int16_t> rec = server_.recording();
    const std::vector<Heard> heard = stretches(rec);
    const QString lengths = QStringLiteral("heard (ms): ") + milliseconds(heard);
    qInfo("%s", qPrintable(lengths));
    QCOMPARE(started, (QList<bool>{true, true}));
    QVERIFY2(heard.size() == expected.size(), qPrintable(lengths));
    // To the frame: nothing of a sound is lost, at its start or its end.
    for (std::size_t i = 0; i < heard.size(); ++i)
        QVERIFY2(heard[i].length == expected[i],
                 qPrintable(lengths + QStringLiteral("; sound %1 has %2 frames, not %3")
                                          .arg(i + 1)
                                          .arg(heard[i].length)
                                          .arg(expected[i])));
    QVERIFY(expected[0] > kSoundRate * 110 / 1000 && expected[tones] > kSoundRate * 29 / 10);
}

// Where no sound server answers, Ctrl+P says once, through the window's
// notice, that no sound can be made; the trace goes on.
void SoundTest::withoutSoundCtrlPSaysSo() {
    Quint q;
    QVERIFY2(q.ok(), q.error());
    KeyboardTrace& trace = q.graph().trace();
    trace.set_audio_out(make_sound_out({QStringLiteral("/nonexistent/libtavolan_sound.so")}));
    q.go();
    Surface* s = q.graph().Picture1;
    s->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(!last_announcement(q.form).isEmpty());
    const QString picture = last_announcement(q.form);
    QTest::keyClick(s, Qt::Key_Right);
    QCOMPARE(last_announcement(q.form), picture);  // a silent tone says nothing
    QTest::keyClick(s, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(last_announcement(q.form), QStringLiteral("音を出せません"));
    QVERIFY(!trace.playing());
    QTest::keyClick(s, Qt::Key_Right);
    QVERIFY(focused_item_text(s).startsWith(QStringLiteral("x = ")));
}

QTEST_MAIN(SoundTest)
#include "tst_sound.moc"
