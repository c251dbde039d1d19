#pragma once
// The thin layer that plays what the pure sound code makes. AudioOut is the
// seam: the programs use the sound output, tests put a recorder in its place.

#include "graph/core/curve_play.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace tavolan {

class SoundPlugin;

class AudioOut {
public:
    virtual ~AudioOut() = default;
    // Each call replaces whatever sounds. A play returns false where no
    // sound can be made (no plugin, no device, no server).
    virtual bool play_curve(std::unique_ptr<CurvePlay> play) = 0;
    virtual void play_tone(std::vector<std::int16_t> pcm) = 0;  // empty: silence
    virtual void stop() = 0;
    virtual bool playing() const = 0;
};

// Where a program in program_dir looks for the sound plugin: the place it is
// installed to beside the programs' folder (bin/ and lib/…/tavolan/), which
// the build tree copies.
QString sound_plugin_path(const QString& program_dir);

// The desktop's default sound output, through the sound plugin beside this
// program, loaded at the first sound: Qt Multimedia's libraries and the sound
// server's stay out of the start-up. Where the plugin or a sound device is
// missing, an output that plays nothing.
std::unique_ptr<AudioOut> make_sound_out();
// The same through the first of these paths that holds the sound plugin.
std::unique_ptr<AudioOut> make_sound_out(const QStringList& plugin_paths);

// The plugin of this interface version in the first of the paths that is a
// regular file and holds one, loaded now and never unloaded; null if none.
SoundPlugin* load_sound_plugin(const QStringList& plugin_paths);

}  // namespace tavolan
