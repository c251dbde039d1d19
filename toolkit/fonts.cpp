/*
 * Fonts keep the requested face name; Qt consults the substitutions when matching it to an
 * installed family.
 */
#include "fonts.h"

namespace tavolan {

void install_font_substitutions() {
    QFont::insertSubstitution(kGothic, QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(kPGothic, QStringLiteral("IPAPGothic"));
}

QFont make_font(const QString& face, double points, bool bold) {
    QFont f(face);
    // points must be above 0; Qt rejects other sizes.
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

}  // namespace tavolan
