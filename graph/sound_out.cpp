// The sound output through Qt Multimedia, built as a module of its own that
// the programs load at their first sound (see audio_out.h).
#include "graph/audio_out.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QIODevice>
#include <QMediaDevices>
#include <QObject>
#include <QThread>

#include <algorithm>
#include <cstring>

namespace tavolan {

// Hands the sink a play as it asks for it, or a ready tone.
class PcmSource : public QIODevice {
public:
    PcmSource(std::unique_ptr<CurvePlay> play, std::vector<std::int16_t> pcm, QObject* parent)
        : QIODevice(parent), play_(std::move(play)), pcm_(std::move(pcm)) {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return remaining() * 2 + QIODevice::bytesAvailable(); }
    bool atEnd() const override { return remaining() == 0; }
    std::int64_t remaining() const {
        return play_ ? play_->length() - play_->position() : std::int64_t(pcm_.size()) - pos_;
    }

protected:
    qint64 readData(char* data, qint64 max_bytes) override {
        const std::size_t frames = std::size_t(std::max<qint64>(0, max_bytes / 2));
        if (play_) {
            // The sink's buffer need not be aligned for 16-bit access.
            scratch_.resize(frames);
            const std::size_t n = play_->render(scratch_);
            std::memcpy(data, scratch_.data(), n * 2);
            return qint64(n * 2);
        }
        const std::size_t n = std::min<std::size_t>(frames, std::size_t(remaining()));
        std::memcpy(data, pcm_.data() + pos_, n * 2);
        pos_ += std::int64_t(n);
        return qint64(n * 2);
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::unique_ptr<CurvePlay> play_;
    std::vector<std::int16_t> pcm_;
    std::int64_t pos_ = 0;
    std::vector<std::int16_t> scratch_;
};

// Qt Multimedia's sink fed by a device that makes the PCM as the sink reads
// it. Without a sound device it stays silent and says nothing: the device is
// looked for once, at the first sound.
class SoundOut : public QObject, public AudioOut {
public:
    SoundOut() = default;
    ~SoundOut() override { stop(); }

    void play_curve(std::unique_ptr<CurvePlay> play) override { start(std::move(play), {}); }
    void play_tone(std::vector<std::int16_t> pcm) override { start(nullptr, std::move(pcm)); }
    void stop() override;
    bool playing() const override { return source_ != nullptr; }

private:
    void start(std::unique_ptr<CurvePlay> play, std::vector<std::int16_t> pcm);
    bool ready();

    QAudioSink* sink_ = nullptr;
    PcmSource* source_ = nullptr;
    bool looked_ = false;  // the device has been looked for
};

namespace {

QAudioFormat pcm_format() {
    QAudioFormat f;
    f.setSampleRate(kSoundRate);
    f.setChannelCount(1);
    f.setSampleFormat(QAudioFormat::Int16);
    return f;
}

QtMessageHandler previous_handler = nullptr;

}  // namespace

bool SoundOut::ready() {
    if (looked_) return sink_ != nullptr;
    looked_ = true;
    // Where no sound server runs, the audio backend reports its failed
    // connection on the log; a program without sound is no fault here.
    previous_handler =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& c, const QString& m) {
            if (QThread::currentThread() != QCoreApplication::instance()->thread() && previous_handler)
                previous_handler(type, c, m);
        });
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    const bool usable = !device.isNull() && device.isFormatSupported(pcm_format());
    qInstallMessageHandler(previous_handler);
    if (!usable) return false;
    sink_ = new QAudioSink(device, pcm_format(), this);
    connect(sink_, &QAudioSink::stateChanged, this, [this](QAudio::State state) {
        // The play has been read to its end and heard: free the sink for the next.
        if (state == QAudio::IdleState && source_ && source_->atEnd()) stop();
    });
    return true;
}

void SoundOut::start(std::unique_ptr<CurvePlay> play, std::vector<std::int16_t> pcm) {
    stop();
    if ((!play && pcm.empty()) || !ready()) return;
    source_ = new PcmSource(std::move(play), std::move(pcm), this);
    sink_->start(source_);
    if (sink_->error() != QAudio::NoError) stop();
}

void SoundOut::stop() {
    if (sink_ && sink_->state() != QAudio::StoppedState) sink_->stop();
    if (source_) {
        source_->deleteLater();
        source_ = nullptr;
    }
}

}  // namespace tavolan

// What the loader looks for in the module.
extern "C" Q_DECL_EXPORT tavolan::AudioOut* tavolan_sound_out() {
    return new tavolan::SoundOut;
}
