/*
 * Writes a polynomial and its derivative as text, highest power first, leaving out powers whose
 * coefficient is 0.
 */
#include "quintplot/core/polynomial.h"

#include "toolkit/core/number_text.h"

namespace tavolan::quint {

QString polynomial_text(const Coefficients& c) {
    QString text = QStringLiteral(" y   =");
    for (int i = 5; i >= 1; --i) {
        if (c[i] == 0) continue;
        text += format_signed_qnumber(c[i]) + QStringLiteral("(x^") + format_signed_qnumber(i) +
                QStringLiteral(")+");
    }
    // The constant is written even when 0, so the "+" after a power always has something to follow
    // it.
    if (c[0] == 0)
        text += QStringLiteral(" 0");
    else
        text += format_signed_qnumber(c[0]) + QStringLiteral("(x^ 0)");
    return text;
}

QString derivative_text(const Coefficients& c) {
    QString text = QStringLiteral("dy/dx=");
    for (int i = 5; i >= 2; --i) {
        // With only c[3] = 1, the loop writes 3 at power 2, and c[1] = 0 closes the sum.
        if (c[i] == 0) continue;
        text += format_signed_qnumber(i * c[i]) + QStringLiteral("(x^") + format_signed_qnumber(i - 1) +
                QStringLiteral(")+");
    }
    text += format_signed_qnumber(c[1]);
    return text;
}

}  // namespace tavolan::quint
