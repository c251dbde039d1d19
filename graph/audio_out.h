#pragma once
// The thin layer that plays what the pure sound code makes. AudioOut is the
// seam: the programs use the sound output, tests put a recorder in its place.

#include "graph/sonify.h"

#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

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

// The desktop's default sound output, through Qt Multimedia in a module
// loaded at the first call: its libraries and the sound server's stay out of
// the programs' start-up. Where the module or a sound device is missing, an
// output that plays nothing, and says nothing.
std::unique_ptr<AudioOut> make_sound_out();
// The same from the first of these paths that is a regular file and loads as
// the module.
std::unique_ptr<AudioOut> make_sound_out(const QStringList& module_paths);

}  // namespace tavolan
