/*
 * Maps characters one for one, on request or through a validator run on edits.
 */
#include "toolkit/full_width.h"

#include <QLineEdit>

namespace tavolan {

QString ascii_from_full_width(QString text) {
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        // The two ranges run in parallel, 0xFEE0 apart: U+FF13 becomes U+0033, "3".
        if (u >= 0xFF01 && u <= 0xFF5E)
            c = QChar(char16_t(u - 0xFEE0));
        else if (u == 0x3000)
            c = QLatin1Char(' ');
    }
    return text;
}

QValidator::State FullWidthToAscii::validate(QString& input, int&) const {
    for (const QChar c : input) {
        const char16_t u = c.unicode();
        if ((u >= 0xFF01 && u <= 0xFF5E) || u == 0x3000) {
            input = ascii_from_full_width(input);
            break;
        }
    }
    return Acceptable;
}

void accept_full_width_digits(QLineEdit* box) {
    // setValidator takes no ownership; the box, as parent, deletes the validator.
    box->setValidator(new FullWidthToAscii(box));
}

}  // namespace tavolan
