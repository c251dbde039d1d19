#pragma once
// One output of the sound plugin (sound_plugin.h): it plays 16-bit mono PCM
// that the programs make, read through a QIODevice as the device asks for it,
// so that the plugin holds none of the programs' code.

class QIODevice;

namespace tavolan {

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Stops what sounds and plays source, open for reading and giving signed
    // 16-bit mono frames in the machine's byte order, until its end or
    // stop(); the source must live until then. False where no sound device
    // can play it: the device is looked for once, at the first play.
    virtual bool play(QIODevice* source) = 0;
    virtual void stop() = 0;
    // From a play until its end has been heard, or stop().
    virtual bool playing() const = 0;
};

}  // namespace tavolan
