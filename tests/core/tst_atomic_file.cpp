// The atomic file writer: the new file whole or the old one untouched, under
// failing writes, a directory in the way, a read-only old file and a killed
// writer; the temporaries it names after its target and clears when dead.

#include "tests/support/log_recorder.h"
#include "tests/support/test_support.h"
#include "toolkit/core/atomic_file.h"
#include "toolkit/core/logging.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tavolan;

namespace {

constexpr char kTarget[] = "target.txt";

template <size_t N>
QByteArray bytes(const char (&s)[N]) {
    return QByteArray(s, N - 1);  // keeps NUL bytes inside the literal
}

const QByteArray kNew = "first line\r\nsecond line\r\n" + bytes("\0\x7f third\r\n");

std::filesystem::path file() {
    return std::filesystem::path(kTarget);
}

bool replace(const QByteArray& content, const WriteHooks* hooks = nullptr) {
    return replace_file_atomically(file(), std::string_view(content.constData(), size_t(content.size())),
                                   hooks);
}

// Writes a whole file; false if it could not.
bool write_file(const QString& name, const QByteArray& data) {
    QFile f(name);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

bool write_target(const QByteArray& data) {
    return write_file(QString::fromLatin1(kTarget), data);
}

QByteArray read_file() {
    QFile f(QString::fromLatin1(kTarget));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Everything in the working directory apart from the target.
QStringList strays() {
    QStringList names = QDir::current().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    names.removeAll(QString::fromLatin1(kTarget));
    return names;
}

}  // namespace

class AtomicFileTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void writerTargetElsewhere();
    void writerFailsOnDirectory();
    void writerFailsPartway_data();
    void writerFailsPartway();
    void writerKeepsTheOldMode_data();
    void writerKeepsTheOldMode();
    void writerKeepsTheOwnerWhereItMay();
    void writerKilledMidway_data();
    void writerKilledMidway();
    void writerRemovesDeadLeftovers_data();
    void writerRemovesDeadLeftovers();

private:
    testing::CaseDirectories dirs_;
};

void AtomicFileTest::initTestCase() {
    QVERIFY(dirs_.valid());
}

// Every case runs in an empty working directory of its own.
void AtomicFileTest::init() {
    QVERIFY(dirs_.enter_case());
}

void AtomicFileTest::cleanupTestCase() {
    dirs_.leave();
}

// A target in another folder is written there, its temporaries beside it and
// not in the working directory; a path that names no file is refused and
// makes nothing.
void AtomicFileTest::writerTargetElsewhere() {
    QVERIFY(QDir().mkdir(QStringLiteral("sub")));
    QVERIFY(write_file(QStringLiteral("sub/.target.txt.1-1.tmp"), "dead"));
    QVERIFY(write_file(QStringLiteral(".target.txt.2-2.tmp"), "of another target"));
    for (const bool named : {false, true}) {
        WriteHooks hooks;
        hooks.named_temporary = named;
        QVERIFY(replace_file_atomically("sub/target.txt", "in sub\r\n", &hooks));
        QVERIFY(!replace_file_atomically("sub/", "nothing", &hooks));
    }
    QFile f(QStringLiteral("sub/target.txt"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("in sub\r\n"));
    QCOMPARE(QDir(QStringLiteral("sub")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("target.txt")});
    QCOMPARE(strays(), (QStringList{QStringLiteral(".target.txt.2-2.tmp"), QStringLiteral("sub")}));
}

// A directory where the file should be: no one, root included, can replace it.
void AtomicFileTest::writerFailsOnDirectory() {
    QVERIFY(QDir().mkpath(QString::fromLatin1(kTarget)));
    QVERIFY(write_file(QStringLiteral("target.txt/keep"), "kept"));
    // Silent unless a developer asks; then the log says what failed and why.
    QVERIFY(!log_toolkit_core().isDebugEnabled());
    for (const bool named : {false, true}) {
        WriteHooks hooks;
        hooks.named_temporary = named;
        testing::LogRecorder log;
        QVERIFY(!replace(kNew, &hooks));
        QCOMPARE(log.lines().size(), 1);
        QVERIFY2(log.lines()[0].startsWith(QLatin1String("tavolan.toolkit.core: could not replace")) &&
                     log.lines()[0].contains(QLatin1String(kTarget)) &&
                     log.lines()[0].contains(QString::fromLocal8Bit(std::strerror(EISDIR))),
                 qPrintable(log.lines()[0]));
    }
    QVERIFY(QFileInfo(QString::fromLatin1(kTarget)).isDir());
    QFile kept(QStringLiteral("target.txt/keep"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("kept"));
    QCOMPARE(strays(), QStringList());
    QCOMPARE(
        QDir(QString::fromLatin1(kTarget)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{QStringLiteral("keep")});
}

// The disk fails part-way (or only short writes come back): the old file
// stays byte for byte and no temporary file is left.
void AtomicFileTest::writerFailsPartway_data() {
    QTest::addColumn<int>("fail_after");  // bytes taken before the write fails; -1: never
    QTest::addColumn<int>("chunk");       // most bytes one write takes
    QTest::addColumn<bool>("zero_return");
    QTest::addColumn<bool>("fsync_fails");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("named");  // the named temporary, where there is no unnamed file
    for (const bool named : {false, true}) {
        const auto row = [&](const char* tag) {
            return &QTest::newRow(qPrintable(QString::fromLatin1(tag) + (named ? " named" : " unnamed")));
        };
        *row("first byte") << 0 << 1 << false << false << false << named;
        *row("after one byte") << 1 << 4096 << false << false << false << named;
        *row("mid line") << 30 << 7 << false << false << false << named;
        *row("before last byte") << int(kNew.size()) - 1 << 4096 << false << false << false << named;
        *row("write returns 0") << 10 << 4096 << true << false << false << named;
        *row("fsync fails") << -1 << 4096 << false << true << false << named;
        *row("short writes succeed") << -1 << 3 << false << false << true << named;
    }
}

void AtomicFileTest::writerFailsPartway() {
    QFETCH(int, fail_after);
    QFETCH(int, chunk);
    QFETCH(bool, zero_return);
    QFETCH(bool, fsync_fails);
    QFETCH(bool, ok);
    QFETCH(bool, named);
    const QByteArray old = "old file\r\n" + bytes("\0\xff") + "graphbackcolor= 7";
    QVERIFY(write_target(old));

    qint64 taken = 0;
    WriteHooks hooks;
    hooks.named_temporary = named;
    hooks.write = [&](int fd, const char* data, size_t size) -> ssize_t {
        size_t n = std::min(size, size_t(chunk));
        if (fail_after >= 0) {
            if (taken >= fail_after) {
                if (zero_return) return 0;
                errno = ENOSPC;
                return -1;
            }
            n = std::min(n, size_t(fail_after - taken));
        }
        const ssize_t w = ::write(fd, data, n);
        if (w > 0) taken += w;
        return w;
    };
    if (fsync_fails)
        hooks.fsync = [](int) {
            errno = EIO;
            return -1;
        };
    QCOMPARE(replace(kNew, &hooks), ok);
    QCOMPARE(read_file(), ok ? kNew : old);
    QCOMPARE(strays(), QStringList());
}

// The new file keeps the old one's permissions, whatever the umask: a file
// made private stays private. A read-only one is replaced by one its owner
// can write (rename does not ask the old file's mode, so this holds for root
// and for anyone); the special bits are never carried over; without an old
// file the umask decides.
void AtomicFileTest::writerKeepsTheOldMode_data() {
    QTest::addColumn<int>("old");  // -1: no old file
    QTest::addColumn<int>("expected");
    QTest::newRow("private") << 0600 << 0600;
    QTest::newRow("group may read") << 0640 << 0640;
    QTest::newRow("open to all") << 0666 << 0666;
    QTest::newRow("read-only") << 0444 << 0644;
    QTest::newRow("owner may only read") << 0400 << 0600;
    QTest::newRow("set-user-id and sticky dropped") << 05700 << 0700;
    QTest::newRow("no old file") << -1 << 0644;
}

void AtomicFileTest::writerKeepsTheOldMode() {
    QFETCH(int, old);
    QFETCH(int, expected);
    for (const bool named : {false, true}) {
        ::unlink(kTarget);
        if (old >= 0) {
            QVERIFY(write_target("old"));
            QCOMPARE(::chmod(kTarget, mode_t(old)), 0);
        }
        WriteHooks hooks;
        hooks.named_temporary = named;
        const mode_t old_mask = ::umask(022);
        const bool ok = replace_file_atomically(file(), "new\r\n", &hooks);
        ::umask(old_mask);
        QVERIFY(ok);
        QCOMPARE(read_file(), QByteArray("new\r\n"));
        struct stat st {};
        QCOMPARE(::stat(kTarget, &st), 0);
        QVERIFY(S_ISREG(st.st_mode));
        QCOMPARE(int(st.st_mode & 07777), expected);
        QCOMPARE(st.st_uid, ::geteuid());
        QCOMPARE(strays(), QStringList());
    }
}

// Root may give the new file the old one's owner and group, and does.
void AtomicFileTest::writerKeepsTheOwnerWhereItMay() {
    if (::geteuid() != 0) QSKIP("only root may give a file away");
    QVERIFY(write_target("old"));
    QCOMPARE(::chown(kTarget, 65534, 65534), 0);
    QVERIFY(replace_file_atomically(file(), "new\r\n"));
    struct stat st {};
    QCOMPARE(::stat(kTarget, &st), 0);
    QCOMPARE(st.st_uid, uid_t(65534));
    QCOMPARE(st.st_gid, gid_t(65534));
}

// A writer killed at any moment of repeated replacements never leaves the
// file missing or cut: it is always one whole version. At most one temporary
// file is left at a time (only the last killed writer's), and the next write
// removes it.
void AtomicFileTest::writerKilledMidway_data() {
    QTest::addColumn<bool>("named");
    QTest::newRow("unnamed") << false;
    QTest::newRow("named") << true;
}

void AtomicFileTest::writerKilledMidway() {
    QFETCH(bool, named);
    WriteHooks hooks;
    hooks.named_temporary = named;
    QByteArray a = kNew, b = "other version\r\n";
    a += QByteArray(256 * 1024, 'a') + "\r\n";  // large enough to be caught mid-write
    b += QByteArray(96 * 1024, 'b') + "\r\n";
    QVERIFY(write_target(a));

    int kills = 0, changes = 0, left = 0;
    QByteArray last = a;
    QElapsedTimer timer;
    timer.start();
    while (kills < 40 && timer.elapsed() < 20000) {
        const bool start_with_b = last == a;
        const pid_t pid = ::fork();
        QVERIFY(pid >= 0);
        if (pid == 0) {
            for (int i = 0; i < 100000; ++i) replace((i % 2 == 0) == start_with_b ? b : a, &hooks);
            ::_exit(0);
        }
        // On a busy machine the child may need longer to get going: wait
        // longer each time until a replacement has been seen.
        ::usleep(200 + QRandomGenerator::global()->bounded(3000) + (changes == 0 ? kills * 5000 : 0));
        ::kill(pid, SIGKILL);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        ++kills;
        const QByteArray now = read_file();
        QVERIFY2(now == a || now == b,
                 qPrintable(QStringLiteral("after kill %1: %2 bytes").arg(kills).arg(now.size())));
        if (now != last) ++changes;
        last = now;
        const QStringList left_now = strays();
        QVERIFY2(left_now.size() <= 1, qPrintable(left_now.join(' ')));
        for (const QString& stray : left_now)
            QVERIFY2(
                stray.startsWith(QStringLiteral(".target.txt.")) && stray.endsWith(QStringLiteral(".tmp")),
                qPrintable(stray));
        left += int(left_now.size());
    }
    qInfo("%d kills, %d changes seen, %d left a temporary file", kills, changes, left);
    QVERIFY(kills >= 10);
    QVERIFY2(changes > 0, "the writer never got to replace the file");
    QVERIFY(replace(kNew, &hooks));
    QCOMPARE(strays(), QStringList());
    QCOMPARE(read_file(), kNew);
}

// The clean-up before each write removes the dead temporaries of the target's
// own name pattern, and only those: other names, other kinds of file and a
// temporary whose writer still holds it stay.
void AtomicFileTest::writerRemovesDeadLeftovers_data() {
    QTest::addColumn<bool>("named");
    QTest::newRow("unnamed") << false;
    QTest::newRow("named") << true;
}

void AtomicFileTest::writerRemovesDeadLeftovers() {
    QFETCH(bool, named);
    const QStringList dead = {QStringLiteral(".target.txt.123-0.tmp"),
                              QStringLiteral(".target.txt.4194304-99.tmp")};
    const QStringList kept = {
        QStringLiteral("target.txt.bak"),      QStringLiteral(".target.txt.12-3.tmp.bak"),
        QStringLiteral(".target.txt.x-1.tmp"), QStringLiteral(".target.txt.1-.tmp"),
        QStringLiteral(".target.txt.-1.tmp"),  QStringLiteral(".target.txt.12.tmp"),
        QStringLiteral(".other.txt.1-2.tmp"),  QStringLiteral(".target.txt.7-7.tmp"),
    };
    for (const QString& name : dead + kept) QVERIFY(write_file(name, "leftover"));
    QVERIFY(QDir().mkdir(QStringLiteral(".target.txt.5-5.tmp")));
    QVERIFY(QFile::link(QStringLiteral("target.txt.bak"), QStringLiteral(".target.txt.6-6.tmp")));
    // A live writer's temporary: its lock is held on an open file of its own.
    const int held = ::open(".target.txt.7-7.tmp", O_RDONLY | O_CLOEXEC);
    QVERIFY(held >= 0);
    QCOMPARE(::flock(held, LOCK_EX | LOCK_NB), 0);

    WriteHooks hooks;
    hooks.named_temporary = named;
    QVERIFY(replace(kNew, &hooks));
    QCOMPARE(read_file(), kNew);
    QStringList expected = kept;
    expected << QStringLiteral(".target.txt.5-5.tmp") << QStringLiteral(".target.txt.6-6.tmp");
    expected.sort();
    QStringList now = strays();
    now.sort();
    QCOMPARE(now, expected);

    // Once its writer is gone, the next write removes it too.
    ::close(held);
    QVERIFY(replace("again\r\n", &hooks));
    QVERIFY(!QFile::exists(QStringLiteral(".target.txt.7-7.tmp")));
}

QTEST_GUILESS_MAIN(AtomicFileTest)
#include "tst_atomic_file.moc"
