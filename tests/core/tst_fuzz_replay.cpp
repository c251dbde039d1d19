// Replays every fuzz corpus file through its target's entry point, so the
// inputs that once found faults (and the seeds) run in every build, also
// without clang.
#include "fuzz/fuzz_check.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <string>
#include <vector>

using namespace tavolan::fuzz;

class FuzzReplayTest : public QObject {
    Q_OBJECT
private slots:
    void everyTargetHasACorpus();
    void replay_data();
    void replay();
};

namespace {
QDir corpus_dir(const char* target) {
    return QDir(QStringLiteral(TAVOLAN_FUZZ_CORPUS "/") + target);
}
}  // namespace

void FuzzReplayTest::everyTargetHasACorpus() {
    // A missing corpus directory also lists as empty, so a mistyped or new target name fails here;
    // in replay_data it would merely add no rows and pass unnoticed.
    for (const Target& t : kTargets) QVERIFY2(!corpus_dir(t.name).entryList(QDir::Files).isEmpty(), t.name);
}

void FuzzReplayTest::replay_data() {
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("file");
    for (int i = 0; i < int(std::size(kTargets)); ++i) {
        const QDir dir = corpus_dir(kTargets[i].name);
        // Sorting by name keeps the row order the same between runs. Rows hold the target's index
        // and the path; the bytes are read only in replay.
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
            QTest::newRow(qPrintable(QStringLiteral("%1/%2").arg(kTargets[i].name, name)))
                << i << dir.filePath(name);
    }
}

void FuzzReplayTest::replay() {
    QFETCH(int, target);
    QFETCH(QString, file);
    QFile f(file);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(file));
    const QByteArray bytes = f.readAll();

    std::vector<std::string> failures;
    // The handler holds a reference to the local vector, so it is cleared before QVERIFY2 can
    // return from the function. Failures are gathered rather than thrown, and the first one
    // becomes the message.
    set_failure_handler([&](const std::string& what) { failures.push_back(what); });
    kTargets[target].run(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
    set_failure_handler({});
    QVERIFY2(failures.empty(), failures.empty() ? "" : failures.front().c_str());
}

QTEST_GUILESS_MAIN(FuzzReplayTest)
#include "tst_fuzz_replay.moc"
