/*
 * Builds a picture's file name: proposed() settles the fallback first, and picture_file_name()
 * returns it unchanged when the formula yields nothing usable.
 */
#include "graph/core/picture_name.h"

namespace tavolan {

QString PictureName::proposed(const QString& formula, bool has_plot, const QString& program) const {
    QString name = fallback;
    if (name.isEmpty())
        name = (program.isEmpty() ? QStringLiteral("graph") : program) + QStringLiteral(".png");
    if (after_formula && has_plot) return picture_file_name(formula, name);
    return name;
}

QString picture_file_name(const QString& formula, const QString& fallback) {
    static const QString kKept = QStringLiteral("._+-=()^");
    QString name;
    bool usable = false;
    for (const QChar c : formula) {
        if (c.isSpace()) continue;
        const bool alnum = c.unicode() < 128 && c.isLetterOrNumber();
        // One ASCII letter or digit is enough: "x/2" gives "x_2.png", while "(+)" gives the
        // fallback.
        usable = usable || alnum;
        name += alnum || kKept.contains(c) ? c : QLatin1Char('_');
        // The limit does not count ".png", so a name made here can reach 124 characters.
        if (name.size() >= 120) break;
    }
    // No hidden file, and nothing a shell would take for an option.
    while (name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char('-'))) name.remove(0, 1);
    return usable && !name.isEmpty() ? name + QStringLiteral(".png") : fallback;
}

}  // namespace tavolan
