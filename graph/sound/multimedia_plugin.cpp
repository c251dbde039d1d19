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

namespace tavolan {

namespace {

// Qt Multimedia's sink fed by a source that makes the PCM as the sink reads
// it. Without a sound device it stays silent; where no sound server runs, Qt
// Multimedia says so once on the log, at the first play.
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
        source_ = source;
        sink_->start(source);
        if (sink_->error() == QAudio::NoError) return true;
        stop();
        return false;
    }
    void stop() override {
        source_ = nullptr;
        if (sink_ && sink_->state() != QAudio::StoppedState) sink_->stop();
    }
    bool playing() const override { return source_ != nullptr; }

private:
    bool ready() {
        if (looked_) return sink_ != nullptr;
        looked_ = true;
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull() || !device.isFormatSupported(format_)) return false;
        sink_ = new QAudioSink(device, format_, this);
        connect(sink_, &QAudioSink::stateChanged, this, [this](QAudio::State state) {
            // The play has been read to its end and heard: free the sink for the next.
            if (state == QAudio::IdleState && source_ && source_->atEnd()) stop();
        });
        return true;
    }

    QAudioFormat format_;
    QAudioSink* sink_ = nullptr;
    QIODevice* source_ = nullptr;  // the caller's, while it plays
    bool looked_ = false;          // the device has been looked for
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
