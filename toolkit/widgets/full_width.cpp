#include "toolkit/widgets/full_width.h"

#include "toolkit/widgets/controls.h"

#include <QValidator>

#include <algorithm>

namespace tavolan {

namespace {

// The rule as a validator: QLineEdit runs it on every change of its text
// before the change event, and takes the text and cursor it leaves. It
// converts only what the edit brought: the part between what the text has in
// common with the text before it, at its start and at its end.
class NumberInput final : public QValidator {
public:
    explicit NumberInput(TextBox* box) : QValidator(box), box_(box), before_(box->text()) {
        // The box's text as it stands, not the signal's: a change handler may
        // write the box again while the change is still being announced.
        connect(box, &QLineEdit::textChanged, this, [this] { before_ = box_->text(); });
    }

    State validate(QString& input, int& pos) const override {
        if (box_->writing() || input == before_) return Acceptable;
        const qsizetype most = std::min(input.size(), before_.size());
        qsizetype head = 0;
        while (head < most && input[head] == before_[head]) ++head;
        qsizetype tail = 0;
        while (tail < most - head && input[input.size() - 1 - tail] == before_[before_.size() - 1 - tail])
            ++tail;
        // A character of two code units belongs whole to the edit.
        if (head > 0 && input[head - 1].isHighSurrogate()) --head;
        if (tail > 0 && input[input.size() - tail].isLowSurrogate()) --tail;
        const QString edit = input.mid(head, input.size() - head - tail);
        const QString ascii = ascii_number_text(edit);
        if (ascii == edit) return Acceptable;
        if (pos >= input.size() - tail)
            pos += int(ascii.size() - edit.size());
        else if (pos > head)
            pos = int(head + ascii_number_text(edit.left(pos - head)).size());
        input = input.left(head) + ascii + input.right(tail);
        return Acceptable;
    }

private:
    TextBox* box_;
    QString before_;
};

}  // namespace

QString ascii_number_text(const QString& text) {
    bool plain = true;
    for (const QChar c : text) plain = plain && c.unicode() < 0x80;
    if (plain) return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        char32_t c = text[i].unicode();
        qsizetype units = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            units = 2;
        }
        if (c >= 0xFF01 && c <= 0xFF5E)
            out += QChar(char16_t(c - 0xFEE0));
        else if (c == 0x3000)
            out += QLatin1Char(' ');
        else if (c == 0x2212)
            out += QLatin1Char('-');
        else if (QChar::category(c) == QChar::Other_Format)
            ;
        else if (c >= 0x80 && QChar::category(c) == QChar::Number_DecimalDigit)
            out += QChar(char16_t(u'0' + QChar::digitValue(c)));
        else
            out += text.mid(i, units);
        i += units;
    }
    return out;
}

void take_number_input(TextBox* box) {
    box->setValidator(new NumberInput(box));
}

}  // namespace tavolan
