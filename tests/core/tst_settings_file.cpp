// nestplot's settings file: the reader against hand-made and hostile files,
// and the exact bytes the writer puts out. The atomic replacement itself is
// the writer's own test (tst_atomic_file).

#include "nestplot/core/settings_file.h"
#include "nestplot/core/settings_reader.h"
#include "tests/support/run_tool.h"
#include "tests/support/test_support.h"
#include "toolkit/core/atomic_file.h"
#include "toolkit/core/number_text.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

using namespace tavolan;
using namespace tavolan::nest;

namespace {

// Records every value handed over, in order, as "main=255 font=21.75", and
// the values themselves to the last bit.
struct Recorder : SettingsSink {
    // One "name=value" entry for each call, separated by single blanks. The order of calls is part
    // of what the cases compare.
    QString log;
    // Kept beside the log because text may hide a difference in the last bits. readerInPieces
    // compares both.
    QList<double> values;
    // Appends to the log and to the values together, so entry n of one belongs to entry n of the
    // other. The blank goes in only before a second or later entry, which leaves an empty log as
    // the sign that nothing was applied.
    void add(const char* what, double v) {
        if (!log.isEmpty()) log += ' ';
        log += QLatin1String(what) + '=' + format_qnumber(v);
        values.append(v);
    }
    // The setters neither clamp nor round, so every limit seen in an expected log is the work of
    // the code that calls them.
    void set_main_colour(Colour c) override { add("main", c); }
    void set_deriv_colour(Colour c) override { add("deriv", c); }
    void set_back_colour(Colour c) override { add("back", c); }
    void set_equation_font_size(double p) override { add("font", p); }
};

// N counts the terminating NUL of the literal, so "\0=\0x" has N = 5 and gives 4 bytes. An octal
// escape takes up to three octal digits: a digit from 0 to 7 straight after "\0" would become part
// of the escape.
template <size_t N>
QByteArray bytes(const char (&s)[N]) {
    return QByteArray(s, N - 1);  // keeps NUL bytes inside the literal
}

// Serves as input for the reader and as the exact output expected of the writer, so a change here
// moves both sets of cases. Each key with its "=" is padded on the left to 18 characters, and a
// blank stands before each value.
const QByteArray kWorkedExample =
    "mainfunctioncolor= 255\r\ndefffunctioncolor= 131071\r\n"
    "   graphbackcolor= 0\r\n equationfontsize= 21.75\r\n";

// The path is relative, so it means the directory that init() entered for the current case.
std::filesystem::path file() {
    return std::filesystem::path(kSettingsFileName);
}

// Writes a whole file; false if it could not.
bool write_file(const QString& name, const QByteArray& data) {
    // The QFile closes when the function returns, so a reader opened afterwards sees the whole
    // content.
    QFile f(name);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

bool write_settings(const QByteArray& data) {
    return write_file(QString::fromLatin1(kSettingsFileName), data);
}

// The "<missing>" text keeps a file that cannot be opened apart from an empty one in a failed
// comparison.
QByteArray read_file() {
    QFile f(QString::fromLatin1(kSettingsFileName));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Everything in the working directory apart from the settings file.
QStringList strays() {
    // Hidden takes in names that start with a dot, so a temporary file left under such a name is
    // counted as well.
    QStringList names = QDir::current().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    names.removeAll(QString::fromLatin1(kSettingsFileName));
    return names;
}

// The child that reads the settings file in a directory and prints what it
// applied, started under an address-space limit.
constexpr char kReadMode[] = "--read";

// The directory change comes first because this overload of loadcolortext reads from the working
// directory. If it fails, the read is skipped, an empty line is printed and the exit code is 1.
int read_and_print(const char* dir) {
    Recorder r;
    const bool ok = ::chdir(dir) == 0 && loadcolortext(r);
    std::puts(r.log.toLatin1().constData());
    return ok ? 0 : 1;
}

}  // namespace

// Qt Test runs initTestCase once, then init before every data row, and cleanupTestCase last. A
// slot ending in _data fills the table for the slot of the same name without the ending, and
// QFETCH must use the column names and types given there.
class SettingsFileTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void straftereq_data();
    void straftereq();
    void reader_data();
    void reader();
    void readerInWorkingDirectory();
    void readerNothingToRead_data();
    void readerNothingToRead();
    void readerLongLines();
    void readerHugeFile();
    void readerInPieces_data();
    void readerInPieces();
    void readerHugeLineUnderAddressSpaceLimit();
    void writerWorkedExample();
    void settingsLineFormat();
    void writerFontSize_data();
    void writerFontSize();
    void roundTrip_data();
    void roundTrip();

private:
    // Shared by all cases: checked in initTestCase, moved to a new directory in init and left in
    // cleanupTestCase, while the test object still exists.
    testing::CaseDirectories dirs_;
};

// A failure here makes Qt Test pass over all the cases, so none of them writes its files in the
// directory the program was started from.
void SettingsFileTest::initTestCase() {
    QVERIFY(dirs_.valid());
}

// Every case runs in an empty working directory of its own.
void SettingsFileTest::init() {
    QVERIFY(dirs_.enter_case());
}

void SettingsFileTest::cleanupTestCase() {
    dirs_.leave();
}

void SettingsFileTest::straftereq_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("first equals") << QByteArray("a= 1=2") << QByteArray(" 1=2");
    QTest::newRow("equals last") << QByteArray("mainfunctioncolor=") << QByteArray("");
    // Without "=" the whole text comes back, not an empty one. The reader rows for keys without
    // "=" build on this.
    QTest::newRow("no equals") << QByteArray("defffunctioncolor 65280")
                               << QByteArray("defffunctioncolor 65280");
    QTest::newRow("nul kept") << bytes("\0=\0x") << bytes("\0x");
}

void SettingsFileTest::straftereq() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, after);
    // The nest:: is needed: inside the class the plain name finds the test slot. The view is given
    // its length, so a NUL does not end the text early.
    const std::string got = nest::straftereq(std::string_view(text.constData(), size_t(text.size())));
    QCOMPARE(QByteArray(got.data(), qsizetype(got.size())), after);
}

// Each row is a whole file; the log is what the windows receive, in order.
void SettingsFileTest::reader_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("log");
    QTest::newRow("worked example") << kWorkedExample << "main=255 deriv=131071 back=0 font=21.75";
    QTest::newRow("two lines, last without line end")
        << QByteArray(" equationfontsize= 30\r\nmainfunctioncolor= 65280") << "font=30 main=65280";
    // With no "=" the whole line is the value. It starts with a letter, so it reads as 0, and the
    // 65280 further on is never reached.
    QTest::newRow("derivative key without equals") << QByteArray("defffunctioncolor 65280\r\n") << "deriv=0";
    // Keys match in lower case only, so neither line applies anything.
    QTest::newRow("capital keys") << QByteArray("MAINFUNCTIONCOLOR= 255\r\nGraphBackColor= 3\r\n") << "";
    QTest::newRow("blanks passed over") << QByteArray("  mainfunctioncolor=   255\r\n") << "main=255";
    QTest::newRow("equals last") << QByteArray("mainfunctioncolor=\r\n") << "main=0";
    QTest::newRow("empty file") << QByteArray() << "";
    QTest::newRow("no key lines") << QByteArray("hello\r\n= 5\r\n\r\n") << "";
    // All four keys take the text after the first "=", which starts with 12. The order of the
    // calls is main, deriv, back, font, wherever the keys stand in the line.
    QTest::newRow("several keys on one line, in the reader's order")
        << QByteArray("graphbackcolor= 12 equationfontsize= defffunctioncolor mainfunctioncolor=")
        << "main=12 deriv=12 back=12 font=12";
    // The value is "7 mainfunctioncolor= 255", so 7 is applied although 255 stands right behind
    // the key.
    QTest::newRow("value after first equals only") << QByteArray("x=7 mainfunctioncolor= 255") << "main=7";
    // The reader hands over every value as it comes and drops none. The last one wins because the
    // receiver is set again.
    QTest::newRow("last of several wins")
        << QByteArray("mainfunctioncolor= 1\r\nmainfunctioncolor= 2\r\nmainfunctioncolor= 3\r\n")
        << "main=1 main=2 main=3";
    // A lone CR ends a line: otherwise the first line would carry both keys.
    QTest::newRow("LF, CR LF and lone CR")
        << QByteArray(
               "mainfunctioncolor= 1\rdefffunctioncolor= 2\r\n\r\ngraphbackcolor= 3\n"
               " equationfontsize= 9\r")
        << "main=1 deriv=2 back=3 font=9";
    // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Rounding halves up would give 3
    // for the first.
    QTest::newRow("background half even") << QByteArray(
                                                 "graphbackcolor= 2.5\ngraphbackcolor= 3.5\n"
                                                 "graphbackcolor= 2.4999\ngraphbackcolor=-0.5")
                                          << "back=2 back=4 back=2 back=0";
    QTest::newRow("background without number") << QByteArray("graphbackcolor= white") << "back=0";
    // 16777215.5 is a tie whose even neighbour is 16777216, one above the largest colour, so the
    // upper limit must hold after rounding too.
    QTest::newRow("background out of range")
        << QByteArray("graphbackcolor= -1\ngraphbackcolor= 16777215.5\ngraphbackcolor= 1e999")
        << "back=0 back=16777215 back=16777215";
    // Colours are held to 0 .. 16777215, not dropped. 1e999 is a number too large for a double and
    // goes to the top, while the words "nan" and "inf" are no numbers and give 0. "&HFF" is read
    // as hexadecimal, 255.
    QTest::newRow("curve colours hostile")
        << QByteArray(
               "mainfunctioncolor= -5\nmainfunctioncolor= 3.7\nmainfunctioncolor= 99999999\n"
               "mainfunctioncolor= 1e999\nmainfunctioncolor= -1e999\nmainfunctioncolor= nan\n"
               "mainfunctioncolor= inf\nmainfunctioncolor= &HFF\nmainfunctioncolor= 16777215")
        << "main=0 main=4 main=16777215 main=16777215 main=0 main=0 main=0 main=255 main=16777215";
    // Unlike colours, font sizes out of range are left out altogether: nine lines give three
    // entries. 1638 is the last size taken and 1638.5 is already refused.
    QTest::newRow("font sizes hostile")
        << QByteArray(
               "equationfontsize= 0\nequationfontsize= -3\nequationfontsize= 1e9\n"
               "equationfontsize= 1e999\nequationfontsize= nan\nequationfontsize= 1638.5\n"
               "equationfontsize= 1638\nequationfontsize= 9.5\nequationfontsize= 0.0001")
        << "font=1638 font=9.5 font=0.0001";
    // A NUL ends a number, so "7\0 8" gives 7, but it does not end the line or hide a key that
    // follows it.
    QTest::newRow("binary and NUL")
        << bytes("\xff\xfe\0junk\0\x80\nmainfunctioncolor= 7\0 8\n\0\0defffunctioncolor= 9\n\x81\x01")
        << "main=7 deriv=9";
    // A NUL is not passed over as a blank is: the number ends before its first digit, and 255 is
    // not seen.
    QTest::newRow("NUL after equals") << bytes("mainfunctioncolor=\0 255") << "main=0";
}

void SettingsFileTest::reader() {
    QFETCH(QByteArray, content);
    QFETCH(QString, log);
    QVERIFY(write_settings(content));
    Recorder r;
    // True means that the file could be read, not that it held a value: the empty file must also
    // give true, with an empty log.
    QVERIFY(loadcolortext(file(), r));
    QCOMPARE(r.log, log);
}

// The working-directory overload reads "nestcnfg.txt" where the program runs.
void SettingsFileTest::readerInWorkingDirectory() {
    QVERIFY(write_settings("mainfunctioncolor= 5"));
    Recorder r;
    QVERIFY(loadcolortext(r));
    QCOMPARE(r.log, QStringLiteral("main=5"));
}

void SettingsFileTest::readerNothingToRead_data() {
    QTest::addColumn<QString>("kind");
    // Needs no branch in the case itself, since the working directory starts empty.
    QTest::newRow("absent") << "absent";
    QTest::newRow("directory") << "directory";
    QTest::newRow("pipe") << "pipe";      // would hang a blocking open
    QTest::newRow("device") << "device";  // /dev/zero would never end
}

void SettingsFileTest::readerNothingToRead() {
    QFETCH(QString, kind);
    const std::string name(kSettingsFileName);
    if (kind == "directory") {
        // The inner directory makes all levels exist, so the settings file's own name belongs to a
        // directory that is not empty.
        QVERIFY(QDir().mkpath(QStringLiteral("nestcnfg.txt/inner")));
    } else if (kind == "pipe") {
        QCOMPARE(::mkfifo(name.c_str(), 0600), 0);
    } else if (kind == "device") {
        QCOMPARE(::symlink("/dev/zero", name.c_str()), 0);
    }
    Recorder r;
    // The reader must both report failure and leave the receiver untouched, so that settings
    // already in force stay as they are.
    QVERIFY(!loadcolortext(file(), r));
    QCOMPARE(r.log, QString());
}

// A 10 MB line with its keys at the far end, and 10 MB of blanks before a
// value: nothing is cut, and the next line still applies.
void SettingsFileTest::readerLongLines() {
    const qsizetype ten_mb = 10 * 1024 * 1024;
    // The first "=" is the one near the start, so graphbackcolor, found 10 MB later, still takes
    // the 5.
    QByteArray content = "mainfunctioncolor= 5 " + QByteArray(ten_mb, 'x') + " graphbackcolor=\r\n";
    content += "defffunctioncolor=" + QByteArray(ten_mb, ' ') + "6\n";
    content += "x" + QByteArray(ten_mb, '=') + "\n";
    // Ten million ones exceed any font size, so no font entry is expected. The line also has no
    // line end.
    content += "equationfontsize=" + QByteArray(ten_mb, '1');  // a number beyond range
    QVERIFY(write_settings(content));
    Recorder r;
    QVERIFY(loadcolortext(file(), r));
    QCOMPARE(r.log, QStringLiteral("main=5 back=5 deriv=6"));
}

// 100 MB of junk lines (NUL, lone CRs, stray "=") with keys at both ends.
void SettingsFileTest::readerHugeFile() {
    {
        QFile f(QString::fromLatin1(kSettingsFileName));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.write("graphbackcolor= 3\r\n") > 0);
        // Each piece ends with a key that lacks its last letter, so the scanner comes close to a
        // match again and again without one. Whole pieces are added until the block reaches 1 MiB,
        // so no line is cut between blocks.
        QByteArray block;
        while (block.size() < 1024 * 1024) block += bytes("junk\0 = line\rmore junk mainfunctioncolo\n");
        for (int i = 0; i < 100; ++i) QCOMPARE(f.write(block), block.size());
        QVERIFY(f.write("mainfunctioncolor= 42") > 0);
    }
    QElapsedTimer timer;
    timer.start();
    Recorder r;
    QVERIFY(loadcolortext(file(), r));
    QCOMPARE(r.log, QStringLiteral("back=3 main=42"));
    // The time is only reported. No limit is set on it, so a slow machine cannot fail the case.
    qInfo("read 100 MB in %lld ms", timer.elapsed());
}

// Files fed to the reader's scanner in pieces: every line is applied as the
// whole line would be, wherever the cuts fall (in a key, between "=" and the
// value, inside a number, between CR and LF).
void SettingsFileTest::readerInPieces_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("worked example") << kWorkedExample;
    QTest::newRow("several keys on one line")
        << QByteArray("graphbackcolor= 12 equationfontsize= defffunctioncolor mainfunctioncolor=\n");
    QTest::newRow("value after first equals") << QByteArray("x=7 mainfunctioncolor= 255\r\n");
    // Here the value stands before the key, so the scanner must have kept it by the time the key
    // shows that it is wanted.
    QTest::newRow("no equals: the line is the value")
        << QByteArray(" 3 4defffunctioncolor\r\n12defffunctioncolor x\n&hFdefffunctioncolor");
    QTest::newRow("LF, CR LF and lone CR") << QByteArray(
        "mainfunctioncolor= 1\rdefffunctioncolor= 2\r\n\r\ngraphbackcolor= 3\n equationfontsize= 9\r");
    // The "m" that breaks the first match also begins the real key. A scanner that merely dropped
    // the failed match and went on after that letter would miss it.
    QTest::newRow("keys behind their own beginnings") << QByteArray(
        "mainfunctioncolomainfunctioncolor= 3\ngraphbackcolorgraphbackcolor=equationfontsize=4");
    QTest::newRow("broken keys") << QByteArray(
        "mainfunction color= 5\ndefffunctioncolo r= 6\nequationfontsize 7");
    // Blanks may stand inside a number, so a cut can fall between any two of its characters,
    // including the "e" and its sign.
    QTest::newRow("number with blanks, point and exponent")
        << QByteArray("equationfontsize= 0 0 1 2 . 5 0 e + 0 1\ngraphbackcolor=\t2.5e-1x");
    QTest::newRow("hex") << QByteArray("mainfunctioncolor= & h 0 0 F f\ngraphbackcolor=&H");
    QTest::newRow("binary and NUL") << bytes("\xff\0mainfunctioncolor=\0 255\n\0defffunctioncolor= 9\0\x80");
    QTest::newRow("equals last") << QByteArray("graphbackcolor=\r");
    const QByteArray zeros(2000, '0');
    QTest::newRow("long blanks before a value")
        << "mainfunctioncolor=" + QByteArray(5000, ' ') + "255\ngraphbackcolor= 1";
    // Worth about 333.3: the digits alone are near 3.3e-2001, and e2003 brings them back into
    // range. Neither part can be judged before the other is known.
    QTest::newRow("long digit string") << "equationfontsize= 0." + zeros + QByteArray(3000, '3') + "e2003\n";
    // The 2 must outlast 3000 blanks before the key that uses it turns up.
    QTest::newRow("key far behind its value") << "= 2" + QByteArray(3000, ' ') + "defffunctioncolor\n";
    // The exponent is 3 behind 2000 zeros, so the count of its digits says nothing about its size.
    QTest::newRow("long exponent") << "graphbackcolor= 1e" + zeros + "3\r\n";
    QTest::newRow("long line without a key, then a key")
        << QByteArray(4000, 'x') + "=5\nmainfunctioncolor" + QByteArray(3000, '=') + "6";
}

void SettingsFileTest::readerInPieces() {
    QFETCH(QByteArray, content);
    const std::string_view text(content.constData(), size_t(content.size()));
    Recorder whole;
    // The loop runs one past the last byte so that a final line without a line end is applied; the
    // size test stands first, so text[i] is not read there. CR LF gives an extra empty line
    // between the two, which applies nothing.
    for (size_t start = 0, i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\r' || text[i] == '\n') {
            apply_settings_line(text.substr(start, i - start), whole);
            start = i + 1;
        }
    }
    // Gives an empty string when both the log and the exact values agree, otherwise a message that
    // names the cut.
    const auto check = [&](const Recorder& r, const QString& how) {
        return r.log == whole.log && r.values == whole.values
                   ? QString()
                   : how + ": " + r.log + " instead of " + whole.log;
    };
    // Pieces of every size up to past the longest key and its seam, then,
    // for a short file, every choice of two cuts.
    for (size_t size = 1; size <= 40; ++size) {
        Recorder r;
        // A new reader for each size, since it carries the state of an unfinished line from one
        // feed to the next.
        SettingsReader reader(r);
        for (size_t pos = 0; pos < text.size(); pos += size) reader.feed(text.substr(pos, size));
        // Needed for a last line without a line end: only the end of the input shows that it is
        // complete.
        reader.finish();
        const QString fault = check(r, QStringLiteral("pieces of %1").arg(size));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
    // The number of cut pairs grows with the square of the length: 200 bytes already mean 201 *
    // 202 / 2 = 20301 readings.
    if (text.size() > 200) return;
    for (size_t a = 0; a <= text.size(); ++a) {
        // Starting b at a allows an empty middle piece, and the ends of both ranges give empty
        // first and last pieces. An empty feed must change nothing.
        for (size_t b = a; b <= text.size(); ++b) {
            Recorder r;
            SettingsReader reader(r);
            reader.feed(text.substr(0, a));
            reader.feed(text.substr(a, b - a));
            reader.feed(text.substr(b));
            reader.finish();
            const QString fault = check(r, QStringLiteral("cut at %1 and %2").arg(a).arg(b));
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
    }
}

// A file far larger than the address space the reader may use: one line of
// gigabytes (a hole) with a key at each end and its value at the far end,
// then a line. The child is this executable, reading as nestplot reads.
void SettingsFileTest::readerHugeLineUnderAddressSpaceLimit() {
#if defined(__SANITIZE_ADDRESS__)
    QSKIP(
        "AddressSanitizer reserves terabytes of address space for its shadow memory: no address-space limit "
        "can be set under it");
#endif
    const QString prlimit = QStandardPaths::findExecutable(QStringLiteral("prlimit"));
    if (prlimit.isEmpty()) QSKIP("prlimit (util-linux) is not installed");
    // tmpfs reads a hole without filling the page cache with it: there the
    // file can be larger than 4 GiB and still be read in about a second.
    const bool shm = QFileInfo(QStringLiteral("/dev/shm")).isWritable();
    QTemporaryDir huge(shm ? QStringLiteral("/dev/shm/tavolan-settings-XXXXXX")
                           : QDir::tempPath() + QStringLiteral("/tavolan-settings-XXXXXX"));
    QVERIFY(huge.isValid());
    // Both sizes are well above the limit of 1 GiB set below, so the line cannot be held or mapped
    // whole. The shift is done in 64 bits because 5 GiB does not fit in an int.
    const qint64 hole = (shm ? 5 : 3) * (qint64(1) << 30);
    {
        QFile f(huge.filePath(QString::fromLatin1(kSettingsFileName)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.write("defffunctioncolor") > 0);
        QVERIFY(f.resize(hole));
        // resize() makes the file longer but does not move the write position; without the seek
        // the far key would land at the start of the hole.
        QVERIFY(f.seek(hole));
        // The first "=" of the line stands behind the hole, so the key at the start gets its
        // value, 12, only after gigabytes of NUL bytes.
        QVERIFY(f.write("graphbackcolor= 12\r\nmainfunctioncolor= 65280") > 0);
    }
    // The limit is 1 GiB, in bytes, and holds for the program that prlimit starts. The second "--"
    // ends prlimit's own options, so "--read" goes to the child.
    const testing::ToolRun run = testing::run_tool(
        prlimit, {QStringLiteral("--as=%1").arg(qint64(1) << 30), "--",
                  QCoreApplication::applicationFilePath(), QLatin1String(kReadMode), huge.path()});
    // A child that ran out of memory or could not read the file ends with a code other than 0, and
    // its output is shown.
    QVERIFY2(run.code == 0, qPrintable(run.output));
    QCOMPARE(run.output.trimmed(), QStringLiteral("deriv=12 back=12 main=65280"));
}

void SettingsFileTest::writerWorkedExample() {
    QVERIFY(replace_file_atomically(file(), settings_text(255, 131071, 0, 21.75)));
    QCOMPARE(read_file(), kWorkedExample);
    // Without the font, the three colour lines alone.
    QVERIFY(replace_file_atomically(file(), settings_text(255, 131071, 0, std::nullopt)));
    QCOMPARE(read_file(), kWorkedExample.left(kWorkedExample.indexOf(" equationfontsize")));
    // Two replacements have run by now, and neither may leave a temporary file behind.
    QVERIFY(strays().isEmpty());
}

void SettingsFileTest::settingsLineFormat() {
    QCOMPARE(QByteArray::fromStdString(settings_line(kMainColourKey, 16777215)),
             QByteArray("mainfunctioncolor= 16777215\r\n"));
    // A minus sign takes the place of the blank that stands before a positive value.
    QCOMPARE(QByteArray::fromStdString(settings_line("k=", -1.5)), QByteArray("k=-1.5\r\n"));
    for (const auto key : {kMainColourKey, kDerivColourKey, kBackColourKey, kFontSizeKey}) {
        // 18 is the length of "mainfunctioncolor=", and the shorter keys reach it with leading
        // blanks. The "=" must come last, since the value is written straight after the key.
        QCOMPARE(key.size(), size_t(18));
        QCOMPARE(key.back(), '=');
    }
}

// The font line: four decimals at most, no exponent, unusable sizes left out.
void SettingsFileTest::writerFontSize_data() {
    QTest::addColumn<double>("points");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("design size") << 21.75 << QByteArray(" equationfontsize= 21.75\r\n");
    QTest::newRow("whole") << 24.0 << QByteArray(" equationfontsize= 24\r\n");
    QTest::newRow("four decimals") << 21.333333 << QByteArray(" equationfontsize= 21.3333\r\n");
    // Four decimals give 10.0000, and the zeros and the point are then dropped.
    QTest::newRow("rounds up") << 9.99999 << QByteArray(" equationfontsize= 10\r\n");
    QTest::newRow("smallest") << 0.0001 << QByteArray(" equationfontsize= 0.0001\r\n");
    QTest::newRow("largest") << kMaxEquationFontSize << QByteArray(" equationfontsize= 1638\r\n");
    // The size is above zero but would be written as 0, which the reader refuses, so the line is
    // left out.
    QTest::newRow("rounds to zero") << 0.00004 << QByteArray();
    QTest::newRow("zero") << 0.0 << QByteArray();
    QTest::newRow("negative") << -12.0 << QByteArray();
    QTest::newRow("huge") << 1e9 << QByteArray();
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << QByteArray();
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << QByteArray();
}

void SettingsFileTest::writerFontSize() {
    QFETCH(double, points);
    QFETCH(QByteArray, line);
    // The colour lines come from the same function without a font, so only the font line is
    // judged. An empty expected line means that the text ends after the colours.
    const QByteArray colours = QByteArray::fromStdString(settings_text(1, 2, 3, std::nullopt));
    QCOMPARE(QByteArray::fromStdString(settings_text(1, 2, 3, points)), colours + line);
}

// What the writer puts out the reader takes back unchanged.
void SettingsFileTest::roundTrip_data() {
    QTest::addColumn<uint>("main");
    QTest::addColumn<uint>("deriv");
    QTest::addColumn<uint>("back");
    QTest::addColumn<QString>("log");
    QTest::newRow("white main") << 16777215u << 131071u << 0u
                                << "main=16777215 deriv=131071 back=0 font=21.75";
    QTest::newRow("all white") << 16777215u << 16777215u << 16777215u
                               << "main=16777215 deriv=16777215 back=16777215 font=21.75";
    // 0x1000000 is one above white, and 0xFFFFFFFF would be -1 if it passed through a signed
    // 32-bit number, giving 0 instead of white. 0x7FFF is in range and stays 32767.
    QTest::newRow("beyond white is held")
        << 0x1000000u << 0xFFFFFFFFu << 0x7FFFu << "main=16777215 deriv=16777215 back=32767 font=21.75";
}

void SettingsFileTest::roundTrip() {
    QFETCH(uint, main);
    QFETCH(uint, deriv);
    QFETCH(uint, back);
    QFETCH(QString, log);
    QVERIFY(replace_file_atomically(file(), settings_text(main, deriv, back, 21.75)));
    Recorder r;
    QVERIFY(loadcolortext(file(), r));
    QCOMPARE(r.log, log);
}

int main(int argc, char** argv) {
    // Decided before Qt Test sees the arguments, as "--read" is not one of its options. The child
    // needs no application object and leaves without running a case.
    if (argc == 3 && std::strcmp(argv[1], kReadMode) == 0) return read_and_print(argv[2]);
    // Must exist before the cases run: applicationFilePath(), which finds the program for the
    // child, depends on it.
    QCoreApplication app(argc, argv);
    SettingsFileTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_settings_file.moc"
