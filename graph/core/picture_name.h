#pragma once
// The name the save dialog proposes for the picture.

#include <QString>

namespace tavolan {

// The fallback, or with after_formula a name made from the formula of the
// picture shown when something is plotted.
struct PictureName {
    QString fallback;
    bool after_formula = false;

    // The name for a picture that shows formula (has_plot: something is
    // plotted); program names the fallback when none was given.
    QString proposed(const QString& formula, bool has_plot, const QString& program) const;
};

// The saved picture's name from a formula: blanks dropped, anything but
// letters, digits and . _ + - = ( ) ^ made "_", at most 120 characters, ".png"
// added; the fallback when nothing usable is left.
QString picture_file_name(const QString& formula, const QString& fallback);

}  // namespace tavolan
