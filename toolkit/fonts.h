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

// A font of the given face and point size (fractional sizes stay as given).
QFont make_font(const QString& face, double points, bool bold = false);

}  // namespace tavolan
