#pragma once
#include <QFont>
#include <QString>

namespace tavolan {

inline const QString kGothic = QStringLiteral("ＭＳ ゴシック");
inline const QString kPGothic = QStringLiteral("ＭＳ Ｐゴシック");

// The windows name two Japanese Gothic faces that Debian does not have; map them
// to the free IPA faces before any window is made, or Japanese text falls back
// to a Latin face.
void install_font_substitutions();

// The substitutions, and the face every control is drawn in where its window
// names none: the Japanese UI Gothic at 9 points, as a Japanese desktop program
// is drawn, rather than the toolkit's wider Latin face, in which several
// captions no longer fit their given sizes. Also the face of message boxes,
// menus and dialogs. Safe to call again.
void install_house_fonts();

// A font of the given face and point size (fractional sizes stay as given).
QFont make_font(const QString& face, double points, bool bold = false);

}  // namespace tavolan
