/*
 * Maps two Gothic faces to substitutes and makes one of them the application's default font.
 */
#include "toolkit/widgets/fonts.h"

#include <QGuiApplication>

namespace tavolan {

void install_font_substitutions() {
    QFont::insertSubstitution(kGothic, QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(kPGothic, QStringLiteral("IPAPGothic"));
}

void install_house_fonts() {
    static bool installed = false;
    if (installed) return;
    // Set before the work, so a later call returns above and leaves a font chosen since then in
    // place.
    installed = true;
    install_font_substitutions();
    QGuiApplication::setFont(make_font(kPGothic, 9));
}

QFont make_font(const QString& face, double points, bool bold) {
    QFont f(face);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

}  // namespace tavolan
