// Every text of every window fits the control that shows it, measured with the
// control's own font as drawn on this platform's faces: captions, wrapped
// labels, buttons, boxes and list items. Run at scale 1 and, by its second
// registration, at scale 2.
#include "nestplot/windows/equ_frm.h"
#include "nestplot/windows/nestplot_app.h"
#include "quintplot/windows/quintplot_app.h"
#include "tests/support/program_fixture.h"
#include "toolkit/widgets/controls.h"
#include "tuner/widgets/colortune_form.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace tavolan;

namespace {

// Measures the text of each direct child control that its window would show, using the control's
// own font metrics, and fails with a list of the texts that do not fit. misfits() walks the
// children, misfit_of() picks the measure by control type and returns a reason or an empty string,
// and a key of title, name and position is looked up in kKnownMisfits. The two test slots bring up
// a program's windows and gather the misfits of all of them before asserting, so one failure
// reports everything. A control type without a branch in misfit_of() counts as fitting.
QString without_mnemonic(QString text) {
    // Doubled ampersands are parked as \x01 before the single ones go, or a literal ampersand
    // would be lost: "A && &B" becomes "A \x01 &B", then "A \x01 B", then "A & B".
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// The part of a control's area that no control stacked above it covers.
QRect visible_part(QWidget* control, QRect area) {
    const QObjectList& siblings = control->parentWidget()->children();
    const QRect own = control->geometry();
    // Qt keeps child widgets in stacking order, so only siblings after this one can lie above it.
    for (qsizetype i = siblings.indexOf(control) + 1; i < siblings.size(); ++i) {
        auto* above = qobject_cast<QWidget*>(siblings[i]);
        if (!above || !above->isVisible() || !above->geometry().intersects(own)) continue;
        // Moved into the control's own coordinates, the ones area is given in.
        const QRect cover = above->geometry().translated(-own.topLeft());
        // A sibling starting right of the area's left edge cuts the right side; otherwise one
        // starting below its top cuts the bottom. With an area from x 0 to 99 and a cover starting
        // at 60, the right edge becomes 59 and the width 60. qMin keeps the tightest cut when
        // several siblings overlap.
        if (cover.left() > area.left())
            area.setRight(qMin(area.right(), cover.left() - 1));
        else if (cover.top() > area.top())
            area.setBottom(qMin(area.bottom(), cover.top() - 1));
    }
    return area;
}

// What does not fit in one control, or an empty text when all of it does.
QString misfit_of(QWidget* control) {
    const QFontMetrics fm = control->fontMetrics();
    // Wrapping breaks at spaces, so a single word is what can still overflow sideways.
    // QRect::right() is inclusive: ink ending at pixel 59 fits a width of 60, ink ending at 60
    // does not.
    auto words_fit = [&](const QString& text, int width) {
        for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (fm.tightBoundingRect(word).right() >= width)
                return QStringLiteral("word \"%1\" wider than %2").arg(word).arg(width);
        return QString();
    };
    // For text on a single line: the ink's right edge is taken from the pen's start, so a left
    // bearing counts, and the height is that of the ink, not of the font's full line.
    auto line_fits = [&](const QString& text, QRect area) {
        const QRect ink = fm.tightBoundingRect(text);
        if (ink.right() >= area.width())
            return QStringLiteral("%1 px wide in %2").arg(ink.right() + 1).arg(area.width());
        if (fm.tightBoundingRect(text).height() > area.height())
            return QStringLiteral("%1 px high in %2")
                .arg(fm.tightBoundingRect(text).height())
                .arg(area.height());
        return QString();
    };

    if (auto* button = qobject_cast<Button*>(control)) {
        const QString text = without_mnemonic(button->text());
        const QRect area = button->caption_area();
        if (QString w = words_fit(text, area.width()); !w.isEmpty()) return w;
        // Only the height is compared, because an overlong word widens this rectangle without
        // adding a line; words_fit() has to catch that case first.
        const QRect need = fm.boundingRect(area, Qt::AlignCenter | Qt::TextWordWrap, text);
        if (need.height() > area.height())
            return QStringLiteral("%1 px of lines in %2").arg(need.height()).arg(area.height());
        return {};
    }
    if (auto* check = qobject_cast<QCheckBox*>(control)) {
        QStyleOptionButton opt;
        opt.initFrom(check);
        opt.text = check->text();
        // The style is asked for the area left beside the indicator, which depends on the option's
        // rectangle and state filled in by initFrom().
        const QRect area = check->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, check);
        return line_fits(without_mnemonic(check->text()), area);
    }
    if (auto* label = qobject_cast<WrapLabel*>(control)) {
        // Lines are wrapped to the uncovered width, so text running beneath a neighbouring control
        // counts as not fitting.
        const QRect area = visible_part(label, label->contentsRect());
        const QStringList lines = label->wrapped_lines(area.width());
        for (const QString& line : lines)
            if (fm.tightBoundingRect(line).right() >= area.width())
                return QStringLiteral("line \"%1\" wider than %2").arg(line, QString::number(area.width()));
        // The lowest inked row, counted from the top: first baseline, one pitch per further line,
        // then the last line's ink below its baseline. Baseline 12, pitch 15, three lines and ink
        // bottom 2 give 12 + 30 + 2 + 1 = 45, which just fits a height of 45. value() yields an
        // empty text for an empty list instead of reading out of range.
        const int ink_bottom = label->first_baseline(lines) + (int(lines.size()) - 1) * label->line_pitch() +
                               fm.tightBoundingRect(lines.value(lines.size() - 1)).bottom() + 1;
        if (ink_bottom > area.height())
            return QStringLiteral("%1 px of lines in %2").arg(ink_bottom).arg(area.height());
        return {};
    }
    if (auto* label = qobject_cast<QLabel*>(control)) {
        if (label->text().isEmpty()) return {};
        const QRect area = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                          -label->margin());
        // Without word wrap the text stays on its line, so the part left uncovered by siblings is
        // what must hold it.
        if (!label->wordWrap()) return line_fits(label->text(), visible_part(label, area));
        if (QString w = words_fit(label->text(), area.width()); !w.isEmpty()) return w;
        const int need =
            fm.boundingRect(area, int(label->alignment()) | Qt::TextWordWrap, label->text()).height();
        if (need > area.height()) return QStringLiteral("%1 px of lines in %2").arg(need).arg(area.height());
        return {};
    }
    if (auto* box = qobject_cast<QLineEdit*>(control)) {
        // The box's own text area: the style's contents less the box's margins.
        const QRect area = box->contentsRect().adjusted(2, 1, -2, -1);
        // The font's full height is used, so the result does not depend on which letters the box
        // holds at the moment.
        if (fm.height() > area.height())
            return QStringLiteral("line %1 px high in %2").arg(fm.height()).arg(area.height());
        if (fm.horizontalAdvance(box->text()) > area.width())
            return QStringLiteral("\"%1\" %2 px wide in %3")
                .arg(box->text())
                .arg(fm.horizontalAdvance(box->text()))
                .arg(area.width());
        return {};
    }
    if (auto* list = qobject_cast<QListWidget*>(control)) {
        // The viewport excludes a visible scroll bar, so a bar narrows the room the items are
        // measured against.
        const int width = list->viewport()->width();
        int rows_height = 0;
        for (int i = 0; i < list->count(); ++i) {
            const QString text = list->item(i)->text();
            const int need = fm.horizontalAdvance(text) + 2;  // one pixel each side
            if (need > width)
                return QStringLiteral("item \"%1\" %2 px wide in %3").arg(text).arg(need).arg(width);
            const int row = list->sizeHintForRow(i);
            if (fm.tightBoundingRect(text).height() > row)
                return QStringLiteral("item \"%1\" higher than its row").arg(text);
            rows_height += row;
        }
        // A list with room for all its items shows them all, without a bar.
        if (rows_height <= list->viewport()->height() && list->verticalScrollBar()->isVisible())
            return QStringLiteral("scroll bar although all items fit");
        return {};
    }
    if (auto* edit = qobject_cast<QPlainTextEdit*>(control)) {
        // The text starts inside the document's margin, one line to a block.
        const QFontMetrics efm(edit->font());
        // The margin is fractional; rounding it up keeps the measured area from coming out larger
        // than the real one.
        const int margin = int(std::ceil(edit->document()->documentMargin()));
        const QRect area = edit->viewport()->rect().adjusted(margin, margin, -margin, -margin);
        // Splitting an empty text still gives one empty line, so an empty box must have room for
        // one line.
        const QStringList lines = edit->toPlainText().split(QLatin1Char('\n'));
        // Each line must fit unwrapped, since the height check below counts one row per line.
        for (const QString& line : lines)
            if (efm.horizontalAdvance(line) > area.width())
                return QStringLiteral("line \"%1\" %2 px wide in %3")
                    .arg(line)
                    .arg(efm.horizontalAdvance(line))
                    .arg(area.width());
        if (int(lines.size()) * efm.lineSpacing() > area.height())
            return QStringLiteral("%1 lines %2 px high in %3")
                .arg(lines.size())
                .arg(int(lines.size()) * efm.lineSpacing())
                .arg(area.height());
        return {};
    }
    return {};
}

// Controls whose given place, size and face cannot hold their text, with why.
// Keyed by window title, control text and place.
const QMap<QString, QString> kKnownMisfits = {
    {QStringLiteral("Nestplot Control Panel. / ( @408,304"),
     QStringLiteral(
         "the bottom row's fourth parenthesis is 9 pixels wide; the 26.25-point parenthesis needs 11")},
};

// The name goes into the lookup key, so changing this order or the mnemonic stripping would stop
// entries in kKnownMisfits from matching. Controls with neither a caption nor an accessible name
// fall back to their text if they are line edits, else to their class name.
QString name_of(QWidget* control) {
    if (auto* b = qobject_cast<QAbstractButton*>(control)) return without_mnemonic(b->text());
    if (auto* l = qobject_cast<QLabel*>(control)) return l->text();
    if (!control->accessibleName().isEmpty()) return control->accessibleName();
    if (auto* e = qobject_cast<QLineEdit*>(control)) return e->text();
    return QString::fromLatin1(control->metaObject()->className());
}

QStringList misfits(QWidget* window) {
    QStringList found;
    // Direct children only: the inner viewport and scroll bars of a list or edit are not visited
    // themselves but measured through their owner.
    for (QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Relative to the window, so controls count even while the window itself is not on screen.
        if (!control->isVisibleTo(window)) continue;
        const QString why = misfit_of(control);
        if (why.isEmpty()) continue;
        // Must match the table's format exactly, for example title "Nestplot Control Panel.", text
        // "(", x 408, y 304. A control that moves or changes its text loses its exemption and is
        // reported again.
        const QString key = QStringLiteral("%1 / %2 @%3,%4")
                                .arg(window->windowTitle(), name_of(control))
                                .arg(control->x())
                                .arg(control->y());
        if (kKnownMisfits.contains(key)) continue;
        found << key + QLatin1String(": ") + why;
    }
    return found;
}

}  // namespace

// Qt Test runs each private slot as a test of its own, and each builds its own fixture, so neither
// depends on the other having run.
class TextFitTest : public QObject {
    Q_OBJECT
private slots:
    void quintplotWindows();
    void nestplotWindows();
};

void TextFitTest::quintplotWindows() {
    testing::ProgramFixture<quint::QuintplotApp> f;
    // Checked before the app and form pointers are dereferenced.
    QVERIFY2(f.ok(), f.error());
    quint::QuintplotApp& app = *f.app;
    quint::Form1& form = *f.form;
    QStringList found = misfits(&form);
    QTest::mouseClick(form.go_btn, Qt::LeftButton);  // the formula texts too
    found << misfits(&form);
    app.show_tuner();
    QVERIFY(QTest::qWaitForWindowExposed(app.tuner.peek()));
    found << misfits(app.tuner.peek());
    // The form is measured before and after the click, so a misfit unchanged by it would be listed
    // twice.
    found.removeDuplicates();
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
}

void TextFitTest::nestplotWindows() {
    testing::ProgramFixture<nest::NestplotApp> f;
    QVERIFY2(f.ok(), f.error());
    nest::NestplotApp& app = *f.app;
    nest::Form1& form = *f.form;
    QVERIFY(QTest::qWaitForWindowExposed(app.con.peek()));
    QStringList found = misfits(&form);
    found << misfits(app.con.peek()) << misfits(app.equ.peek());
    // The tall operator lists show all four operators, with no scroll bar.
    for (int i : {1, 2}) {
        ListBox* list = app.con.peek()->unilst[i];
        QVERIFY(!list->verticalScrollBar()->isVisible());
        // Index 3 is the fourth item; bottom() is inclusive, so it must be strictly below the
        // viewport's height for the whole row to show.
        QVERIFY(list->visualItemRect(list->item(3)).bottom() < list->viewport()->height());
    }
    app.show_tuner();
    QVERIFY(QTest::qWaitForWindowExposed(app.tuner.peek()));
    found << misfits(app.tuner.peek());
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));

    // The equation window's box is among what is measured, and its measure
    // sees the text: a quarter larger, the formula no longer fits.
    QPlainTextEdit* equation = app.equ.peek()->equ_txt;
    // misfits() looks only at visible direct children, so this and the next check are what make
    // the final assertion speak for this box.
    QCOMPARE(equation->parentWidget(), app.equ.peek());
    QVERIFY(equation->isVisibleTo(app.equ.peek()));
    QFont larger = equation->font();
    larger.setPointSizeF(larger.pointSizeF() * 1.25);
    equation->setFont(larger);
    // The same window had no misfits in the assertion above, so one appearing now comes from the
    // larger font.
    QVERIFY(!misfits(app.equ.peek()).isEmpty());
}

QTEST_MAIN(TextFitTest)
#include "tst_text_fit.moc"
