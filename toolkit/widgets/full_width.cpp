#include "toolkit/widgets/full_width.h"

#include "toolkit/widgets/controls.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QValidator>

#include <algorithm>

namespace tavolan {

namespace {

// The rule as a validator: QLineEdit runs it on every change of its text
// before the change event, and takes the text and cursor it leaves. It
// converts only what the edit brought: the part between what the text has in
// common with the text before it, at its start and at its end. It sees every
// edit, also those ConvertFirst below does not reach (a drop, a middle-button
// paste), which then lose the box's undo steps but never show a disguise.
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

// Converts an edit before the line edit takes it, where it can, so that the
// edit enters the box's undo history as it is shown: a text the validator
// changes is set anew, and the line edit then forgets every undo step. It
// also converts a paste whole before the box's length limit cuts it.
class ConvertFirst final : public QObject {
public:
    explicit ConvertFirst(TextBox* box) : QObject(box), box_(box) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != box_ || box_->isReadOnly()) return false;
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::Paste)) {
                paste(QClipboard::Clipboard);
                return true;
            }
            const QString ascii = ascii_number_text(key->text());
            if (ascii == key->text()) return false;
            if (ascii.isEmpty()) return true;  // an invisible mark types nothing
            QKeyEvent typed(key->type(), key->key(), key->modifiers(), key->nativeScanCode(),
                            key->nativeVirtualKey(), key->nativeModifiers(), ascii, key->isAutoRepeat(),
                            quint16(key->count()), key->device());
            QApplication::sendEvent(box_, &typed);
            key->setAccepted(typed.isAccepted());
            return true;
        }
        case QEvent::InputMethod: {
            auto* input = static_cast<QInputMethodEvent*>(event);
            const QString ascii = ascii_number_text(input->commitString());
            if (ascii == input->commitString()) return false;
            QInputMethodEvent committed(input->preeditString(), input->attributes());
            committed.setCommitString(ascii, input->replacementStart(), input->replacementLength());
            QApplication::sendEvent(box_, &committed);
            return true;
        }
        case QEvent::ContextMenu: {
            // The line edit's own menu, its Paste converting first.
            QMenu* menu = box_->createStandardContextMenu();
            if (!menu) return false;
            for (QAction* action : menu->actions())
                if (action->objectName() == QLatin1String("edit-paste")) {
                    disconnect(action, &QAction::triggered, nullptr, nullptr);
                    connect(action, &QAction::triggered, this, [this] { paste(QClipboard::Clipboard); });
                }
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        default: return false;
        }
    }

private:
    // As the line edit pastes (insert() replaces the selection and is one
    // step of undo), with the text converted before the length limit.
    void paste(QClipboard::Mode mode) {
        const QString text = QGuiApplication::clipboard()->text(mode);
        if (text.isEmpty() && !box_->hasSelectedText()) return;
        box_->insert(ascii_number_text(text));
    }

    TextBox* box_;
};

}  // namespace

void take_number_input(TextBox* box) {
    box->setValidator(new NumberInput(box));
    box->installEventFilter(new ConvertFirst(box));
}

}  // namespace tavolan
