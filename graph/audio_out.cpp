#include "graph/audio_out.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

namespace tavolan {

namespace {

struct SilentOut : AudioOut {
    void play_curve(std::unique_ptr<CurvePlay>) override {}
    void play_tone(std::vector<std::int16_t>) override {}
    void stop() override {}
    bool playing() const override { return false; }
};

using Factory = AudioOut* (*)();

// The first of the paths that loads as the module. Only a regular file is
// tried: opening a pipe or a device of that name would block the program or
// read from it.
Factory load_factory(const QStringList& paths) {
    // Never unloaded (a QLibrary leaves its library loaded when it goes):
    // outputs made by it live until the program ends.
    static QLibrary library;
    for (const QString& path : paths) {
        if (!QFileInfo(path).isFile()) continue;
        library.setFileName(path);
        if (library.load())
            if (auto f = reinterpret_cast<Factory>(library.resolve("tavolan_sound_out"))) return f;
    }
    return nullptr;
}

std::unique_ptr<AudioOut> make_out(Factory factory) {
    if (AudioOut* out = factory ? factory() : nullptr) return std::unique_ptr<AudioOut>(out);
    return std::make_unique<SilentOut>();
}

}  // namespace

std::unique_ptr<AudioOut> make_sound_out() {
    // The installed module beside the programs (relative to their folder, so
    // an installed tree can move), else the one of the build tree they came
    // from.
    static const Factory factory =
        load_factory({QCoreApplication::applicationDirPath() + QStringLiteral("/" TAVOLAN_SOUND_INSTALLED),
                      QStringLiteral(TAVOLAN_SOUND_BUILT)});
    return make_out(factory);
}

std::unique_ptr<AudioOut> make_sound_out(const QStringList& module_paths) {
    return make_out(load_factory(module_paths));
}

}  // namespace tavolan
