// Every number box of both programs through real events: a full-width or
// disguised number, typed, pasted or committed by an input method, ends
// exactly as its ASCII spelling does (the same text, value, warning, picture
// and settings file), while what the program writes stays as written.
#include "nestplot/windows/nestplot_app.h"
#include "quintplot/windows/quintplot_app.h"
#include "tests/support/program_fixture.h"
#include "toolkit/widgets/full_width.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QtTest>

#include <functional>

using namespace tavolan;
using testing::type_text;

namespace {

enum class Way { Typed, Pasted, InputMethod };

// Brings the text into the box at its cursor, as its user would.
void bring(TextBox* box, const QString& text, Way way) {
    switch (way) {
    case Way::Typed: type_text(box, text); break;
    case Way::Pasted:
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        break;
    case Way::InputMethod: {
        QInputMethodEvent preedit(text, {});
        QApplication::sendEvent(box, &preedit);
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(box, &commit);
        break;
    }
    }
}

// Replaces the box's whole text as its user would.
void enter(TextBox* box, const QString& text, Way way) {
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    bring(box, text, way);
}

// The focus moves on to the button, as a click does, and the button is pressed.
void press(QPushButton* button) {
    button->setFocus(Qt::MouseFocusReason);
    button->click();
}

// All that a user can see of an entry afterwards.
struct Outcome {
    QStringList texts;  // the box, the values the program took, the formulas
    QStringList warnings;
    QImage picture;
    QByteArray file;  // nestplot's settings file
    QByteArray error;
};

QString bits(double v) {
    return QString::number(v, 'g', 17);
}

using Entry = std::function<Outcome(const QString& text, Way way)>;

Outcome coefficient(int i, const QString& text, Way way) {
    testing::ProgramFixture<quint::QuintplotApp> q(testing::Shown::Active);
    if (!q.ok()) return {{}, {}, {}, {}, q.error()};
    q.warnings.clear();
    enter(q.form->coef_txt[i], text, way);
    press(q.form->go_btn);
    QStringList texts{q.form->coef_txt[i]->text(), q.form->Displayequation_txt->text(),
                      q.form->deff_txt->text()};
    for (double c : q.form->coefficients) texts << bits(c);
    return {texts, q.warnings, q.surface().image().copy(), {}, {}};
}

struct Nest : testing::ProgramFixture<nest::NestplotApp> {
    Nest() : ProgramFixture(testing::Shown::Active) {}
    nest::con_frm& panel() { return *app->con.peek(); }
    QByteArray file() const {
        QFile f(dir.filePath(QStringLiteral("nestcnfg.txt")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }
    QString equation() { return app->equ.peek()->equ_txt->toPlainText(); }
};

// A slot constant, its slot the power x^n, whose constant must be whole.
Outcome constant(int k, const QString& text, Way way) {
    Nest n;
    if (!n.ok()) return {{}, {}, {}, {}, n.error()};
    n.panel().f8lst[k]->write_index(6);
    if (n.panel().f8lst[k]->currentItem()->text() != QLatin1String("x^n"))
        return {{}, {}, {}, {}, "x^n moved"};
    if (!testing::activate(&n.panel())) return {{}, {}, {}, {}, "the panel never became active"};
    n.warnings.clear();  // 0.5 is no whole power: the slots' own start
    enter(n.panel().n8txt[k], text, way);
    press(n.panel().go_btn[1]);
    const QStringList texts{n.panel().n8txt[k]->text(),
                            QString::fromStdString(n.panel().model.slot[k].constant_text), n.equation()};
    return {texts, n.warnings, n.surface().image().copy(), n.file(), {}};
}

// One of the tuner's boxes, applied to the target of the given row.
Outcome tuner_box(bool colour, const QString& text, Way way) {
    Nest n;
    if (!n.ok()) return {{}, {}, {}, {}, n.error()};
    n.app->show_tuner();
    colortune_form* tuner = n.app->tuner.peek();
    if (!tuner || !testing::activate(tuner)) return {{}, {}, {}, {}, "the tuner never became active"};
    tuner->List1->setCurrentRow(colour ? 0 : 3);
    n.warnings.clear();
    enter(colour ? tuner->Text3 : tuner->fontsize_txt, text, way);
    press(tuner->go_btn);
    press(n.form->go_btn);
    const QStringList texts{tuner->Text3->text(), tuner->fontsize_txt->text(),
                            bits(n.form->mainfunctioncurve_color),
                            QString::number(n.app->equ.peek()->equ_txt->font().pointSizeF())};
    return {texts, n.warnings, n.surface().image().copy(), n.file(), {}};
}

}  // namespace

class NumberInputTest : public QObject {
    Q_OBJECT
private slots:
    void rule_data();
    void rule();
    void everyBoxAsItsAsciiSpelling_data();
    void everyBoxAsItsAsciiSpelling();
    void onlyTheUsersEditIsConverted();
    void undoWalksAConvertedEditAsItsAsciiSpelling_data();
    void undoWalksAConvertedEditAsItsAsciiSpelling();
    void aPasteIsConvertedBeforeItIsCut_data();
    void aPasteIsConvertedBeforeItIsCut();
};

void NumberInputTest::rule_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("ascii");
    QTest::newRow("ASCII stays") << "-1.5E+3 &HFF"
                                 << "-1.5E+3 &HFF";
    QTest::newRow("full-width forms") << "－３．５Ｅ＋１"
                                      << "-3.5E+1";
    QTest::newRow("ideographic space") << "１\u3000２"
                                       << "1 2";
    QTest::newRow("minus sign") << "\u22125"
                                << "-5";
    QTest::newRow("format characters dropped") << "\u200B3\u202E5\u200E\u2066\uFEFF\u00AD"
                                               << "35";
    QTest::newRow("Arabic-Indic and Devanagari digits") << "\u0663.\u0665 \u0969"
                                                        << "3.5 3";
    QTest::newRow("digits of two code units") << "\U0001D7D9\U0001D7DC"
                                              << "14";
    QTest::newRow("a format character of two code units") << "7\U000E0001"
                                                          << "7";
    // Only digits: other numbers and letters stay as they are.
    QTest::newRow("not digits") << "½²Ⅻ日本"
                                << "½²Ⅻ日本";
    QTest::newRow("space separators") << "\u00A0"
                                         "4\u2009"
                                         "5\u202F6\u205F7\u3000"
                                      << " 4 5 6 7 ";
    QTest::newRow("dashes that read as minus") << "\u20101\u20112\u20123\u20134\u20145\u20156\uFE637\u22128"
                                               << "-1-2-3-4-5-6-7-8";
    QTest::newRow("default-ignorable marks dropped") << "\u3164"
                                                        "1\uFE0F2\u034F3\u115F\u1160\uFFA0"
                                                        "4\u180B\u2060\U000E0100"
                                                     << "1234";
    QTest::newRow("combining marks dropped") << "5\u0301.\u20DD2\u0903"
                                             << "5.2";
    // Other dashes and marks of punctuation read as no sign, as ever.
    QTest::newRow("a wave dash stays") << "\u301C1"
                                       << "\u301C1";
    QTest::newRow("a lone surrogate stays") << QString(QChar(0xD835)) + "1" << QString(QChar(0xD835)) + "1";
}

void NumberInputTest::rule() {
    QFETCH(QString, text);
    QFETCH(QString, ascii);
    QCOMPARE(ascii_number_text(text), ascii);
}

void NumberInputTest::everyBoxAsItsAsciiSpelling_data() {
    QTest::addColumn<int>("box");  // 0..5 coefficient, 11..18 slot constant, 21 colour, 22 font size
    QTest::addColumn<QString>("disguised");
    QTest::addColumn<QString>("ascii");
    QTest::addColumn<bool>("warned");
    struct Case {
        const char* tag;
        const char* disguised;
        const char* ascii;
        bool warned;
        bool warned_as_power = false;  // a constant of x^n must be whole
    };
    // Digits, point, sign and exponent; a value out of range, which draws the
    // box's warning.
    static const Case kNumbers[] = {
        {"point", "０．２５", "0.25", false, true},
        {"sign and exponent", "－２Ｅ－１", "-2E-1", false, true},
        {"zero-width space, bidirectional override", "\u200B3\u202E", "3", false},
        {"Arabic-Indic digit, minus sign", "\u2212\u0663", "-3", false},
        {"no-break space", "\u00A04", " 4", false},
        {"no-break space, en dash", "\u00A0\u20134", " -4", false},
        {"small hyphen-minus, variation selector", "\uFE632\uFE0F", "-2", false},
        {"Hangul filler, combining grapheme joiner", "\u31644\u034F0", "40", false},
        {"out of range", "１５０．５", "150.5", true, true},
    };
    for (int i = 0; i <= 5; ++i)
        for (const Case& c : kNumbers)
            QTest::newRow(qPrintable(QStringLiteral("coefficient %1: %2").arg(i).arg(QLatin1String(c.tag))))
                << i << QString::fromUtf8(c.disguised) << QString::fromUtf8(c.ascii) << c.warned;
    for (int k = 1; k <= 8; ++k)
        for (const Case& c : kNumbers)
            QTest::newRow(qPrintable(QStringLiteral("constant %1: %2").arg(k).arg(QLatin1String(c.tag))))
                << 10 + k << QString::fromUtf8(c.disguised) << QString::fromUtf8(c.ascii)
                << c.warned_as_power;
    // Blue, green, red: a blue of 00 is warned and not taken.
    static const Case kColours[] = {
        {"hex", "８０ｆＦ０１", "80fF01", false},
        {"bidirectional mark", "\u200E80FF00", "80FF00", false},
        {"Arabic-Indic digits", "\u0668\u0660ff\u0660\u0660", "80ff00", false},
        {"blue 00", "００ＦＦ００", "00FF00", true},
    };
    for (const Case& c : kColours)
        QTest::newRow(qPrintable(QStringLiteral("colour: %1").arg(QLatin1String(c.tag))))
            << 21 << QString::fromUtf8(c.disguised) << QString::fromUtf8(c.ascii) << c.warned;
    static const Case kSizes[] = {
        {"size", "１４", "14", false},
        {"point", "１２．５", "12.5", false},
        {"zero-width joiner", "2\u200D0", "20", false},
        {"no-break space, combining mark", "\u00A01\u03016", " 16", false},
        {"above 48", "\u0661\u0660\u0660", "100", true},
    };
    for (const Case& c : kSizes)
        QTest::newRow(qPrintable(QStringLiteral("font size: %1").arg(QLatin1String(c.tag))))
            << 22 << QString::fromUtf8(c.disguised) << QString::fromUtf8(c.ascii) << c.warned;
}

// The ASCII spelling and the disguised one, each typed, pasted and committed
// by an input method into a fresh program: everything alike.
void NumberInputTest::everyBoxAsItsAsciiSpelling() {
    QFETCH(int, box);
    QFETCH(QString, disguised);
    QFETCH(QString, ascii);
    QFETCH(bool, warned);
    const Entry entry = [box](const QString& text, Way way) {
        if (box <= 5) return coefficient(box, text, way);
        if (box <= 18) return constant(box - 10, text, way);
        return tuner_box(box == 21, text, way);
    };
    for (const Way way : {Way::Typed, Way::Pasted, Way::InputMethod}) {
        // A constant is checked at every change, so typing and pasting differ.
        const Outcome expected = entry(ascii, way);
        QVERIFY2(expected.error.isEmpty(), expected.error.constData());
        if (way == Way::Pasted) QCOMPARE(!expected.warnings.isEmpty(), warned);
        const Outcome got = entry(disguised, way);
        QVERIFY2(got.error.isEmpty(), got.error.constData());
        QCOMPARE(got.texts, expected.texts);
        QCOMPARE(got.warnings, expected.warnings);
        QCOMPARE(got.file, expected.file);
        QVERIFY(got.picture == expected.picture);
    }
}

// The rule converts what the user brings, where the user brings it.
void NumberInputTest::onlyTheUsersEditIsConverted() {
    testing::ProgramFixture<quint::QuintplotApp> q(testing::Shown::Active);
    QVERIFY2(q.ok(), q.error());
    q.app->show_tuner();
    colortune_form* tuner = q.app->tuner.peek();
    QVERIFY(tuner && testing::activate(tuner));
    TextBox* text3 = tuner->Text3;

    // The program's own writes stay as written, full-width and all.
    text3->write(QStringLiteral("１６進色彩値"));
    QCOMPARE(text3->text(), QStringLiteral("１６進色彩値"));
    // An edit after them is converted, the text written before it is not.
    text3->setFocus(Qt::MouseFocusReason);
    text3->end(false);
    type_text(text3, QStringLiteral("Ｆ\u200B"));
    QCOMPARE(text3->text(), QStringLiteral("１６進色彩値F"));
    QCOMPARE(text3->cursorPosition(), 7);

    // The cursor stays after what was typed or pasted, wherever that was.
    QVERIFY(testing::activate(q.form));
    TextBox* box = q.form->coef_txt[2];
    QStringList seen;
    QObject::connect(box, &QLineEdit::textChanged, [&](const QString& t) { seen << t; });
    box->setFocus(Qt::MouseFocusReason);
    box->write(QStringLiteral("12"));
    box->setCursorPosition(1);
    type_text(box, QStringLiteral("３"));
    QCOMPARE(box->text(), QStringLiteral("132"));
    QCOMPARE(box->cursorPosition(), 2);
    box->setCursorPosition(0);
    QGuiApplication::clipboard()->setText(QStringLiteral("\u2212\u200B\u200B\U0001D7CF"));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->text(), QStringLiteral("-1132"));
    QCOMPARE(box->cursorPosition(), 2);
    // The change event never saw a disguised text.
    for (const QString& t : seen) QCOMPARE(ascii_number_text(t), t);
}

void NumberInputTest::undoWalksAConvertedEditAsItsAsciiSpelling_data() {
    QTest::addColumn<int>("way");
    QTest::addColumn<QString>("disguised");
    QTest::addColumn<QString>("ascii");
    QTest::newRow("typed full-width") << int(Way::Typed) << "３．５"
                                      << "3.5";
    QTest::newRow("typed en dash") << int(Way::Typed) << "\u20132"
                                   << "-2";
    QTest::newRow("pasted") << int(Way::Pasted) << "\u00A0\u2212\u200B２"
                            << " -2";
    QTest::newRow("input method") << int(Way::InputMethod) << "４\uFE0F５"
                                  << "45";
}

// The texts a box shows through Ctrl+Z and Ctrl+Shift+Z after an edit: the
// converted one walks the same steps, the earlier ones kept.
void NumberInputTest::undoWalksAConvertedEditAsItsAsciiSpelling() {
    QFETCH(int, way);
    QFETCH(QString, disguised);
    QFETCH(QString, ascii);
    const auto history = [way](const QString& text) {
        testing::ProgramFixture<quint::QuintplotApp> q(testing::Shown::Active);
        if (!q.ok()) return QStringList{QString::fromLatin1(q.error())};
        TextBox* box = q.form->coef_txt[2];
        box->setFocus(Qt::MouseFocusReason);
        box->write(QStringLiteral("7"));
        box->end(false);
        type_text(box, QStringLiteral("1"));
        QTest::keyClick(box, Qt::Key_Home);  // a cursor move ends an undo step
        bring(box, text, Way(way));
        QStringList seen{box->text()};
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
            seen << box->text();
        }
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        seen << box->text();
        return seen;
    };
    const QStringList expected = history(ascii);
    QCOMPARE(expected.mid(1, 3), (QStringList{"71", "7", "7"}));
    QCOMPARE(history(disguised), expected);
}

void NumberInputTest::aPasteIsConvertedBeforeItIsCut_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    const QString ones = QString(20000, u'1');
    QTest::newRow("half of it invisible")
        << QString(ones).replace(QStringLiteral("1"), QStringLiteral("\u200B1")) << ones;
    QTest::newRow("full-width, beyond the limit") << QString(40000, QChar(0xFF11)) << QString(32767, u'1');
}

// A box holds at most 32767 characters: the paste is converted, then cut.
void NumberInputTest::aPasteIsConvertedBeforeItIsCut() {
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    testing::ProgramFixture<quint::QuintplotApp> q(testing::Shown::Active);
    QVERIFY2(q.ok(), q.error());
    TextBox* box = q.form->coef_txt[0];
    enter(box, pasted, Way::Pasted);
    QCOMPARE(box->text(), shown);
    // The line edit's own menu pastes the same way.
    box->selectAll();
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* a : menu->actions())
            if (a->objectName() == QLatin1String("edit-paste")) a->trigger();
        menu->close();
    });
    QContextMenuEvent menu_event(QContextMenuEvent::Mouse, QPoint(5, 5), box->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(box, &menu_event);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(box->text(), shown);
}

QTEST_MAIN(NumberInputTest)
#include "tst_number_input.moc"
