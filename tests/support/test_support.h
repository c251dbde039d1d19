#pragma once
// Comparisons the tests share. QCOMPARE on floating point is fuzzy (a float
// passes within a relative 1e-5, so 0xFFFF58 passes for white), which hides
// exactly the faults a test of arithmetic is for: values meant to the last bit
// are compared bit for bit, colours as whole numbers.
#include "toolkit/core/colour.h"
#include "toolkit/core/number_text.h"

#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tavolan::testing {

// The same double to the last bit (a float widens exactly); NaN equals NaN,
// 0 and -0 differ.
inline bool same_bits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

inline QByteArray exact_text(double v) {
    return QByteArray::number(v, 'g', 17);
}

// A colour kept in a floating-point field, as the whole number it must be;
// 0xFFFFFFFF (no colour) when the field holds a fraction or is out of range.
inline Colour as_colour(double v) {
    if (!(v >= 0 && v <= double(kMaxColour)) || std::floor(v) != v) return 0xFFFFFFFFu;
    return Colour(v);
}

// Two images with the same pixels, compared in one colour format (alpha
// included); the surface's image is never copied shallowly, since the
// surface draws straight into its buffer.
inline bool same_pixels(const QImage& a, const QImage& b) {
    return a.size() == b.size() && a.convertToFormat(QImage::Format_ARGB32_Premultiplied) ==
                                       b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The settings file as its writer must leave it: three or four whole lines,
// each ending CR LF, the keys in their order, values as the writer puts them
// (a space, then no exponent or comma; colours whole, at most 0xFFFFFF; the
// font size with four decimals at most). Empty when the bytes are such a file;
// values, when given, receives the numbers read.
inline QString settings_fault(const QByteArray& bytes, std::vector<double>* values = nullptr) {
    static const char* const keys[] = {
        "mainfunctioncolor=", "defffunctioncolor=", "   graphbackcolor=", " equationfontsize="};
    static const QRegularExpression colour(QStringLiteral("^ [0-9]{1,8}$"));
    static const QRegularExpression size(QStringLiteral("^ [0-9]{1,4}(\\.[0-9]{1,4})?$"));
    if (!bytes.endsWith("\r\n")) return QStringLiteral("cut last line");
    const QList<QByteArray> lines = bytes.left(bytes.size() - 2).split('\n');
    if (lines.size() != 3 && lines.size() != 4) return QStringLiteral("%1 lines").arg(lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (i + 1 < lines.size()) {
            if (!line.endsWith('\r')) return QStringLiteral("line %1 without CR LF").arg(i + 1);
            line.chop(1);
        }
        if (!line.startsWith(keys[i])) return QStringLiteral("line %1 has the wrong key").arg(i + 1);
        const QString value = QString::fromLatin1(line.mid(18));
        const double number = parse_number(value);
        if (!(i < 3 ? colour : size).match(value).hasMatch() || (i < 3 && number > kMaxColour))
            return QStringLiteral("line %1 value \"%2\"").arg(i + 1).arg(value);
        if (values) values->push_back(number);
    }
    return {};
}

// Every case of a test class in an empty working directory of its own, all of
// them inside one temporary folder that goes with the class: call
// enter_case() from init(). The working directory the class found is back
// once it is gone.
class CaseDirectories {
public:
    bool valid() const { return dir_.isValid(); }
    // An empty directory named after the running case (and its data row),
    // made afresh and entered.
    bool enter_case() {
        const QString sub = dir_.filePath(QString::fromLatin1(QTest::currentTestFunction()) + '_' +
                                          QString::fromLatin1(QTest::currentDataTag()).replace('/', '_'));
        QDir().mkpath(sub);
        QDir(sub).removeRecursively();
        return QDir().mkpath(sub) && QDir::setCurrent(sub);
    }
    void leave() { QDir::setCurrent(old_cwd_); }
    ~CaseDirectories() { leave(); }

private:
    QTemporaryDir dir_;
    QString old_cwd_ = QDir::currentPath();
};

}  // namespace tavolan::testing

// QCOMPARE for values meant to the last bit: both printed with 17 digits.
#define TAVOLAN_COMPARE_EXACT(actual, expected)                                                            \
    do {                                                                                                   \
        const double tavolan_actual_ = (actual), tavolan_expected_ = (expected);                           \
        if (!::tavolan::testing::same_bits(tavolan_actual_, tavolan_expected_))                            \
            QFAIL(QByteArray(#actual " is " + ::tavolan::testing::exact_text(tavolan_actual_) + ", not " + \
                             ::tavolan::testing::exact_text(tavolan_expected_) + " (" #expected ")")       \
                      .constData());                                                                       \
    } while (false)
