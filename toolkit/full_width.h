#pragma once
// Full-width input in number boxes: a Japanese input method in full-width mode
// types "３", "．", "－", "＋", "Ｅ". A box given this rule turns the full-width
// forms of ASCII (U+FF01 to U+FF5E, and the ideographic space) into their ASCII
// forms as they are typed or pasted, so the box shows and reads "3". The
// number reader itself stays as it is.

#include <QString>
#include <QValidator>

class QLineEdit;

namespace tavolan {

// The text with every full-width ASCII form replaced by its ASCII form; the
// length stays the same, so a cursor position stays valid.
QString ascii_from_full_width(QString text);

// The box's rule, as a validator: QLineEdit runs it on every edit before the
// text changes, so a change event sees only the converted text. Every text is
// acceptable: Return still reaches the box's handlers.
class FullWidthToAscii : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

// Gives the box the rule. The text already in it is left as it is.
void accept_full_width_digits(QLineEdit* box);

}  // namespace tavolan
