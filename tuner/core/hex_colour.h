#pragma once
// Hexadecimal digits for the colour text of the tuner: two upper-case digits a
// byte, high digit first.

#include <QChar>
#include <QString>

namespace tavolan {

// One hexadecimal digit, '0'..'9' then 'A'..'F'; k outside 0..15 is held to
// that range so a caller's slip never yields a stray character.
QChar gethexchar(int k);

// The two digits of p, high first ("00", "0A", "FF"); p outside 0..255 is held
// to that range.
QString getffstr(int p);

}  // namespace tavolan
