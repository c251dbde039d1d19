#pragma once
// The interface of the sound plugin, the root object that the programs load
// with QPluginLoader at their first sound. Its id carries the interface's
// version: a change to this file or to sound_player.h raises it, so that a
// plugin built for another version is passed over, not called.

#include "graph/sound/sound_player.h"

#include <QtPlugin>

namespace tavolan {

class SoundPlugin {
public:
    virtual ~SoundPlugin() = default;
    // A new output at the given frames a second, owned by the caller, who
    // deletes it before the program ends.
    virtual SoundPlayer* make_player(int rate) = 0;
};

}  // namespace tavolan

#define TAVOLAN_SOUND_PLUGIN_IID "org.tavolan.SoundPlugin/1"
Q_DECLARE_INTERFACE(tavolan::SoundPlugin, TAVOLAN_SOUND_PLUGIN_IID)
