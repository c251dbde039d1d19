// The number boxes' input rule on any text: what it leaves holds nothing it
// would convert again (no disguise survives), it converts each character on
// its own whatever stands beside it, and the ASCII a user typed comes through
// as typed, in its order.
#include "fuzz/fuzz_check.h"
#include "toolkit/core/number_text.h"

#include <QList>
#include <QString>

namespace tavolan::fuzz {

namespace {

std::string utf8(const QString& s) {
    return s.toStdString();
}

}  // namespace

int number_input_target(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString ascii = ascii_number_text(text);
    FUZZ_CHECK(ascii_number_text(ascii) == ascii,
               quoted(utf8(text)) << " became " << quoted(utf8(ascii)) << ", which converts again");

    QString piecewise;
    qsizetype matched = 0;  // how many of the output's characters the ASCII of the input has met
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype units =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        const QString one = text.mid(i, units);
        const QString converted = ascii_number_text(one);
        if (units == 1 && one[0].unicode() < 0x80) {
            FUZZ_CHECK(converted == one,
                       "ASCII " << quoted(utf8(one)) << " became " << quoted(utf8(converted)));
            while (matched < ascii.size() && ascii[matched] != one[0]) ++matched;
            FUZZ_CHECK(matched < ascii.size(),
                       "the ASCII of " << quoted(utf8(text)) << " is not all in " << quoted(utf8(ascii)));
            ++matched;
        }
        FUZZ_CHECK(converted.size() <= units, quoted(utf8(one)) << " grew into " << quoted(utf8(converted)));
        piecewise += converted;
        i += units;
    }
    FUZZ_CHECK(piecewise == ascii, quoted(utf8(text)) << " became " << quoted(utf8(ascii)) << " whole but "
                                                      << quoted(utf8(piecewise)) << " piecewise");

    for (const char32_t c : ascii.toUcs4()) {
        if (c < 0x80) continue;
        const auto category = QChar::category(c);
        FUZZ_CHECK(category != QChar::Separator_Space && category != QChar::Number_DecimalDigit &&
                       category != QChar::Other_Format && category != QChar::Mark_NonSpacing &&
                       category != QChar::Mark_SpacingCombining && category != QChar::Mark_Enclosing &&
                       !(c >= 0xFF01 && c <= 0xFF5E) && !(c >= 0x2010 && c <= 0x2015) && c != 0xFE63 &&
                       c != 0x2212,
                   "U+" << std::hex << std::uint32_t(c) << " survived in " << quoted(utf8(ascii)));
    }
    return 0;
}

}  // namespace tavolan::fuzz
