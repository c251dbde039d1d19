#include "nestplot/windows/nestplot_app.h"

#include "nestplot/core/catalogue.h"
#include "nestplot/core/settings_file.h"
#include "toolkit/core/atomic_file.h"
#include "toolkit/icons/program_icon.h"
#include "toolkit/widgets/screen_reader.h"

#include <QShortcut>

#include <optional>

namespace tavolan::nest {

namespace {

// The settings reader's values go into the windows that use them (the
// tuner's host writes the same members, but brings a closed main window back).
// The main window takes them only while it is loaded: its own load reads the file
// again as its last step, so nothing is lost, and a reader run by the equation
// window never brings back a main window that the user closed. The background
// (which clears the surface) and the font (a new layout of the equation text)
// are taken once, the file's last, after the whole file is read: a file of
// many such lines costs no more than any other of its size, with the same result.
class WindowSink final : public SettingsSink {
public:
    explicit WindowSink(NestplotApp& app) : app_(app) {}
    void set_main_colour(Colour c) override {
        if (Form1* f = app_.form1.peek()) f->mainfunctioncurve_color = float(c);
    }
    void set_deriv_colour(Colour c) override {
        if (Form1* f = app_.form1.peek()) f->defffunctioncurve_color = float(c);
    }
    void set_back_colour(Colour c) override { back_ = c; }
    void set_equation_font_size(double points) override { points_ = points; }

    void apply() {
        if (back_)
            if (Form1* f = app_.form1.peek()) f->graph->set_back_colour(*back_);
        if (points_) {
            // A new font object with only the size set: the face is the toolkit's
            // default. Touching the equation window loads it when it is not loaded.
            QFont font;
            font.setPointSizeF(*points_);
            app_.equ.get().equ_txt->setFont(font);
        }
    }

private:
    NestplotApp& app_;
    std::optional<Colour> back_;
    std::optional<double> points_;
};

// The font size a reader of the file would give the equation text: its last
// usable font line, else the window's design size.
class FontSizeSink final : public SettingsSink {
public:
    void set_main_colour(Colour) override {}
    void set_deriv_colour(Colour) override {}
    void set_back_colour(Colour) override {}
    void set_equation_font_size(double points) override { points_ = points; }
    double points() const { return points_; }

private:
    double points_ = kEquationDesignFontSize;
};

}  // namespace

NestplotApp::NestplotApp()
    : form1(*this, [this] { return new Form1(*this); }),
      con(*this, [this] { return new con_frm(*this); }),
      equ(*this, [this] { return new equ_frm(*this); }),
      tuner_host(*this),
      tuner(*this, [this] { return new colortune_form(*this, tuner_host); }) {}

NestplotApp::~NestplotApp() {
    shutting_down();
}

Form1& NestplotApp::start() {
    Form1& f = form1.get();
    f.show();
    f.go_btn->setFocus();
    return f;
}

Form1& NestplotApp::main_window() {
    if (Form1* f = form1.peek()) return *f;
    return start();
}

double NestplotApp::gf(double x) {
    return nest::gf(con.get().model, x);
}

void NestplotApp::exit_btn_click() {
    tuner.unload();
    equ.unload();
    con.unload();
    form1.unload();
}

void NestplotApp::loadcolortext() {
    WindowSink sink(*this);
    nest::loadcolortext(settings_path(), sink);
    sink.apply();
}

void NestplotApp::savecolortext() {
    const Form1& f = main_window();
    const Colour main = colour_from_value(f.mainfunctioncurve_color);
    const Colour deriv = colour_from_value(f.defffunctioncurve_color);
    const Colour back = f.graph->back_colour();
    if (equ.is_loaded()) {
        const double font = equ.peek()->equ_txt->font().pointSizeF();
        if (!replace_file_atomically(settings_path(), settings_text(main, deriv, back, font)))
            warn(kSaveFailed);
        return;
    }
    // A closed equation window holds no font: the stored size is the one the
    // file has before this write, so a size the user set is never lost. The
    // window comes back only after the whole new file is in place, so its
    // reader finds the colours just applied; after a failed write it stays
    // closed, as its reader would bring back the old colours.
    FontSizeSink stored;
    nest::loadcolortext(settings_path(), stored);
    if (!replace_file_atomically(settings_path(), settings_text(main, deriv, back, stored.points()))) {
        warn(kSaveFailed);
        return;
    }
    equ.get();
}

void NestplotApp::show_tuner() {
    tuner.get().show_in_front();
}

void NestplotApp::equation_to_front(QWidget* from) {
    // Never loads it: a window the user has not opened does not appear from a key.
    if (equ_frm* e = equ.peek(); e && e->isVisible()) {
        e->show_in_front();
        return;
    }
    announce(from, kNoEquationWindow);
}

void NestplotApp::install_equation_key(QWidget* window) {
    auto* key = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Q), window);
    QObject::connect(key, &QShortcut::activated, window, [this, window] { equation_to_front(window); });
}

ProgramStart program_start() {
    return {{"nestplot",
             "初等関数を組み合わせた関数とその導関数のグラフを描きます。\n"
             "色と数式の文字の大きさは作業ディレクトリの nestcnfg.txt に保存されます。",
             "Plots a function composed of elementary functions and its derivative.\n"
             "Colours and the formula font size are kept in nestcnfg.txt in the working directory."},
            [] { return program_icon(QStringLiteral("nestplot")); },
            [] {
                auto app = std::make_unique<NestplotApp>();
                app->start();
                return std::unique_ptr<Program>(std::move(app));
            }};
}

}  // namespace tavolan::nest
