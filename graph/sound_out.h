#pragma once
// The thin layer that plays what the pure sound code makes. AudioOut is the
// seam: the programs use SoundOut, tests put a recorder in its place.

#include <QObject>
#include <cstdint>
#include <memory>
#include <vector>

#include "sonify.h"

class QAudioSink;

namespace tavolan {

class AudioOut {
public:
    virtual ~AudioOut() = default;
    // Each call replaces whatever sounds.
    virtual void play_curve(std::unique_ptr<CurvePlay> play) = 0;
    virtual void play_tone(std::vector<std::int16_t> pcm) = 0;  // empty: silence
    virtual void stop() = 0;
    virtual bool playing() const = 0;
};

class PcmSource;

// Qt Multimedia's sink fed by a device that makes the PCM as the sink reads
// it. Without a sound device (a headless machine, CI) it stays silent and says
// nothing: the device is looked for once, at the first sound.
class SoundOut : public QObject, public AudioOut {
    Q_OBJECT
public:
    explicit SoundOut(QObject* parent = nullptr);
    ~SoundOut() override;

    void play_curve(std::unique_ptr<CurvePlay> play) override;
    void play_tone(std::vector<std::int16_t> pcm) override;
    void stop() override;
    bool playing() const override;

private:
    void start(std::unique_ptr<CurvePlay> play, std::vector<std::int16_t> pcm);
    bool ready();

    QAudioSink* sink_ = nullptr;
    PcmSource* source_ = nullptr;
    bool looked_ = false;  // the device has been looked for
};

}  // namespace tavolan
