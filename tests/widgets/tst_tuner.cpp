// The colour tuner: hexadecimal helpers, the load state, the colour and font
// checks, the key steps of the bars, apply and close, driven by real key,
// mouse and focus events on a shown dialog.
#include "toolkit/widgets/fonts.h"
#include "toolkit/widgets/screen_reader.h"
#include "toolkit/widgets/window_handle.h"
#include "tuner/core/hex_colour.h"
#include "tuner/widgets/colortune_form.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace tavolan;

namespace {

// Expected word for word, both in the log after the prefix "warn " and, for the colour text, in
// the real message box, so a change to either text in the dialog must be made here too.
const QString kColourWarning = QStringLiteral("不適切な値です。");
const QString kFontWarning = QStringLiteral("不適切な値です。９から４８ポイントまでが許可されています。");

// A Colour holds blue in its high byte and red in its low one, so blue 1 with green and red 0 is
// 0x010000. Plain conversion would give "10000"; padding to six digits keeps log entries
// comparable with the text the bars write.
QString hex6(Colour c) {
    return QString::number(c, 16).toUpper().rightJustified(6, u'0');
}

// Records every call into one log shared with the warnings, so that order shows.
class FakeHost final : public TunerHost {
public:
    // Keeps a reference, not a copy, so the list must outlive the host.
    explicit FakeHost(QStringList& log) : log_(log) {}
    void set_main_curve_colour(Colour c) override { log_ << "main " + hex6(c); }
    void set_deriv_curve_colour(Colour c) override { log_ << "deriv " + hex6(c); }
    void set_surface_back_colour(Colour c) override { log_ << "back " + hex6(c); }
    // QString::number drops a trailing fraction of zero: 24.0 is logged as "24" and 8.6 as "8.6".
    // Expected entries must be built the same way.
    void set_formula_font(const QFont& f) override {
        log_ << "font " + f.family() + " " + QString::number(f.pointSizeF());
    }
    void after_apply() override { log_ << QStringLiteral("after"); }

private:
    QStringList& log_;
};

// The order of the members matters. The host binds to the log and the factory passes the host to
// the dialog, so log comes first and tuner last; destruction runs backwards, and the window handle
// goes while the host and the log still exist.
class TunerProgram final : public Program {
public:
    QStringList log;
    FakeHost host{log};
    WindowHandle<colortune_form> tuner{*this, [this] { return new colortune_form(*this, host); }};
    TunerProgram() {
        // With a sink set, a warning becomes a log entry instead of a modal box that would wait
        // for an answer. Sharing the log with the host shows whether a warning came before or
        // after a host call.
        set_warning_sink([this](const QString& t) { log << "warn " + t; });
        set_end_action([] {});
    }

protected:
    void unload_all() override { tuner.unload(); }
};

// Owns the program and, through its window handle, the dialog; dlg is only borrowed. It stops
// being valid when the dialog is unloaded, until open() sets it again. Tests verify active first,
// because the focus events they depend on need an active window.
struct Fixture {
    std::unique_ptr<TunerProgram> prog = std::make_unique<TunerProgram>();
    colortune_form* dlg = nullptr;
    bool active = false;  // whether the dialog became the active window
    Fixture() { active = open(); }
    ~Fixture() {
        // The program goes first, then deletions that Qt has put off are carried out by hand.
        // Without the second step a dialog waiting for deletion could live on into the next test
        // row.
        prog.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Loads and shows the dialog; false if it never becomes the active window.
    bool open() {
        // Getting the window loads it if need be, so after a close this yields a new dialog and
        // dlg has to be assigned again.
        dlg = &prog->tuner.get();
        dlg->show();
        return QTest::qWaitForWindowActive(dlg);
    }
    // Moves the focus to a control that has no handler of its own.
    void leave() { dlg->cancel_btn->setFocus(Qt::TabFocusReason); }
    // Puts the text in at once, without key events. The check under test runs when the focus then
    // moves to the cancel button, so the box must have the focus before leave() is called.
    void enter_text(TextBox* box, const QString& text) {
        box->setFocus(Qt::TabFocusReason);
        box->setText(text);
        leave();
    }
    // Takes blue, green, red, the same order as the digit pairs in the text. Values outside a
    // bar's range are held to it by the bar.
    void set_bars(int b, int g, int r) {
        dlg->blue_hbar->setValue(b);
        dlg->green_hbar->setValue(g);
        dlg->red_hbar->setValue(r);
    }
    // Builds the text from the bars alone, without looking at Text3, so that a test can tell
    // whether the box agrees with the bars or holds something typed. Bars at 255, 255 and 0x34
    // give "FFFF34".
    QString bar_text() const {
        return getffstr(dlg->blue_hbar->value()) + getffstr(dlg->green_hbar->value()) +
               getffstr(dlg->red_hbar->value());
    }
    // QRgb has red in its high byte and Colour has blue there, so the palette's colour must be
    // converted before it is compared.
    Colour preview() const { return from_qrgb(dlg->Label1->palette().color(QPalette::Window).rgb()); }
};

// Where the dialog differs from the state its load leaves; empty when nowhere.
QString load_state_fault(const colortune_form& d) {
    // Differences are gathered into a string because QCOMPARE leaves the calling function with a
    // bare return, which a function returning a value cannot use. The caller also sees all the
    // faults at once, not just the first.
    QStringList faults;
    auto expect = [&](const char* what, const auto& actual, const auto& expected) {
        if (actual == expected) return;
        // QTest::toString hands over an array made with new[], which the caller must delete; the
        // array form of unique_ptr does so.
        const std::unique_ptr<char[]> a(QTest::toString(actual)), e(QTest::toString(expected));
        faults << QStringLiteral("%1 is %2, not %3")
                      .arg(QLatin1String(what), QLatin1String(a.get()), QLatin1String(e.get()));
    };
    // Blue alone stops at 1, so the bars cannot make a colour below 0x010000. The check on typed
    // text refuses colours under the same limit.
    expect("blue_hbar->minimum()", d.blue_hbar->minimum(), 1);
    for (const ScrollBar* bar : {d.blue_hbar, d.green_hbar, d.red_hbar}) {
        expect("a colour bar's value", bar->value(), 255);
        expect("a colour bar's maximum", bar->maximum(), 255);
    }
    expect("green_hbar->minimum()", d.green_hbar->minimum(), 0);
    expect("red_hbar->minimum()", d.red_hbar->minimum(), 0);
    expect("Text3->text()", d.Text3->text(), QStringLiteral("FFFFFF"));
    expect("current_colour()", d.current_colour(), Colour(0xFFFFFF));
    expect("Label1's colour", d.Label1->palette().color(QPalette::Window), QColor(Qt::white));
    expect("fontsize_hbar->minimum()", d.fontsize_hbar->minimum(), 9);
    expect("fontsize_hbar->maximum()", d.fontsize_hbar->maximum(), 48);
    expect("fontsize_hbar->value()", d.fontsize_hbar->value(), 24);
    expect("fontsize_txt->text()", d.fontsize_txt->text(), QStringLiteral("24"));
    expect("List1->count()", d.List1->count(), 4);
    const QStringList items = {QStringLiteral("主関数グラフ色"), QStringLiteral("導関数グラフ色"),
                               QStringLiteral("グラフ背景色"), QStringLiteral("数式窓の文字の大きさ。")};
    // The second bound keeps item(i) from returning null when the list is too short; the count
    // itself has been reported above.
    for (int i = 0; i < 4 && i < d.List1->count(); ++i)
        expect("a target's text", d.List1->item(i)->text(), items[i]);
    expect("selected_target()", d.selected_target(), -1);
    return faults.join(QStringLiteral("; "));
}

}  // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data is not a test but
// fills the table for its namesake, which then runs once per row, so the two names and the column
// names must stay in step.
class TunerTest : public QObject {
    Q_OBJECT
private slots:
    void hexDigits_data();
    void hexDigits();
    void loadStateAndLayout();
    void barsMakeColour_data();
    void barsMakeColour();
    void thumbDragFollowsColour();
    void colourText_data();
    void colourText();
    void colourBarKeys_data();
    void colourBarKeys();
    void fontText_data();
    void fontText();
    void fontBarKeys_data();
    void fontBarKeys();
    void applyTargets_data();
    void applyTargets();
    void applyChecksFontFirst();
    void altFTakesTypedColour_data();
    void altFTakesTypedColour();
    void firstDownSelectsFirstTarget();
    void closeKeys_data();
    void closeKeys();
    void realMessageBox();
};

// gethexchar holds its argument to 0..15 and getffstr to 0..255. For 128 the single digit is
// therefore "F", while the pair is 8 * 16 + 0, "80".
void TunerTest::hexDigits_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("digit");  // gethexchar, for 0..15 and the out-of-range rows
    QTest::addColumn<QString>("pair");   // getffstr
    QTest::newRow("0") << 0 << "0"
                       << "00";
    QTest::newRow("9") << 9 << "9"
                       << "09";
    QTest::newRow("10") << 10 << "A"
                        << "0A";
    QTest::newRow("15") << 15 << "F"
                        << "0F";
    QTest::newRow("16") << 16 << "F"
                        << "10";
    QTest::newRow("128") << 128 << "F"
                         << "80";
    QTest::newRow("255") << 255 << "F"
                         << "FF";
    QTest::newRow("256 held") << 256 << "F"
                              << "FF";
    QTest::newRow("-1 held") << -1 << "0"
                             << "00";
    // The smallest int has no positive counterpart, so code that negated it would overflow. It
    // must be held to 0 just as -1 is.
    QTest::newRow("int min") << std::numeric_limits<int>::min() << "0"
                             << "00";
}

void TunerTest::hexDigits() {
    QFETCH(int, value);
    QFETCH(QString, digit);
    QFETCH(QString, pair);
    QCOMPARE(QString(gethexchar(value)), digit);
    QCOMPARE(getffstr(value), pair);
}

void TunerTest::loadStateAndLayout() {
    Fixture f;
    QVERIFY(f.active);
    const QString fault = load_state_fault(*f.dlg);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    // Loading sets bars and texts, yet must neither warn nor reach the host.
    QVERIFY(f.prog->log.isEmpty());

    const colortune_form& d = *f.dlg;
    QCOMPARE(d.windowTitle(), QStringLiteral("colortuner"));
    QCOMPARE(d.size(), QSize(234, 310));
    // Equal limits mean that the user cannot resize the dialog, which the fixed places below rely
    // on.
    QCOMPARE(d.minimumSize(), d.maximumSize());
    QVERIFY(!(d.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(d.windowFlags() & Qt::WindowCloseButtonHint);

    // Positions are relative to each control's parent. The rows of bars are 24 pixels apart but 25
    // high, so neighbours share one line of pixels: the blue bar covers 160 to 184 and the green
    // one starts at 184.
    const std::pair<const QWidget*, QRect> places[] = {
        {d.Label2, {8, 8, 81, 49}},
        {d.List1, {96, 8, 129, 52}},
        {d.Text3, {8, 64, 81, 25}},
        {d.cancel_btn, {96, 64, 57, 25}},
        {d.go_btn, {160, 64, 57, 25}},
        {d.Label1, {8, 96, 217, 57}},
        {d.labelb, {8, 160, 17, 25}},
        {d.blue_hbar, {24, 160, 201, 25}},
        {d.labelG, {8, 184, 17, 25}},
        {d.green_hbar, {24, 184, 201, 25}},
        {d.labelr, {8, 208, 17, 25}},
        {d.red_hbar, {24, 208, 201, 25}},
        {d.Line1, {8, 240, 217, 1}},
        {d.Label3, {8, 248, 89, 25}},
        {d.fontsize_txt, {104, 248, 121, 25}},
        {d.fontsize_hbar, {8, 280, 217, 25}},
    };
    for (const auto& [w, rect] : places) QCOMPARE(w->geometry(), rect);

    QCOMPARE(d.Label2->text(), QStringLiteral("Color Tuner"));
    QCOMPARE(d.Label2->font().family(), kPGothic);
    QCOMPARE(d.Label2->font().pointSizeF(), 14.25);
    QVERIFY(d.Label2->font().bold());
    QCOMPARE(d.Label3->text(), QStringLiteral("FontSize"));
    QCOMPARE(d.Label3->font().pointSizeF(), 11.25);
    QCOMPARE(d.cancel_btn->text(), QStringLiteral("終了(&X)"));
    QCOMPARE(d.go_btn->text(), QStringLiteral("確定(&F)"));
    // Written with blue first: 0xC0C0FF behind the red bar's label is blue C0, green C0, red FF, a
    // light red. to_qcolor puts the bytes in Qt's order.
    const std::pair<const QWidget*, Colour> backs[] = {{d.Label2, 0xFFFF00},
                                                       {d.labelb, 0xFFFFC0},
                                                       {d.labelG, 0xC0FFC0},
                                                       {d.labelr, 0xC0C0FF},
                                                       {d.Label3, 0xFFFF80}};
    for (const auto& [w, c] : backs) QCOMPARE(w->palette().color(QPalette::Window), to_qcolor(c));
    for (const ScrollBar* bar : {d.blue_hbar, d.green_hbar, d.red_hbar, d.fontsize_hbar})
        QCOMPARE(bar->orientation(), Qt::Horizontal);
}

void TunerTest::barsMakeColour_data() {
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("g");
    QTest::addColumn<int>("r");
    QTest::addColumn<QString>("text");
    QTest::newRow("FF8000") << 255 << 128 << 0 << "FF8000";
    QTest::newRow("010000") << 1 << 0 << 0 << "010000";
    QTest::newRow("blue cannot reach 0") << 0 << 0 << 0 << "010000";
    // Each bar holds its value to its own range: 300 and 256 become 255 and -5 becomes 0, which
    // gives FF, FF, 00.
    QTest::newRow("beyond the range") << 300 << 256 << -5 << "FFFF00";
}

void TunerTest::barsMakeColour() {
    QFETCH(int, b);
    QFETCH(int, g);
    QFETCH(int, r);
    QFETCH(QString, text);
    Fixture f;
    QVERIFY(f.active);
    f.set_bars(b, g, r);
    QCOMPARE(f.dlg->Text3->text(), text);
    // The one expected text also supplies the expected number, so the box, the stored colour and
    // the preview are all held to the same row.
    const Colour c = text.toUInt(nullptr, 16);
    QCOMPARE(f.dlg->current_colour(), c);
    QCOMPARE(f.preview(), c);
}

void TunerTest::thumbDragFollowsColour() {
    Fixture f;
    QVERIFY(f.active);
    ScrollBar* green = f.dlg->green_hbar;
    // While the slider counts as held down, a new position is a drag, which Qt reports apart from
    // a plain change of value. The text and colour must follow already then; 16 is hexadecimal 10,
    // hence FF10FF.
    green->setSliderDown(true);
    green->setSliderPosition(16);  // the scroll event while the thumb moves
    QCOMPARE(f.dlg->Text3->text(), QStringLiteral("FF10FF"));
    QCOMPARE(f.dlg->current_colour(), Colour(0xFF10FF));
    green->setSliderDown(false);  // let go: the change event
    QCOMPARE(green->value(), 16);
    QCOMPARE(f.dlg->Text3->text(), QStringLiteral("FF10FF"));

    ScrollBar* font = f.dlg->fontsize_hbar;
    font->setSliderDown(true);
    font->setSliderPosition(30);
    QCOMPARE(f.dlg->fontsize_txt->text(), QStringLiteral("30"));
    font->setSliderDown(false);
    QCOMPARE(font->value(), 30);
    QVERIFY(f.prog->log.isEmpty());
}

// There are three outcomes. Text that reads as zero or as no number becomes white without a
// warning; a number outside 010000..FFFFFF is warned about, stays in the box and leaves the colour
// alone; anything else is taken and the text stays as typed.
void TunerTest::colourText_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    QTest::addColumn<uint>("colour");
    QTest::addColumn<bool>("warns");
    // The colour that colourText sets with the bars before typing. It differs from white, so a
    // refused entry cannot be mistaken for one that became white.
    const uint kept = 0xFFFF34, white = 0xFFFFFF;
    QTest::newRow("empty") << ""
                           << "FFFFFF" << white << false;
    QTest::newRow("0") << "0"
                       << "FFFFFF" << white << false;
    QTest::newRow("000000") << "000000"
                            << "FFFFFF" << white << false;
    QTest::newRow("xyz") << "xyz"
                         << "FFFFFF" << white << false;
    QTest::newRow("sign") << "-123456"
                          << "FFFFFF" << white << false;
    QTest::newRow("own &H prefix") << "&H123456"
                                   << "FFFFFF" << white << false;
    // The box turns the full-width forms into digits as they are typed.
    QTest::newRow("full-width digits") << "１２３４５６"
                                       << "123456" << 0x123456u << false;
    QTest::newRow("10000 zeros") << QString(10000, u'0') << "FFFFFF" << white << false;
    QTest::newRow("blue byte 0") << "00FF00"
                                 << "00FF00" << kept << true;
    // FFFF is 0x00FFFF, one below the smallest colour accepted; the next row, 0x1000000, is one
    // above the largest.
    QTest::newRow("below blue 1") << "FFFF"
                                  << "FFFF" << kept << true;
    QTest::newRow("seven digits") << "1000000"
                                  << "1000000" << kept << true;
    // Far too large for an integer type, so reading it must end in a refusal and not wrap round to
    // some valid colour. The row of zeros followed by 123456 shows that length alone is no reason
    // to refuse.
    QTest::newRow("10000 F") << QString(10000, u'F') << QString(10000, u'F') << kept << true;
    QTest::newRow("10000") << "10000"
                           << "10000" << 0x010000u << false;
    QTest::newRow("lower case") << "ab12cd"
                                << "ab12cd" << 0xAB12CDu << false;
    QTest::newRow("blanks") << " 12 34\t56"
                            << " 12 34\t56" << 0x123456u << false;
    // The e is a hexadecimal digit here, giving 0x01E999. The same text in the font size box is an
    // exponent.
    QTest::newRow("1e999 is hex") << "1e999"
                                  << "1e999" << 0x01E999u << false;
    QTest::newRow("zeros then digits")
        << QString(10000, u'0') + "123456" << QString(10000, u'0') + "123456" << 0x123456u << false;
    // Reading ends at the NUL, so the colour is 0x012345 and not 0x123456, while the box keeps the
    // whole text.
    const QString nul = QStringLiteral("12345") + QChar(u'\0') + QStringLiteral("6");
    QTest::newRow("NUL ends the digits") << nul << nul << 0x012345u << false;
}

void TunerTest::colourText() {
    QFETCH(QString, typed);
    QFETCH(QString, after);
    QFETCH(uint, colour);
    QFETCH(bool, warns);
    Fixture f;
    QVERIFY(f.active);
    f.set_bars(255, 255, 0x34);
    f.enter_text(f.dlg->Text3, typed);
    QCOMPARE(f.dlg->Text3->text(), after);
    QCOMPARE(f.dlg->current_colour(), Colour(colour));
    QCOMPARE(f.preview(), Colour(colour));
    QCOMPARE(f.prog->log, warns ? QStringList{"warn " + kColourWarning} : QStringList{});
    // The bars never follow the text.
    QCOMPARE(f.bar_text(), QStringLiteral("FFFF34"));
}

void TunerTest::colourBarKeys_data() {
    QTest::addColumn<int>("bar");  // 0 blue, 1 green, 2 red
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("mods");
    QTest::addColumn<int>("value");
    const Qt::KeyboardModifiers none;
    // The handler never moves a colour bar; what moves it is the bar's own step.
    QTest::newRow("green Right") << 1 << 128 << int(Qt::Key_Right) << none << 129;
    QTest::newRow("green Left") << 1 << 128 << int(Qt::Key_Left) << none << 127;
    // A key that moves nothing still counts as a bar event: the typed 123456 gives way to the
    // bars' FFFF80.
    QTest::newRow("red letter") << 2 << 128 << int(Qt::Key_A) << none << 128;
    QTest::newRow("green letter") << 1 << 7 << int(Qt::Key_Z) << none << 7;
    QTest::newRow("green Shift+Right")
        << 1 << 128 << int(Qt::Key_Right) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 129;
    QTest::newRow("red Right at max") << 2 << 255 << int(Qt::Key_Right) << none << 255;
    QTest::newRow("blue Left at min") << 0 << 1 << int(Qt::Key_Left) << none << 1;
    // Up lowers the value and Down raises it, although the bar lies horizontally.
    QTest::newRow("blue Up") << 0 << 100 << int(Qt::Key_Up) << none << 99;
    QTest::newRow("blue Down") << 0 << 100 << int(Qt::Key_Down) << none << 101;
}

void TunerTest::colourBarKeys() {
    QFETCH(int, bar);
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, mods);
    QFETCH(int, value);
    Fixture f;
    QVERIFY(f.active);
    ScrollBar* bars[] = {f.dlg->blue_hbar, f.dlg->green_hbar, f.dlg->red_hbar};
    // Set before the text is typed, because a change of value rewrites Text3 and would wipe out
    // the typed colour.
    bars[bar]->setValue(start);
    // A typed colour that the next bar event replaces.
    f.enter_text(f.dlg->Text3, QStringLiteral("123456"));
    QCOMPARE(f.dlg->current_colour(), Colour(0x123456));
    bars[bar]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(bars[bar], Qt::Key(key), mods);
    QCOMPARE(bars[bar]->value(), value);
    QCOMPARE(f.dlg->Text3->text(), f.bar_text());
    QCOMPARE(f.dlg->current_colour(), Colour(f.bar_text().toUInt(nullptr, 16)));
    QCOMPARE(f.preview(), f.dlg->current_colour());
}

// The size is rounded only to be checked, with halves going to the even number. A result of 0
// gives 12 silently, one outside 9..48 gives 9 with a warning, and otherwise the text stays and
// the unrounded size is applied: 8.6 rounds to 9, passes, and is applied as 8.6.
void TunerTest::fontText_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("warns");
    QTest::addColumn<double>("points");
    QTest::newRow("abc") << "abc"
                         << "12" << false << 12.0;
    QTest::newRow("empty") << ""
                           << "12" << false << 12.0;
    QTest::newRow("0.4") << "0.4"
                         << "12" << false << 12.0;
    QTest::newRow("-0.5 rounds to 0") << "-0.5"
                                      << "12" << false << 12.0;
    QTest::newRow("8.5 rounds to 8") << "8.5"
                                     << "9" << true << 9.0;
    QTest::newRow("49") << "49"
                        << "9" << true << 9.0;
    QTest::newRow("-3") << "-3"
                        << "9" << true << 9.0;
    QTest::newRow("1e999") << "1e999"
                           << "9" << true << 9.0;
    QTest::newRow("-1e999") << "-1e999"
                            << "9" << true << 9.0;
    QTest::newRow("10000 digits") << QString(10000, u'9') << "9" << true << 9.0;
    // Read past the NUL this would be 30 and pass; the warning shows that only the 3 was read.
    QTest::newRow("NUL ends the number")
        << QStringLiteral("3") + QChar(u'\0') + QStringLiteral("0") << "9" << true << 9.0;
    QTest::newRow("8.6") << "8.6"
                         << "8.6" << false << 8.6;
    QTest::newRow("48.5 rounds to 48") << "48.5"
                                       << "48.5" << false << 48.5;
    QTest::newRow("20.6") << "20.6"
                          << "20.6" << false << 20.6;
    // Unlike the colour box, this one understands the &H prefix: 1E is 1 * 16 + 14, or 30.
    QTest::newRow("hex") << "&H1E"
                         << "&H1E" << false << 30.0;
    QTest::newRow("exponent") << "2.5e1"
                              << "2.5e1" << false << 25.0;
    // Blanks between digits are skipped and the letters after the number are ignored, so this is
    // 15.
    QTest::newRow("blanks") << " 1 5pt"
                            << " 1 5pt" << false << 15.0;
}

void TunerTest::fontText() {
    QFETCH(QString, typed);
    QFETCH(QString, after);
    QFETCH(bool, warns);
    QFETCH(double, points);
    Fixture f;
    QVERIFY(f.active);
    f.enter_text(f.dlg->fontsize_txt, typed);
    QCOMPARE(f.dlg->fontsize_txt->text(), after);
    QCOMPARE(f.dlg->fontsize_hbar->value(), 24);  // the check never moves the bar
    // Row 3 is the font size target; applying it is how the test learns which size the dialog
    // really took from the text.
    f.dlg->List1->write_index(3);
    QTest::mouseClick(f.dlg->go_btn, Qt::LeftButton);
    QStringList expected = {"font " + kGothic + " " + QString::number(points), QStringLiteral("after")};
    // The warning comes once, on leaving the box. By the time of the click the text is 9, so the
    // check made when applying finds nothing to report.
    if (warns) expected.prepend("warn " + kFontWarning);
    QCOMPARE(f.prog->log, expected);
}

void TunerTest::fontBarKeys_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("mods");
    QTest::addColumn<int>("value");
    const Qt::KeyboardModifiers none;
    // The handler steps by 2 (2.4 rounded) when the step stays within 9..48;
    // the bar's own step of 1 follows.
    QTest::newRow("24 Right") << 24 << int(Qt::Key_Right) << none << 27;
    QTest::newRow("24 Left") << 24 << int(Qt::Key_Left) << none << 21;
    // The handler goes from 12 to 10 and the bar's own step on to 9.
    QTest::newRow("12 Left") << 12 << int(Qt::Key_Left) << none << 9;
    // The limit is tested before rounding: 46 + 2.4 is 48.4, above 48, so the handler does nothing
    // and only the bar's step to 47 remains. In the same way 11 - 2.4 is 8.6, below 9, and Left
    // from 11 gives just 10.
    QTest::newRow("46 Right") << 46 << int(Qt::Key_Right) << none << 47;
    QTest::newRow("48 Right") << 48 << int(Qt::Key_Right) << none << 48;
    QTest::newRow("11 Left") << 11 << int(Qt::Key_Left) << none << 10;
    QTest::newRow("9 Left") << 9 << int(Qt::Key_Left) << none << 9;
    // With Ctrl held the handler adds no step of its own, leaving the bar's single one.
    QTest::newRow("24 Ctrl+Right") << 24 << int(Qt::Key_Right) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                   << 25;
    QTest::newRow("24 letter") << 24 << int(Qt::Key_A) << none << 24;
}

void TunerTest::fontBarKeys() {
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, mods);
    QFETCH(int, value);
    Fixture f;
    QVERIFY(f.active);
    ScrollBar* bar = f.dlg->fontsize_hbar;
    bar->setValue(start);
    bar->setFocus(Qt::TabFocusReason);
    QTest::keyClick(bar, Qt::Key(key), mods);
    QCOMPARE(bar->value(), value);
    QCOMPARE(f.dlg->fontsize_txt->text(), QString::number(value));
    QVERIFY(f.prog->log.isEmpty());
}

void TunerTest::applyTargets_data() {
    QTest::addColumn<int>("target");  // -2: the list's cursor on row 0, nothing selected
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QString>("said");  // through the dialog's notice
    const QString none = QStringLiteral("適用先を選んでください");
    // Applying without a target still ends in after_apply; no setter is called and the notice asks
    // for a choice.
    QTest::newRow("none") << -1 << QStringList{"after"} << none;
    QTest::newRow("cursor only") << -2 << QStringList{"after"} << none;
    QTest::newRow("main") << 0 << QStringList{"main FF8000", "after"} << "主関数グラフ色を FF8000 にしました";
    QTest::newRow("derivative") << 1 << QStringList{"deriv FF8000", "after"}
                                << "導関数グラフ色を FF8000 にしました";
    QTest::newRow("background") << 2 << QStringList{"back FF8000", "after"}
                                << "グラフ背景色を FF8000 にしました";
    QTest::newRow("font") << 3 << QStringList{"font " + kGothic + " 24", "after"}
                          << "数式窓の文字の大きさを 24 ポイントにしました";
}

void TunerTest::applyTargets() {
    QFETCH(int, target);
    QFETCH(QStringList, log);
    QFETCH(QString, said);
    Fixture f;
    QVERIFY(f.active);
    f.set_bars(255, 128, 0);
    QCOMPARE(last_announcement(f.dlg), QString());  // the bars say their own values
    if (target == -2) {
        // NoUpdate moves the list's cursor without selecting the row. The target must come from
        // the selection, or this would recolour the main curve.
        f.dlg->List1->selectionModel()->setCurrentIndex(f.dlg->List1->model()->index(0, 0),
                                                        QItemSelectionModel::NoUpdate);
    } else {
        f.dlg->List1->write_index(target);
    }
    QTest::mouseClick(f.dlg->go_btn, Qt::LeftButton);
    QCOMPARE(f.prog->log, log);
    QCOMPARE(last_announcement(f.dlg), said);
    // The dialog stays open, and a second apply does the same again.
    QVERIFY(f.prog->tuner.is_loaded());
    QTest::mouseClick(f.dlg->go_btn, Qt::LeftButton);
    QCOMPARE(f.prog->log, log + log);
}

// The font size is checked on every apply, even when a colour is the target, and before the host
// is called. Here 50 is over 48, so the warning comes first, the box turns to 9, and the colour is
// still applied.
void TunerTest::applyChecksFontFirst() {
    Fixture f;
    QVERIFY(f.active);
    f.set_bars(255, 128, 0);
    f.dlg->fontsize_txt->setText(QStringLiteral("50"));  // not through the box: the check has not run
    f.dlg->List1->write_index(0);
    QTest::mouseClick(f.dlg->go_btn, Qt::LeftButton);
    QCOMPARE(f.prog->log, (QStringList{"warn " + kFontWarning, "main FF8000", "after"}));
    QCOMPARE(f.dlg->fontsize_txt->text(), QStringLiteral("9"));
}

void TunerTest::altFTakesTypedColour_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QString>("confirmed");  // when the typed text is left
    QTest::newRow("taken") << "123456" << QStringList{"main 123456", "after"}
                           << "見本の色を 123456 にしました";
    // The refused text leaves the loaded white in force, so the curve gets FFFFFF and no new
    // colour is announced.
    QTest::newRow("refused") << "00FF00" << QStringList{"warn " + kColourWarning, "main FFFFFF", "after"}
                             << QString();
    QTest::newRow("empty is white") << "" << QStringList{"main FFFFFF", "after"}
                                    << "見本の色を FFFFFF にしました";
}

void TunerTest::altFTakesTypedColour() {
    QFETCH(QString, typed);
    QFETCH(QStringList, log);
    QFETCH(QString, confirmed);
    {
        // Typed and left: the preview's new colour is said, or the warning shown.
        Fixture f;
        QVERIFY(f.active);
        f.dlg->Text3->setFocus(Qt::TabFocusReason);
        f.dlg->Text3->selectAll();
        QTest::keyClicks(f.dlg->Text3, typed);
        // keyClicks sends nothing for an empty string, so the selected text has to be deleted by a
        // key.
        if (typed.isEmpty()) QTest::keyClick(f.dlg->Text3, Qt::Key_Delete);
        QTest::keyClick(f.dlg->Text3, Qt::Key_Tab);
        QCOMPARE(last_announcement(f.dlg), confirmed);
        // Left again untouched: nothing new is said.
        f.dlg->Text3->setFocus(Qt::TabFocusReason);
        // Clears the last announcement, so that anything found after the Tab must be new.
        announce(f.dlg, QString());
        QTest::keyClick(f.dlg->Text3, Qt::Key_Tab);
        QCOMPARE(last_announcement(f.dlg), QString());
    }
    // The first dialog went with the block above, so it cannot compete with this one for
    // activation.
    Fixture f;
    QVERIFY(f.active);
    f.dlg->List1->write_index(0);
    f.dlg->Text3->setFocus(Qt::TabFocusReason);
    f.dlg->Text3->selectAll();
    QTest::keyClicks(f.dlg->Text3, typed);
    if (typed.isEmpty()) QTest::keyClick(f.dlg->Text3, Qt::Key_Delete);
    // Alt+F is the button's mnemonic. The focus has to leave the box, and the typed text be
    // checked, before the apply; otherwise the host would get the old FFFFFF in place of 123456.
    QTest::keyClick(f.dlg->Text3, Qt::Key_F, Qt::AltModifier);
    QCOMPARE(f.prog->log, log);
    QVERIFY(f.dlg->go_btn->hasFocus());
    QCOMPARE(f.dlg->Text3->text(), typed.isEmpty() ? QStringLiteral("FFFFFF") : typed);
}

// The list starts with nothing selected and its cursor on the first row: the
// first Down selects that row, the next moves on.
void TunerTest::firstDownSelectsFirstTarget() {
    Fixture f;
    QVERIFY(f.active);
    f.dlg->List1->setFocus(Qt::TabFocusReason);
    QCOMPARE(f.dlg->selected_target(), -1);
    QTest::keyClick(f.dlg->List1, Qt::Key_Down);
    QCOMPARE(f.dlg->selected_target(), 0);
    QTest::keyClick(f.dlg->List1, Qt::Key_Down);
    QCOMPARE(f.dlg->selected_target(), 1);
    QTest::keyClick(f.dlg->List1, Qt::Key_Up);
    // The second Up finds the list already on its first row and must leave that row selected.
    QTest::keyClick(f.dlg->List1, Qt::Key_Up);
    QCOMPARE(f.dlg->selected_target(), 0);
    QTest::keyClick(f.dlg->go_btn, Qt::Key_Return);
    QCOMPARE(f.prog->log, (QStringList{"main FFFFFF", "after"}));
}

// The number picks the branch of the switch in closeKeys; the last row takes its default.
void TunerTest::closeKeys_data() {
    QTest::addColumn<int>("how");
    QTest::newRow("Escape") << 0;
    QTest::newRow("Alt+X") << 1;
    QTest::newRow("cancel click") << 2;
    QTest::newRow("close box") << 3;
}

void TunerTest::closeKeys() {
    QFETCH(int, how);
    Fixture f;
    QVERIFY(f.active);
    // Moves the bars, the font size and the target away from their loaded values, so that anything
    // carried over into the next dialog would show.
    f.set_bars(10, 20, 30);
    f.dlg->fontsize_hbar->setValue(40);
    f.dlg->List1->write_index(2);
    // A refused colour still in the box: closing is not leaving the box.
    f.dlg->Text3->setFocus(Qt::TabFocusReason);
    f.dlg->Text3->selectAll();
    QTest::keyClicks(f.dlg->Text3, QStringLiteral("00FF00"));
    switch (how) {
    case 0: QTest::keyClick(f.dlg->Text3, Qt::Key_Escape); break;
    case 1: QTest::keyClick(f.dlg->Text3, Qt::Key_X, Qt::AltModifier); break;
    case 2: QTest::mouseClick(f.dlg->cancel_btn, Qt::LeftButton); break;
    default: f.dlg->close(); break;
    }
    // From here f.dlg must not be used until open() fetches a new dialog.
    QVERIFY(!f.prog->tuner.is_loaded());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A click on the cancel button leaves the box first, as any click does.
    QCOMPARE(f.prog->log, how == 2 ? QStringList{"warn " + kColourWarning} : QStringList{});
    // Drops the warning of the cancel click, so that the last check speaks only for the reopening.
    f.prog->log.clear();
    QVERIFY(f.open());
    // The new dialog must start from the load state: white and 24 points with no target, not 10,
    // 20, 30 and 40 with row 2 selected.
    const QString fault = load_state_fault(*f.dlg);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QVERIFY(f.prog->log.isEmpty());
}

void TunerTest::realMessageBox() {
    Fixture f;
    QVERIFY(f.active);
    // Without a sink the warning is a real modal box, which holds up enter_text until it is
    // closed. The timer must therefore be running before the text is entered.
    f.prog->set_warning_sink(nullptr);
    QStringList seen;
    QList<int> icons;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen << box->text();
            icons << box->icon();
            box->accept();
        }
    });
    // An interval of 0 fires whenever the event loop is idle, the message box's own loop included,
    // which is how the box gets read and accepted from inside the blocked call.
    timer.start(0);
    f.enter_text(f.dlg->Text3, QStringLiteral("1000000"));
    QTest::qWait(50);  // a box taking the activation must not raise the check again
    timer.stop();
    // Comparing the whole list also proves that the box appeared just once.
    QCOMPARE(seen, QStringList{kColourWarning});
    QCOMPARE(icons, QList<int>{QMessageBox::Warning});
    QCOMPARE(f.dlg->Text3->text(), QStringLiteral("1000000"));
    QCOMPARE(f.dlg->current_colour(), Colour(0xFFFFFF));
}

// Supplies main with a QApplication. The moc file is included after it because the class with
// Q_OBJECT is defined in a source file, not a header.
QTEST_MAIN(TunerTest)
#include "tst_tuner.moc"
