/*
 * Clamps a number to one byte, then spells its two halves through one digit helper.
 */
#include "tuner/core/hex_colour.h"

#include <algorithm>

namespace tavolan {

QChar gethexchar(int k) {
    k = std::clamp(k, 0, 15);
    return QChar(k < 10 ? '0' + k : 'A' + (k - 10));
}

QString getffstr(int p) {
    p = std::clamp(p, 0, 255);
    // 202 splits into 12 and 10, giving "CA".
    const QChar digits[2] = {gethexchar(p / 16), gethexchar(p % 16)};
    return QString(digits, 2);
}

}  // namespace tavolan
