#include "graph/widgets/audio_out.h"

#include "graph/sound/sound_plugin.h"
#include "graph/widgets/logging.h"
#include "toolkit/core/unique_fd.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QJsonObject>
#include <QObject>
#include <QPluginLoader>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace tavolan {

namespace {

// Hands the plugin's sink a play as it asks for it, or a ready tone.
class PcmSource : public QIODevice {
public:
    PcmSource(std::unique_ptr<CurvePlay> play, std::vector<std::int16_t> pcm, QObject* parent)
        : QIODevice(parent), play_(std::move(play)), pcm_(std::move(pcm)) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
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

// The output through the plugin, which is looked for at the first sound;
// without it, silence.
class PluginOut : public QObject, public AudioOut {
public:
    explicit PluginOut(QStringList paths) : paths_(std::move(paths)) {}
    ~PluginOut() override { stop(); }

    bool play_curve(std::unique_ptr<CurvePlay> play) override { return start(std::move(play), {}); }
    void play_tone(std::vector<std::int16_t> pcm) override { start(nullptr, std::move(pcm)); }
    void stop() override {
        if (player_) player_->stop();
        if (source_) {
            source_->deleteLater();
            source_ = nullptr;
        }
    }
    bool playing() const override { return player_ && player_->playing(); }

private:
    bool start(std::unique_ptr<CurvePlay> play, std::vector<std::int16_t> pcm) {
        stop();
        if (!ready()) return false;
        if (!play && pcm.empty()) return true;  // silence, as asked
        source_ = new PcmSource(std::move(play), std::move(pcm), this);
        if (player_->play(source_)) return true;
        stop();
        return false;
    }
    bool ready() {
        if (!looked_) {
            looked_ = true;
            if (SoundPlugin* plugin = load_sound_plugin(paths_))
                player_.reset(plugin->make_player(kSoundRate));
        }
        return player_ != nullptr;
    }

    QStringList paths_;
    bool looked_ = false;  // the plugin has been looked for
    std::unique_ptr<SoundPlayer> player_;
    PcmSource* source_ = nullptr;  // what the player reads, while it may
};

}  // namespace

QString sound_plugin_path(const QString& program_dir) {
    return QDir::cleanPath(program_dir + QStringLiteral("/" TAVOLAN_SOUND_PLUGIN_FROM_BIN));
}

std::unique_ptr<AudioOut> make_sound_out() {
    return make_sound_out({sound_plugin_path(QCoreApplication::applicationDirPath())});
}

std::unique_ptr<AudioOut> make_sound_out(const QStringList& plugin_paths) {
    return std::make_unique<PluginOut>(plugin_paths);
}

SoundPlugin* load_sound_plugin(const QStringList& plugin_paths) {
    for (const QString& path : plugin_paths) {
        // Only a regular file that can be read is tried, and quietly passed
        // over otherwise (Qt's loader would say on the terminal that it could
        // not open it): opening a pipe or a device of that name would block the
        // program or read from it, so it is opened without waiting and looked
        // at through that descriptor. The loader is given the absolute path,
        // which it does not look up elsewhere.
        const QFileInfo file(path);
        if (!file.isFile()) {
            qCDebug(log_graph) << "sound plugin" << path
                               << (file.exists() ? "is no regular file" : "not found");
            continue;
        }
        struct stat st {};
        UniqueFd fd{::open(QFile::encodeName(file.absoluteFilePath()).constData(),
                           O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
        if (fd.fd < 0 || ::fstat(fd.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            qCDebug(log_graph) << "sound plugin" << path
                               << "not readable:" << (fd.fd < 0 ? std::strerror(errno) : "no regular file");
            continue;
        }
        // Never unloaded (a loader leaves its plugin loaded when it goes):
        // the players made by it live until the program ends.
        QPluginLoader loader(file.absoluteFilePath());
        // The id is read from the file before any of its code is run.
        const QString iid = loader.metaData().value(QStringLiteral("IID")).toString();
        if (iid != QLatin1String(TAVOLAN_SOUND_PLUGIN_IID)) {
            qCDebug(log_graph) << "sound plugin" << path << "refused: its interface is" << iid
                               << loader.errorString();
            continue;
        }
        if (auto* plugin = qobject_cast<SoundPlugin*>(loader.instance())) {
            qCDebug(log_graph) << "sound plugin loaded from" << path;
            return plugin;
        }
        qCDebug(log_graph) << "sound plugin" << path << "not loaded:" << loader.errorString();
    }
    return nullptr;
}

}  // namespace tavolan
