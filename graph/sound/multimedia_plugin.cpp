// The sound plugin: the desktop's default sound output through Qt
// Multimedia, which only this plugin links, so that its libraries and the
// sound server's stay out of the programs' start-up.
#include "graph/sound/sound_plugin.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#include <QObject>

#include <algorithm>
#include <cstring>

namespace tavolan {

namespace {

// The caller's source followed by silence twice as long as the sink's
// buffer: a sound server starts a stream only once its buffer is full, and
// stopping a stream drops what it still holds, so without this tail a short
// tone would never start and every end would be cut.
class TailedSource : public QIODevice {
public:
    TailedSource(QIODevice* source, qint64 tail_bytes, QObject* parent)
        : QIODevice(parent), source_(source), tail_(tail_bytes & ~qint64(1)) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override {
        return source_->bytesAvailable() + tail_ + QIODevice::bytesAvailable();
    }
    bool atEnd() const override { return source_->atEnd() && tail_ == 0; }
    // The whole tail has been handed over: the caller's sound has been played.
    bool drained() const { return atEnd(); }

protected:
    qint64 readData(char* data, qint64 max_bytes) override {
        max_bytes &= ~qint64(1);
        qint64 n = source_->atEnd() ? 0 : source_->read(data, max_bytes);
        if (n < 0) n = 0;
        if (n == 0 && source_->atEnd()) {
            n = std::min(max_bytes, tail_);
            std::memset(data, 0, std::size_t(n));
            tail_ -= n;
        }
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QIODevice* source_;
    qint64 tail_;
};

// Qt Multimedia's sink fed by a source that makes the PCM as the sink reads
// it; a new sink for every play, since a sink started again after it went
// idle plays late, in pieces or not at all. Without a sound device it stays
// silent; where no sound server runs, Qt Multimedia says so once on the log,
// at the first play.
class MultimediaPlayer : public QObject, public SoundPlayer {
public:
    explicit MultimediaPlayer(int rate) {
        format_.setSampleRate(rate);
        format_.setChannelCount(1);
        format_.setSampleFormat(QAudioFormat::Int16);
    }
    ~MultimediaPlayer() override { stop(); }

    bool play(QIODevice* source) override {
        stop();
        if (!source || !ready()) return false;
        sink_ = new QAudioSink(device_, format_, this);
        // A short buffer keeps a trace tone close to its key.
        sink_->setBufferSize(format_.bytesForDuration(kBufferMicroseconds));
        tailed_ = new TailedSource(source, tail_bytes(), this);
        connect(sink_, &QAudioSink::stateChanged, this, [this, sink = sink_](QAudio::State state) {
            if (sink != sink_) return;
            // The play and its tail have been read: the play has been heard.
            // A sink stopped by a failure (the server gone) sounds no more.
            if ((state == QAudio::IdleState && tailed_ && tailed_->drained()) ||
                (state == QAudio::StoppedState && sink->error() != QAudio::NoError))
                stop();
        });
        sink_->start(tailed_);
        if (sink_->error() == QAudio::NoError) return true;
        stop();
        return false;
    }
    void stop() override {
        if (sink_) {
            sink_->disconnect(this);
            sink_->stop();
            sink_->deleteLater();
            sink_ = nullptr;
        }
        if (tailed_) {
            tailed_->deleteLater();
            tailed_ = nullptr;
        }
    }
    bool playing() const override { return sink_ != nullptr; }

private:
    static constexpr qint64 kBufferMicroseconds = 150000;

    // Silence for the whole buffer the server keeps, and a little more.
    qint64 tail_bytes() const {
        const qint64 buffer =
            std::max<qint64>(sink_->bufferSize(), format_.bytesForDuration(kBufferMicroseconds));
        return 2 * buffer + format_.bytesForDuration(20000);
    }
    bool ready() {
        if (looked_) return !device_.isNull();
        looked_ = true;
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull() || !device.isFormatSupported(format_)) return false;
        device_ = device;
        return true;
    }

    QAudioFormat format_;
    QAudioDevice device_;
    QAudioSink* sink_ = nullptr;      // the current play's, while it sounds
    TailedSource* tailed_ = nullptr;  // the caller's source with its tail
    bool looked_ = false;             // the device has been looked for
};

}  // namespace

class MultimediaPlugin : public QObject, public SoundPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TAVOLAN_SOUND_PLUGIN_IID)
    Q_INTERFACES(tavolan::SoundPlugin)
public:
    SoundPlayer* make_player(int rate) override { return new MultimediaPlayer(rate); }
};

}  // namespace tavolan

#include "multimedia_plugin.moc"
