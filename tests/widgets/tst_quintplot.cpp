// quintplot: formula texts, the coefficient check and the main window driven
// by real key and mouse events.
#include "quintplot/core/polynomial.h"
#include "quintplot/windows/quintplot_app.h"
#include "tests/support/program_fixture.h"
#include "tests/support/test_support.h"
#include "tests/support/thumb_drag.h"
#include "toolkit/core/number_text.h"
#include "toolkit/widgets/fonts.h"
#include "tuner/widgets/colortune_form.h"

#include <QApplication>
#include <QMessageBox>
#include <QSignalSpy>
#include <QtTest>

#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <random>

using namespace tavolan;
using namespace tavolan::quint;

namespace {

// A fresh program per case, its main window exposed.
struct Fixture : testing::ProgramFixture<QuintplotApp> {
    // Active, for the keys typed into it (also on a compositor without a seat).
    Fixture() : ProgramFixture(testing::Shown::Active) {}
    // Types into box i as a user would. Selecting the old text first makes the keys replace it
    // instead of adding to it. The check does not run until the box loses the focus, so the caller
    // has to move the focus on or press Go.
    void type_coefficient(int i, const QString& text) {
        TextBox* box = form->coef_txt[i];
        box->setFocus();
        box->selectAll();
        // With an empty string keyClicks would send no key and the old text would stay, so Delete
        // removes the selection instead.
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        else
            QTest::keyClicks(box, text);
    }
};

// Written 0xRRGGBB without alpha. The form's Colour values have red in the low byte: 131071 is
// 0x01FFFF there and kYellow, 0xFFFF01, here.
const QRgb kRed = 0xFF0000, kYellow = 0xFFFF01, kGrey = 0xC0C0C0, kBlack = 0;

}  // namespace

// Qt Test runs the private slots in this order and, before a test, calls the slot of the same name
// ending in _data to fill its table. Tests that drive a window through a Fixture build their own
// and must check ok() before they touch f.form; nothing carries over from one test to the next.
class QuintplotTest : public QObject {
    Q_OBJECT
private slots:
    void formulaTexts_data();
    void formulaTexts();
    void samplingIsTheSumsWrittenOut_data();
    void samplingIsTheSumsWrittenOut();
    void coefficientCheck_data();
    void coefficientCheck();
    void startUp();
    void controlTableAndFocusOrder();
    void goDrawsCubicAndDerivative();
    void goShowsFormulasFromTheirStart();
    void draggedZoomBarWaitsForRelease();
    void goWarnsHigherIndexFirst();
    void goTwiceIsTheSame();
    void clickBeforeAnyCheckDrawsOnlyFrame();
    void clickPansAndZoomBarScales();
    void zoomReadoutAfterStepsAndGo_data();
    void zoomReadoutAfterStepsAndGo();
    void originOutsideRemovesBothAxes();
    void exitEndsProgram();
    void realMessageBox();
    void tunerBackgroundClearsSurface();
    void tunerCurveColourShowsAtNextGo();
    void tunerFontReachesBothFormulaBoxes();
    void exitLeavesTunerOpen();
};

void QuintplotTest::formulaTexts_data() {
    QTest::addColumn<QVector<double>>("c");  // c5 .. c0
    QTest::addColumn<QString>("poly");
    QTest::addColumn<QString>("deriv");
    using V = QVector<double>;
    // Terms with coefficient 0 are left out, but a polynomial with other terms and no constant
    // still ends in "+ 0". Here 1 at x^3 gives the derivative 3 * 1 = 3 at x^2.
    QTest::newRow("start-up") << V{0, 0, 1, 0, 0, 0} << " y   = 1(x^ 3)+ 0"
                              << "dy/dx= 3(x^ 2)+ 0";
    // Terms are joined by "+" whatever their sign, so a negative one reads "+-". The derivative
    // takes 5 * 2 = 10, 2 * -1.5 = -3 and 1 * 4 = 4; its constant has no power after it, while the
    // polynomial's constant is written with (x^ 0).
    QTest::newRow("mixed") << V{2, 0, 0, -1.5, 4, -7} << " y   = 2(x^ 5)+-1.5(x^ 2)+ 4(x^ 1)+-7(x^ 0)"
                           << "dy/dx= 10(x^ 4)+-3(x^ 1)+ 4";
    QTest::newRow("negative linear") << V{0, 0, 1, 0, -2, 0} << " y   = 1(x^ 3)+-2(x^ 1)+ 0"
                                     << "dy/dx= 3(x^ 2)+-2";
    // A lone constant gets neither a "+ 0" nor a blank term, and its derivative is a bare 0.
    QTest::newRow("constant") << V{0, 0, 0, 0, 0, 5} << " y   = 5(x^ 0)"
                              << "dy/dx= 0";
    QTest::newRow("all zero") << V{0, 0, 0, 0, 0, 0} << " y   = 0"
                              << "dy/dx= 0";
}

void QuintplotTest::formulaTexts() {
    QFETCH(QVector<double>, c);
    QFETCH(QString, poly);
    QFETCH(QString, deriv);
    Coefficients k{};
    // The table lists c5 first, while Coefficients is indexed by the power, so the order is
    // reversed: c[0] goes to k[5].
    for (int i = 0; i < 6; ++i) k[5 - i] = c[i];
    QCOMPARE(polynomial_text(k), poly);
    QCOMPARE(derivative_text(k), deriv);
}

namespace {

// The library's pow through a pointer the compiler cannot see through: with
// a constant exponent it would fold pow(x, 2.0) into x * x, another result.
double (*volatile const library_pow)(double, double) = [](double x, double p) { return std::pow(x, p); };

// The sampling pass as its arithmetic is worded: x accumulated from the left
// edge, every term x^i * c_i by the power operation, zero coefficients too,
// summed from the highest power down.
void sums_written_out(const Viewport& v, const Coefficients& c, SampleStore& s) {
    // The view is 2 / zoom wide and is crossed in kMaxSamples steps; at zoom 1 with 10000 samples
    // a step is 0.0002. Rearranging this expression may change the last bit, and the comparison
    // would then fail.
    const double dx = 1 / (v.zoom * kMaxSamples / 2);
    double x = v.centre_x - 1 / v.zoom;
    // x moves before it is stored, so sample 1 lies one step right of the left edge, the last one
    // lies at about the right edge, and index 0 is not written. Computing x as edge + k * dx would
    // round differently from this running sum.
    for (int k = 1; k <= kMaxSamples; ++k) {
        x = x + dx;
        s.sample_x[k] = x;
        double y = 0;
        // Floating-point addition depends on its order, so the loop has to run downwards. Skipping
        // zero coefficients would also change the result once a power is infinite, as inf * 0 is
        // NaN.
        for (int i = 5; i >= 0; --i) y = y + library_pow(x, double(i)) * c[i];
        double dy = 0;
        // The product i * c[i] is formed first and then multiplied by the power; another grouping
        // could round differently. The loop stops at 1 because the constant has no part in the
        // derivative.
        for (int i = 5; i >= 1; --i) dy = dy + library_pow(x, double(i - 1)) * (i * c[i]);
        s.sample_y[k] = y;
        s.sample_dy[k] = dy;
    }
}

// A view a user reaches: clicks on the surface and zoom-bar moves at random,
// from Go's view; corner clicks at zoom 2^-10 go farthest (1024 per click).
Viewport reached_view(std::mt19937& rng, int moves, bool far) {
    Viewport v;
    v.init(400, 400);
    std::uniform_int_distribution<int> bar(-10, 10), pixel(0, 399), corner(0, 1);
    for (int m = 0; m < moves; ++m) {
        if (far) {
            // The zoom is set in every round so that each corner click covers the full distance.
            // The corners are drawn at random, so the view wanders instead of running off in one
            // direction.
            v.set_zoom_exponent(-10, 400, 400);
            v.pan(corner(rng) ? 399.f : 0.f, corner(rng) ? 399.f : 0.f, 400, 400);
        } else if (m % 2) {
            // Odd moves set the bar and even ones click, so a sequence starts with a pan at the
            // starting zoom. With 0 moves the view is the starting one.
            v.set_zoom_exponent(bar(rng), 400, 400);
        } else {
            v.pan(float(pixel(rng)), float(pixel(rng)), 400, 400);
        }
    }
    // The sampling reads centre_x, so the centre is worked out once after the last move, before
    // the view is handed on.
    v.compute_centre(400, 400);
    return v;
}

}  // namespace

// Lets a QTest column hold these types. The macro specialises a Qt template, so it has to stand
// outside the unnamed namespace and before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(tavolan::Viewport)
Q_DECLARE_METATYPE(tavolan::quint::Coefficients)

void QuintplotTest::samplingIsTheSumsWrittenOut_data() {
    QTest::addColumn<Viewport>("view");
    QTest::addColumn<Coefficients>("c");
    QTest::addColumn<bool>("overflows");
    // Puts the centre straight at a chosen x, including places no series of clicks would reach.
    // centre_x is written last, after init and the zoom.
    const auto at = [](double centre_x, int bar) {
        Viewport v;
        v.init(400, 400);
        v.set_zoom_exponent(bar, 400, 400);
        v.centre_x = centre_x;
        return v;
    };
    Viewport start;
    start.init(400, 400);
    start.compute_centre(400, 400);
    QTest::newRow("start-up cubic") << start << Coefficients{0, 0, 0, 1, 0, 0} << false;
    QTest::newRow("all zero") << start << Coefficients{} << false;
    // x runs from about -1024 to 1024. With these alternating signs every term is negative when x
    // is negative, so the sum reaches its largest size on the left side.
    QTest::newRow("bounds, zoom 2^-10")
        << at(0, -10) << Coefficients{-100, 100, -100, 100, -100, 100} << false;
    // A very narrow view: half its width is 2^-10, so neighbouring samples differ by about 2e-7
    // and rounding in the running x weighs more.
    QTest::newRow("zoom 2^10 off centre") << at(0.3, 10) << Coefficients{1, 0, -2.5, 0, 0, 7} << false;
    // Far beyond any user's reach the powers overflow: inf * 0 of a zero
    // coefficient makes the sums NaN, and so must the pass.
    QTest::newRow("x^5 overflows") << at(1e62, 0) << Coefficients{1, 0, 0, 1, 0, 0} << true;
    // x^2 is 1e320, beyond the largest double of about 1.8e308, so it and the higher powers are
    // infinite. In the row above, 1e62 to the fifth is 1e310 and overflows while x^4, 1e248, still
    // fits, so there y becomes NaN but dy does not.
    QTest::newRow("x^2 overflows") << at(-1e160, -10) << Coefficients{0, 3, 0, 0, 0, 0} << true;
    QTest::newRow("NaN centre") << at(std::numeric_limits<double>::quiet_NaN(), 0)
                                << Coefficients{0, 0, 0, 1, 0, 0} << true;
    // A fixed seed repeats the same rows on every run with one standard library. The distributions
    // may turn the same generator output into other numbers in another library, so a row's name
    // identifies its data only within one build environment.
    std::mt19937 rng(20250101);
    std::uniform_real_distribution<double> coefficient(-100, 100);
    std::uniform_int_distribution<int> zero(0, 2), moves(0, 40);
    // n also chooses the kind of row. Every third row gets one whole coefficient from -3 to 3 at
    // index 0 or 3; n = 9, for example, sets c[3] to 9 % 7 - 3 = -1.
    for (int n = 0; n < 60; ++n) {
        Coefficients c;
        // One coefficient in three is zero on average, so the rows mix missing terms with full
        // ones.
        for (double& ci : c) ci = zero(rng) == 0 ? 0.0 : coefficient(rng);
        // Whole and small coefficients too, as typed.
        if (n % 3 == 0) c[size_t(n % 6)] = double(n % 7 - 3);
        // Six of the sixty rows (9, 19, up to 59) take 2000 far moves; the others take at most 40
        // ordinary ones.
        const bool far = n % 10 == 9;
        QTest::newRow(qPrintable(QStringLiteral("random %1%2").arg(n).arg(far ? " far" : "")))
            << reached_view(rng, far ? 2000 : moves(rng), far) << c << false;
    }
}

// Runs the program's sampling and the plain sums on the same view and coefficients, then compares
// all three values of every sample.
void QuintplotTest::samplingIsTheSumsWrittenOut() {
    QFETCH(Viewport, view);
    QFETCH(Coefficients, c);
    QFETCH(bool, overflows);
    auto pass = std::make_unique<SampleStore>();
    auto expected = std::make_unique<SampleStore>();
    sample_polynomial(*pass, view, c);
    sums_written_out(view, c, *expected);
    QCOMPARE(pass->sample_count, kMaxSamples);
    // Checks the table row itself: the middle sample must be NaN exactly where the row says so.
    // Otherwise an overflow row that no longer overflows would go on passing without testing
    // anything.
    QCOMPARE(std::isnan(expected->sample_y[kMaxSamples / 2]), overflows);
    // Bit for bit: the plot pass tells 0 from -0 and from every near value.
    for (int k = 1; k <= kMaxSamples; ++k) {
        // Comparing with == would fail the overflow rows even when both passes agree, because NaN
        // is unequal to itself. As bits, equal NaNs match.
        const auto bits = [](double v) { return std::bit_cast<quint64>(v); };
        if (bits(pass->sample_x[k]) != bits(expected->sample_x[k]) ||
            bits(pass->sample_y[k]) != bits(expected->sample_y[k]) ||
            bits(pass->sample_dy[k]) != bits(expected->sample_dy[k]))
            QFAIL(qPrintable(QStringLiteral("sample %1 at x = %2: y %3 for %4, dy %5 for %6")
                                 .arg(k)
                                 .arg(expected->sample_x[k], 0, 'g', 17)
                                 .arg(pass->sample_y[k], 0, 'g', 17)
                                 .arg(expected->sample_y[k], 0, 'g', 17)
                                 .arg(pass->sample_dy[k], 0, 'g', 17)
                                 .arg(expected->sample_dy[k], 0, 'g', 17)));
    }
}

// "after" is the text the box must show once it has been left, and "value" the number kept for the
// plot. Both limits belong to the allowed range, and a refused entry becomes 0 in both places.
void QuintplotTest::coefficientCheck_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("warns");
    QTest::addColumn<QString>("after");
    QTest::addColumn<double>("value");
    QTest::newRow("100 passes") << "100" << false << "100" << 100.0;
    QTest::newRow("-100 passes") << "-100" << false << "-100" << -100.0;
    QTest::newRow("just above") << "100.0000001" << true << "0" << 0.0;
    QTest::newRow("just below") << "-100.0000001" << true << "0" << 0.0;
    // Text without a leading number counts as 0, but it is not replaced and gives no warning; only
    // a number outside the range does that.
    QTest::newRow("letters keep their text") << "abc" << false << "abc" << 0.0;
    QTest::newRow("empty") << "" << false << "" << 0.0;
    QTest::newRow("leading blank") << " 1" << false << " 1" << 1.0;
    QTest::newRow("number then letters") << "2.5kg" << false << "2.5kg" << 2.5;
    // Too large for a double, yet it has to count as a number above the limit and not as
    // unreadable text, which would pass in silence.
    QTest::newRow("beyond double range") << "1e999" << true << "0" << 0.0;
    QTest::newRow("below minus double range") << "-1e999" << true << "0" << 0.0;
    // C's strtod would accept these two words as numbers. Here they must be treated like any other
    // letters, or a NaN or infinity could get into the coefficients.
    QTest::newRow("nan is no number") << "nan" << false << "nan" << 0.0;
    QTest::newRow("inf is no number") << "inf" << false << "inf" << 0.0;
    QTest::newRow("ten thousand digits") << QString(10000, '7') << true << "0" << 0.0;
    // Has to be read as 65535, which is out of range. Read as a signed 16-bit number it would be
    // -1 and pass without a warning.
    QTest::newRow("hex") << "&HFFFF" << true << "0" << 0.0;
    QTest::newRow("small hex") << "&H10" << false << "&H10" << 16.0;
}

void QuintplotTest::coefficientCheck() {
    QFETCH(QString, text);
    QFETCH(bool, warns);
    QFETCH(QString, after);
    QFETCH(double, value);
    Fixture f;
    QVERIFY2(f.ok(), f.error());
    f.type_coefficient(3, text);
    f.form->go_btn->setFocus();  // leaving the box runs its check
    QCOMPARE(f.warnings.size(), warns ? 1 : 0);
    if (warns) QCOMPARE(f.warnings[0], QStringLiteral(" 3乗項の係数の値は-100から100までです。"));
    QCOMPARE(f.form->coef_txt[3]->text(), after);
    TAVOLAN_COMPARE_EXACT(f.form->coefficients[3], value);
}

void QuintplotTest::startUp() {
    Fixture f;
    QVERIFY2(f.ok(), f.error());
    QCOMPARE(f.form->windowTitle(), QStringLiteral("Tavolan"));
    QCOMPARE(f.form->size(), QSize(565, 526));
    QCOMPARE(f.form->graph->Picture1->scale_width(), 400);
    QCOMPARE(f.form->graph->Picture1->scale_height(), 400);
    QCOMPARE(f.form->coef_txt[3]->text(), QStringLiteral("1"));
    QCOMPARE(f.form->coef_txt[5]->text(), QStringLiteral("0"));
    // The box shows 1 while the stored number is still 0: texts reach the coefficients through the
    // check, which runs when a box is left or Go is pressed.
    TAVOLAN_COMPARE_EXACT(f.form->coefficients[3], 0.0);  // no check has run yet
    QCOMPARE(f.form->Displayequation_txt->text(), QStringLiteral("Equation"));
    QCOMPARE(f.form->deff_txt->text(), QStringLiteral("deff_equation"));
    QCOMPARE(f.form->graph->zoom_txt->text(), QStringLiteral("1"));
    // 255 is pure red with red in the low byte, and 131071 is 0x01FFFF, full red and green with
    // blue 1: the two curve colours looked for in the pixels.
    QCOMPARE(testing::as_colour(f.form->functioncurve_color), Colour(255));
    QCOMPARE(testing::as_colour(f.form->defffunctioncurve_color), Colour(131071));
    QCOMPARE(QApplication::focusWidget(), f.form->go_btn);
    // The surface is empty (black) until the first Go.
    QCOMPARE(f.pixel(200, 200), kBlack);
    QCOMPARE(f.form->graph->zoom_vsb->pageStep(), 1);
}

void QuintplotTest::controlTableAndFocusOrder() {
    Fixture f;
    QVERIFY2(f.ok(), f.error());
    const Form1& w = *f.form;
    const GraphView& g = *w.graph;
    QCOMPARE(w.palette().color(QPalette::Window), to_qcolor(kFrameGrey));
    QVERIFY(w.autoFillBackground());

    // Control, place, caption or text at start, point size of the window's
    // Gothic face (0: the default font, which is not fixed here).
    struct Row {
        const QWidget* control;
        QRect place;
        QString text;
        double points;
    };
    const Row rows[] = {
        {g.Picture1, {0, 0, 400, 400}, {}, 0},
        {g.zoom_vsb, {544, 0, 17, 513}, {}, 0},
        {w.title_lbl, {408, 8, 62, 72}, QStringLiteral("Tavolan.  Quintplot V.1.01"), 0},
        {w.exit_btn, {480, 8, 57, 73}, QStringLiteral("Exit(&X)"), 0},
        {g.zoom_txt, {408, 88, 73, 28}, QStringLiteral("1"), 14.25},
        {g.zoom_lbl, {488, 88, 49, 33}, QStringLiteral("ZOOM TIMES"), 0},
        {g.centralx_lbl, {416, 120, 33, 25}, QStringLiteral("X"), 14.25},
        {g.centralx_txt, {448, 120, 89, 33}, QStringLiteral("0"), 14.25},
        {g.centraly_lbl, {416, 160, 33, 33}, QStringLiteral("Y"), 14.25},
        {g.centraly_txt, {448, 160, 89, 33}, QStringLiteral("0"), 14.25},
        {w.coef_txt[5], {416, 224, 57, 33}, QStringLiteral("0"), 14.25},
        {w.coef_txt[4], {416, 264, 57, 33}, QStringLiteral("0"), 14.25},
        {w.coef_txt[3], {416, 304, 57, 33}, QStringLiteral("1"), 14.25},
        {w.coef_txt[2], {416, 344, 57, 33}, QStringLiteral("0"), 14.25},
        {w.coef_txt[1], {416, 384, 57, 33}, QStringLiteral("0"), 14.25},
        {w.coef_txt[0], {416, 424, 57, 33}, QStringLiteral("0"), 14.25},
        {w.coef_lbl[5], {472, 224, 33, 25}, QStringLiteral("X^5"), 14.25},
        {w.coef_lbl[4], {472, 264, 33, 25}, QStringLiteral("X^4"), 14.25},
        {w.coef_lbl[3], {472, 304, 41, 25}, QStringLiteral("X^3"), 14.25},
        {w.coef_lbl[2], {472, 344, 41, 33}, QStringLiteral("X^2"), 14.25},
        {w.coef_lbl[1], {472, 392, 25, 25}, QStringLiteral("X"), 14.25},
        {w.coef_lbl[0], {472, 424, 33, 36}, QStringLiteral("CN ST"), 14.25},
        {w.go_btn, {504, 224, 33, 233}, QStringLiteral("Go (&G)"), 0},
        {w.Displayequation_txt, {0, 408, 401, 49}, QStringLiteral("Equation"), 21.75},
        {w.deff_txt, {0, 464, 401, 49}, QStringLiteral("deff_equation"), 21.75},
        {w.color_btn, {416, 464, 121, 49}, QStringLiteral("Color Tuner (&C)"), 0},
    };
    for (const Row& r : rows) {
        const QString name =
            r.text.isEmpty() ? QString::fromLatin1(r.control->metaObject()->className()) : r.text;
        // geometry() is relative to the parent, so the places in the table can be compared only if
        // every control, the graph view's ones included, is a direct child of the window.
        QVERIFY2(r.control->parentWidget() == &w, qPrintable(name));
        QCOMPARE(r.control->geometry(), r.place);
        // Stays empty for a control that is no label, button or line edit, which matches the empty
        // text given for the surface and the zoom bar.
        QString text;
        if (auto* label = qobject_cast<const QLabel*>(r.control))
            text = label->text();
        else if (auto* button = qobject_cast<const QPushButton*>(r.control))
            text = button->text();
        else if (auto* box = qobject_cast<const QLineEdit*>(r.control))
            text = box->text();
        QCOMPARE(text, r.text);
        if (r.points > 0) {
            QCOMPARE(r.control->font().family(), kPGothic);
            QCOMPARE(r.control->font().pointSizeF(), r.points);
        }
    }
    QCOMPARE(g.zoom_vsb->orientation(), Qt::Vertical);
    QCOMPARE(g.zoom_vsb->minimum(), -10);
    QCOMPARE(g.zoom_vsb->maximum(), 10);
    QCOMPARE(g.zoom_vsb->value(), 0);
    QCOMPARE(w.title_lbl->palette().color(QPalette::Window), to_qcolor(0xFFFF80));
    QCOMPARE(w.title_lbl->frameShape(), QFrame::Box);
    QVERIFY(w.title_lbl->wordWrap());

    // The Tab key walks the controls in the window's order and comes back to
    // Go, where the focus stands at start-up.
    const QWidget* order[] = {
        w.go_btn,      g.Picture1,    w.exit_btn,    g.zoom_vsb,    g.centralx_txt, g.centraly_txt,
        w.coef_txt[3], w.coef_txt[2], w.coef_txt[1], w.coef_txt[0], g.zoom_txt,     w.Displayequation_txt,
        w.color_btn,   w.deff_txt,    w.coef_txt[5], w.coef_txt[4], w.go_btn};
    // Without an active window there may be no focus widget to send the Tab keys to.
    QVERIFY(QTest::qWaitForWindowActive(f.form));
    QCOMPARE(QApplication::focusWidget(), order[0]);
    // Go stands at both ends of the list, so 17 entries take 16 Tab presses and the last one
    // proves that the walk closes.
    for (size_t i = 1; i < std::size(order); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), order[i]);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    // One step back from Go is the entry before the closing Go, coefficient box 4.
    QCOMPARE(QApplication::focusWidget(), order[std::size(order) - 2]);
    // The walk leaves every coefficient box once and so runs its check; the start texts are all in
    // range.
    QVERIFY(f.warnings.isEmpty());
}

void QuintplotTest::goDrawsCubicAndDerivative() {
    Fixture f;
    QVERIFY2(f.ok(), f.error());
    f.go();
    QCOMPARE(f.form->Displayequation_txt->text(), QStringLiteral(" y   = 1(x^ 3)+ 0"));
    QCOMPARE(f.form->deff_txt->text(), QStringLiteral("dy/dx= 3(x^ 2)+ 0"));
    // About 25 samples fall on each of the 400 columns.
    QCOMPARE(f.form->graph->samples.sample_count, 10000);
    // Axes at column and row origin + 0.5, the centre cross around the centre.
    QCOMPARE(f.pixel(200, 10), kGrey);
    QCOMPARE(f.pixel(10, 200), kGrey);
    QCOMPARE(f.pixel(390, 200), kGrey);
    // y = x^3 at x = 0.5: pixel (300, 175); the dot's ring lights its neighbours.
    QCOMPARE(f.pixel(301, 175), kRed);
    QCOMPARE(f.pixel(299, 175), kRed);
    // y' = 3x^2 at x = 0.5 is 0.75: pixel (300, 50).
    QCOMPARE(f.pixel(300, 49), kYellow);
    QCOMPARE(f.pixel(300, 51), kYellow);
    // Far from both curves the surface stays black.
    QCOMPARE(f.pixel(100, 100), kBlack);
    // Column 350, row 350 is x = 0.75, y = -0.75. There the cubic is at about 0.42 and the
    // derivative at about 1.69, above the visible range.
    QCOMPARE(f.pixel(350, 350), kBlack);
}

void QuintplotTest::goShowsFormulasFromTheirStart() {
    Fixture f;
    QVERIFY2(f.ok(), f.error());
    // Within the limits, so no check replaces it, and long enough with all six terms to make both
    // formulas wider than their boxes.
    for (int i = 0; i < 6; ++i) f.form->coef_txt[i]->setText(QStringLiteral("-99.125"));
    const std::array<TextBox*, 2> boxes = {f.form->Displayequation_txt, f.form->deff_txt};
    for (TextBox* box : boxes) {
        box->end(false);  // left showing its end, as a user may
        // QLineEdit settles its horizontal scroll when it paints. Painting once here makes the box
        // really stand scrolled to its end before Go writes the new text.
        box->grab();
    }
    f.go();
    for (TextBox* box : boxes) {
        const QString text = box->text();
        // If the formula fitted the box, it would show its start wherever the cursor stood and the
        // picture comparison would prove nothing.
        QVERIFY(QFontMetrics(box->font()).horizontalAdvance(text) > box->width());
        QCOMPARE(box->cursorPosition(), 0);
        // Drawn from its first character: the box's left part looks as the
        // same box holding only the formula's first six characters.
        const QImage shown = box->grab().toImage();
        box->write(text.left(6));
        const QImage start = box->grab().toImage();
        // Measures five characters although six were written, so the compared strip ends before
        // the place where the two texts begin to differ.
        const int left =
            box->contentsRect().left() + QFontMetrics(box->font()).horizontalAdvance(text.left(5));
        // The grabbed image is in device pixels while the font metrics are in logical ones, hence
        // the factor on a scaled screen.
        const QRect part(0, 0, int(left * shown.devicePixelRatio()), shown.height());
        QCOMPARE(shown.copy(part), start.copy(part));
    }
}

void QuintplotTest::draggedZoomBarWaitsForRelease() {
    Fixture f;
    QVERIFY2(f.ok(), f.error());
    f.go();
    GraphView& g = *f.form->graph;
    // A deep copy, so that later drawing on the surface cannot change the picture it is compared
    // with.
    const QImage drawn = g.Picture1->image().copy();
    QSignalSpy changes(g.zoom_vsb, &QScrollBar::valueChanged);
    QSignalSpy moves(g.zoom_vsb, &QScrollBar::sliderMoved);
    // While the button is held, as seen then and checked here.
    struct {
        // These starting values would fail the checks below, so a callback that was never run
        // cannot pass unnoticed.
        bool down = false;
        qsizetype moves = 0, changes = -1;
        int position = 0, value = -1;
        double zoom = 0;
        QString readout;
    } held;
    // The callback only records. QVERIFY and QCOMPARE return from the function they stand in, so
    // inside the lambda a failure would leave the lambda while the test went on.
    testing::drag_thumb(g.zoom_vsb, 60, [&] {
        held.down = g.zoom_vsb->isSliderDown();
        held.moves = moves.count();
        held.changes = changes.count();
        held.position = g.zoom_vsb->sliderPosition();
        held.value = g.zoom_vsb->value();
        held.zoom = g.view.zoom;
        held.readout = g.zoom_txt->text();
    });
    QVERIFY(held.down);
    QVERIFY(held.moves > 0);
    QVERIFY(held.position > 0);  // the thumb went down
    QCOMPARE(held.changes, 0);
    QCOMPARE(held.value, 0);
    TAVOLAN_COMPARE_EXACT(held.zoom, 1.0);
    QCOMPARE(held.readout, QStringLiteral("1"));
    // Let go: one change, to where the thumb stands.
    QCOMPARE(changes.count(), 1);
    const int value = g.zoom_vsb->value();
    QVERIFY(value > 0);
    // The bar's value is the exponent: 3 gives zoom 8. The expected zoom is derived from the value
    // because the exact step the drag ends on is not fixed here.
    TAVOLAN_COMPARE_EXACT(g.view.zoom, std::pow(2.0, value));
    QCOMPARE(g.zoom_txt->text(), format_readout4(std::pow(2.0, value)));
    QCOMPARE(g.Picture1->image(), drawn);  // a zoom change draws nothing
}

void QuintplotTest::goWarnsHigherIndexFirst() {
    Fixture f;
    QVERIFY2(f.ok(), f.error());
    // Setting the text from code does not move the focus, so both bad entries are still unchecked
    // when Go runs.
    f.form->coef_txt[1]->setText(QStringLiteral("101"));
    f.form->coef_txt[4]->setText(QStringLiteral("-200"));
    f.form->go_btn_click();
    QCOMPARE(f.warnings, QStringList({QStringLiteral(" 4乗項の係数の値は-100から100までです。"),
                                      QStringLiteral(" 1乗項の係数の値は-100から100までです。")}));
    QCOMPARE(f.form->coef_txt[4]->text(), QStringLiteral("0"));
    QCOMPARE(f.form->coef_txt[1]->text(), QStringLiteral("0"));
    // Go carries on after the warnings with the refused entries as 0, which leaves the cubic from
    // box 3.
    QCOMPARE(f.form->Displayequation_txt->text(), QStringLiteral(" y   = 1(x^ 3)+ 0"));
}

void QuintplotTest::goTwiceIsTheSame() {
    Fixture f;
    QVERIFY2(f.ok(), f.error());
    // Bar value 2 means zoom 2^2 = 4. Go has to keep this zoom, so the second run starts from the
    // same view as the first.
    f.form->graph->zoom_vsb->setValue(2);
    f.go();
    const QImage first = f.form->graph->Picture1->image().copy();
    f.go();
    QCOMPARE(f.form->graph->Picture1->image(), first);
    TAVOLAN_COMPARE_EXACT(f.form->graph->view.zoom, 4.0);
    QCOMPARE(f.form->graph->zoom_txt->text(), QStringLiteral("4"));
}

void QuintplotTest::clickBeforeAnyCheckDrawsOnlyFrame() {
    Fixture f;
    QVERIFY2(f.ok(), f.error());
    // The click is on the centre, so the origin stays where it is and both axes cross the middle
    // of the surface.
    QTest::mouseClick(f.form->graph->Picture1, Qt::LeftButton, {}, QPoint(200, 200));
    const QImage& img = f.form->graph->Picture1->image();
    int coloured = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x) {
            const QRgb p = img.pixel(x, y) & 0xFFFFFF;
            QVERIFY(p == kBlack || p == kGrey);
            coloured += p == kGrey;
        }
    // Each axis is 400 pixels long and they share the one at their crossing, which gives 799.
    QCOMPARE(coloured, 400 + 400 - 1);  // the two axes cover the centre cross
}

void QuintplotTest::clickPansAndZoomBarScales() {
    Fixture f;
    QVERIFY2(f.ok(), f.error());
    f.go();
    // The clicked point becomes the centre: the origin goes from (200, 200) to (200 + 200 - 300,
    // 200 + 200 - 100) = (100, 300). At 200 pixels per unit the centre is then x = 0.5, y = 0.5.
    QTest::mouseClick(f.form->graph->Picture1, Qt::RightButton, {}, QPoint(300, 100));
    QCOMPARE(f.form->graph->centralx_txt->text(), QStringLiteral("0.5"));
    QCOMPARE(f.form->graph->centraly_txt->text(), QStringLiteral("0.5"));
    QCOMPARE(f.pixel(100, 10), kGrey);  // the y axis moved to the origin's column
    // Zoom bar one step down by the keyboard: zoom 2, readouts kept, nothing drawn.
    const QImage before = f.form->graph->Picture1->image().copy();
    f.form->graph->zoom_vsb->setFocus();
    QTest::keyClick(f.form->graph->zoom_vsb, Qt::Key_Down);
    QCOMPARE(f.form->graph->zoom_vsb->value(), 1);
    QCOMPARE(f.form->graph->zoom_txt->text(), QStringLiteral("2"));
    // Zooming keeps the centre and doubles the origin's distance from it: 200 + 2 * (100 - 200) =
    // 0 across and 200 + 2 * (300 - 200) = 400 down.
    TAVOLAN_COMPARE_EXACT(f.form->graph->view.origin_x, 0.0);
    TAVOLAN_COMPARE_EXACT(f.form->graph->view.origin_y, 400.0);
    QCOMPARE(f.form->graph->centralx_txt->text(), QStringLiteral("0.5"));
    QCOMPARE(f.form->graph->Picture1->image(), before);
    QTest::keyClick(f.form->graph->zoom_vsb, Qt::Key_Up);
    // The second press takes the bar from 0 to -1, so the zoom is 2^-1.
    QTest::keyClick(f.form->graph->zoom_vsb, Qt::Key_Up);
    QCOMPARE(f.form->graph->zoom_vsb->value(), -1);
    QCOMPARE(f.form->graph->zoom_txt->text(), QStringLiteral("0.5"));
}

// The zoom box after the bar's steps shows four decimals, rounded; Go then
// writes two, rounded down.
void QuintplotTest::zoomReadoutAfterStepsAndGo_data() {
    QTest::addColumn<int>("bar");
    QTest::addColumn<QString>("afterSteps");
    QTest::addColumn<QString>("afterGo");
    QTest::newRow("-1") << -1 << "0.5"
                        << "0.5";
    QTest::newRow("-3") << -3 << "0.125"
                        << "0.12";
    // 2^-5 is 0.03125: rounded to four decimals it is 0.0313, cut to two it is 0.03.
    QTest::newRow("-5") << -5 << "0.0313"
                        << "0.03";
    QTest::newRow("-7") << -7 << "0.0078"
                        << "0";
    // 2^-10 is 0.0009765625, which rounds to 0.0010 and is shown without the last zero. Cut to two
    // decimals nothing is left, although the zoom itself is not 0.
    QTest::newRow("-10") << -10 << "0.001"
                         << "0";
    QTest::newRow("3") << 3 << "8"
                       << "8";
    QTest::newRow("10") << 10 << "1024"
                        << "1024";
}

void QuintplotTest::zoomReadoutAfterStepsAndGo() {
    QFETCH(int, bar);
    QFETCH(QString, afterSteps);
    QFETCH(QString, afterGo);
    Fixture f;
    QVERIFY2(f.ok(), f.error());
    auto* zoom = f.form->graph->zoom_vsb;
    zoom->setFocus();
    for (int i = 0; i < std::abs(bar); ++i) QTest::keyClick(zoom, bar > 0 ? Qt::Key_Down : Qt::Key_Up);
    QCOMPARE(zoom->value(), bar);
    QCOMPARE(f.form->graph->zoom_txt->text(), afterSteps);
    f.go();
    QCOMPARE(f.form->graph->zoom_txt->text(), afterGo);
}

void QuintplotTest::originOutsideRemovesBothAxes() {
    Fixture f;
    QVERIFY2(f.ok(), f.error());
    f.go();
    // Origin x: 200 + 200 - 399 = 1, then again: 1 + 200 - 399 = -198, then -397.
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(f.form->graph->Picture1, Qt::LeftButton, {}, QPoint(399, 200));
    QVERIFY(f.form->graph->view.origin_x < -200);
    // Row 200, where the x axis would run, is still on the surface; the y axis leaving at the left
    // takes both axes away.
    QCOMPARE(f.pixel(10, 200), kBlack);  // no x axis either
    QCOMPARE(f.pixel(205, 200), kGrey);  // the centre cross stays
}

void QuintplotTest::exitEndsProgram() {
    Fixture f;
    QVERIFY2(f.ok(), f.error());
    QTest::mouseClick(f.form->exit_btn, Qt::LeftButton);
    QVERIFY(!f.app->form1.is_loaded());
    // The main window was the last one open, so unloading it ends the program; exitLeavesTunerOpen
    // covers the case with a second window.
    QVERIFY(f.app->ended());
}

void QuintplotTest::realMessageBox() {
    // Built without the fixture, whose list would collect the warning, so that the check opens a
    // real message box.
    auto app = std::make_unique<QuintplotApp>();
    app->set_end_action([] {});
    Form1& form = app->start();
    form.coef_txt[0]->setText(QStringLiteral("500"));
    QString seen;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Has to be set up before the check, which does not return while the modal box is open. The
    // timer fires in the box's own event loop, reads it and closes it. If no box opens, "seen"
    // stays empty and the comparison below fails.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen = box->text();
            icon = box->icon();
            box->accept();
        }
    });
    form.coef_txt_lostfocus(0);
    QCOMPARE(seen, QStringLiteral(" 0乗項の係数の値は-100から100までです。"));  // a box was open
    QCOMPARE(icon, QMessageBox::Warning);
    QCOMPARE(form.coef_txt[0]->text(), QStringLiteral("0"));
}

namespace {

// Opens the tuner by its button and returns it active, ready for keys. QVERIFY cannot be used in a
// function that returns a value, so a failure ends the whole run through qFatal.
colortune_form& open_tuner(Fixture& f) {
    QTest::mouseClick(f.form->color_btn, Qt::LeftButton);
    colortune_form* t = f.app->tuner.peek();
    if (!t || !t->isVisible() || t->parentWidget()) qFatal("the tuner did not open as its own window");
    if (!testing::activate(t)) qFatal("the tuner did not become the active window");
    return *t;
}

// Mixes blue 1, green 0, red 255 (BBGGRR 0x0100FF) on the bars.
void mix(colortune_form& t) {
    t.blue_hbar->setValue(1);
    t.green_hbar->setValue(0);
    t.red_hbar->setValue(255);
}

}  // namespace

void QuintplotTest::tunerBackgroundClearsSurface() {
    Fixture f;
    QVERIFY2(f.ok(), f.error());
    f.go();
    colortune_form& t = open_tuner(f);
    mix(t);
    // Entry 2 of the list aims the mixed colour at the plot's background. The surface takes
    // 0x0100FF with red in the low byte, and its pixels read 0xFF0001.
    t.List1->write_index(2);
    QTest::mouseClick(t.go_btn, Qt::LeftButton);
    QCOMPARE(f.form->graph->Picture1->back_colour(), Colour(0x0100FF));
    // Cleared to the colour: no axes, no curves until the next plot.
    for (QPoint p : {QPoint(200, 10), QPoint(301, 175), QPoint(5, 5)})
        QCOMPARE(f.pixel(p.x(), p.y()), 0xFF0001u);
    QVERIFY(f.warnings.isEmpty());
}

void QuintplotTest::tunerCurveColourShowsAtNextGo() {
    Fixture f;
    QVERIFY2(f.ok(), f.error());
    colortune_form& t = open_tuner(f);
    mix(t);
    // Entry 0 is the function's curve. The apply changes the stored colour, and the next Go draws
    // with it.
    t.List1->write_index(0);
    QTest::mouseClick(t.go_btn, Qt::LeftButton);
    QCOMPARE(testing::as_colour(f.form->functioncurve_color), Colour(0x0100FF));
    QCOMPARE(f.pixel(301, 175), kBlack);  // nothing is drawn by the apply
    f.go();
    QCOMPARE(f.pixel(301, 175), 0xFF0001u);
    QCOMPARE(f.pixel(300, 49), kYellow);  // the derivative keeps its colour
}

void QuintplotTest::tunerFontReachesBothFormulaBoxes() {
    Fixture f;
    QVERIFY2(f.ok(), f.error());
    colortune_form& t = open_tuner(f);
    // A fractional size, to show that the boxes take it as typed and do not round it to a whole
    // point.
    t.fontsize_txt->setText(QStringLiteral("20.6"));
    t.List1->write_index(3);
    QTest::mouseClick(t.go_btn, Qt::LeftButton);
    for (TextBox* box : {f.form->Displayequation_txt, f.form->deff_txt}) {
        QCOMPARE(box->font().family(), QStringLiteral("ＭＳ ゴシック"));
        QCOMPARE(box->font().pointSizeF(), 20.6);
    }
}

void QuintplotTest::exitLeavesTunerOpen() {
    Fixture f;
    QVERIFY2(f.ok(), f.error());
    colortune_form& t = open_tuner(f);
    QTest::mouseClick(f.form->exit_btn, Qt::LeftButton);
    QVERIFY(!f.app->form1.is_loaded());
    // The open tuner keeps the program running after the main window is gone.
    QVERIFY(!f.app->ended());
    QVERIFY(t.isVisible());
    // An apply now has no main window to change and brings none back.
    for (int target = -1; target < 4; ++target) {
        // Runs from no selection, -1, through the colour entries to the font entry, 3, so that
        // each kind of apply meets the missing main window.
        t.List1->write_index(target);
        t.go_btn_click();
    }
    QVERIFY(!f.app->form1.is_loaded());
    QVERIFY(testing::activate(&t));
    // Escape in the list closes the tuner. It is now the last window, so this ends the program.
    QTest::keyClick(t.List1, Qt::Key_Escape);
    QVERIFY(!f.app->tuner.is_loaded());
    QVERIFY(f.app->ended());
}

// Supplies main() with a QApplication, which the widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(QuintplotTest)
#include "tst_quintplot.moc"
