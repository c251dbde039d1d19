/*
 * Puts two Qt programs behind the Driver interface, so that the storm engine can start them, find
 * their windows and controls, and judge their state after each event. Before an event, arm()
 * connects counters to windows that have appeared since the last one; after it, check() uses what
 * the engine derives from those counters to decide how strict to be. Windows are looked up afresh
 * through peek() on each call, because an event can unload or reload them. The second driver also
 * follows a settings file, which has to stay consistent across restarts of its program.
 */
#include "tests/system/storm_drivers.h"

#include "nestplot/windows/nestplot_app.h"
#include "quintplot/windows/quintplot_app.h"
#include "tests/support/program_fixture.h"
#include "tests/support/test_support.h"
#include "toolkit/core/number_text.h"
#include "tuner/widgets/colortune_form.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QtTest>

#include <cmath>

namespace tavolan::storm {

namespace {

// ---- quintplot ---------------------------------------------------------------

class QuintDriver final : public Driver {
public:
    const char* name() const override { return "quintplot"; }

    void start() override {
        // The old program goes before the new one is built, and the flush then runs the deletions
        // still pending for any object, so no window of the last run lives on into this one.
        app_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app_ = std::make_unique<quint::QuintplotApp>();
        app_->set_warning_sink([this](const QString& t) { warnings << t; });
        // The end action does nothing here: the engine polls ended() and calls start() again.
        app_->set_end_action([] {});
        app_->start();
    }
    // Runs before every event, since the form may have been unloaded and loaded again. The
    // comparison with armed_ prevents a second connection to the same form, which would count each
    // Go twice.
    void arm() override {
        quint::Form1* f = app_->form1.peek();
        if (!f || f == armed_) return;
        armed_ = f;
        // A Go counts as a draw and as a Go, a press on the surface only as a draw, so draws - gos
        // is the number of pans. With the form as context object, the connections vanish together
        // with it.
        QObject::connect(f->go_btn, &QPushButton::clicked, f, [this] {
            ++draws;
            ++gos;
        });
        QObject::connect(f->graph->Picture1, &Surface::mouse_down, f, [this] { ++draws; });
    }
    bool ended() const override { return app_->ended(); }

    std::vector<QWidget*> windows() const override {
        std::vector<QWidget*> out;
        if (QWidget* f = app_->form1.peek(); f && f->isVisible()) out.push_back(f);
        if (QWidget* t = app_->tuner.peek(); t && t->isVisible()) out.push_back(t);
        return out;
    }
    QWidget* main_window() const override { return app_->form1.peek(); }
    QWidget* surface() const override {
        quint::Form1* f = app_->form1.peek();
        return f ? f->graph->Picture1 : nullptr;
    }

    // The generator is asked only when the form is visible. If Go is not chosen, or cannot be, the
    // event goes to the tuner, with a null button when there is no form to open it from.
    QString special(std::mt19937& rng) override {
        quint::Form1* f = app_->form1.peek();
        if (f && f->isVisible() && pick(rng, 2) == 0) {
            QTest::mouseClick(f->go_btn, Qt::LeftButton);
            return QStringLiteral("Go");
        }
        return tuner_special(rng, app_->tuner.peek(), f ? f->color_btn : nullptr);
    }
    // The engine asks this to make clicks on Exit rarer, so that a run is not mostly restarts.
    bool ends_program(const QWidget* c) const override {
        const quint::Form1* f = app_->form1.peek();
        return f && c == f->exit_btn;
    }

    // Returns the first fault, or an empty string. An ended program must have no window loaded,
    // and a running one must have at least the form or the tuner.
    QString check(bool drew, bool went) override {
        if (app_->ended()) {
            if (app_->form1.is_loaded() || app_->tuner.is_loaded())
                return QStringLiteral("ended with a window loaded");
            return {};
        }
        quint::Form1* f = app_->form1.peek();
        if (!f) {
            if (!app_->tuner.is_loaded()) return QStringLiteral("running with no window");
            return {};
        }
        // This program has one sample count, so 10000 is both the count required after a draw and
        // the only nonzero one allowed at other times.
        if (QString fault = check_graph(*f->graph, drew, went, 10000, {10000}); !fault.isEmpty())
            return fault;
        // The range test is negated as a whole so that NaN fails too: every comparison with NaN is
        // false.
        for (int i = 0; i < 6; ++i)
            if (!(f->coefficients[i] >= -100 && f->coefficients[i] <= 100))
                return QStringLiteral("coefficient %1 is %2").arg(i).arg(f->coefficients[i]);
        // The formula texts are examined only after a Go, and a report quotes at most 80
        // characters of them.
        if (went && !f->Displayequation_txt->text().startsWith(QStringLiteral(" y   =")))
            return QStringLiteral("formula \"%1\"").arg(f->Displayequation_txt->text().left(80));
        if (went && !f->deff_txt->text().startsWith(QStringLiteral("dy/dx=")))
            return QStringLiteral("derivative formula \"%1\"").arg(f->deff_txt->text().left(80));
        if (QString fault = check_colour(f->functioncurve_color, "functioncurve_color"); !fault.isEmpty())
            return fault;
        return check_colour(f->defffunctioncurve_color, "defffunctioncurve_color");
    }

    // The program is torn down while the counters and the warning list still exist, because its
    // callbacks hold a pointer to this driver. The flush covers windows that are still waiting for
    // their deletion.
    ~QuintDriver() override {
        app_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    // Becomes null when the form is destroyed, so a new form at the same address is still seen as
    // new.
    QPointer<quint::Form1> armed_;
    std::unique_ptr<quint::QuintplotApp> app_;
};

// ---- nestplot ----------------------------------------------------------------

using testing::settings_fault;

class NestDriver final : public Driver {
public:
    ~NestDriver() override {
        app_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const char* name() const override { return "nestplot"; }

    // Only the program is replaced. The directory, the settings file in it and file_seen_ carry
    // over, so a file that disappears during a restart is noticed.
    void start() override {
        app_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app_ = std::make_unique<nest::NestplotApp>();
        app_->set_warning_sink([this](const QString& t) { warnings << t; });
        app_->set_end_action([] {});
        app_->start();
    }
    bool ended() const override { return app_->ended(); }

    // The three windows come and go independently, so each has its own guard against being
    // connected twice.
    void arm() override {
        auto count_go = [this] {
            ++draws;
            ++gos;
        };
        if (nest::Form1* f = app_->form1.peek(); f && f != armed_form_) {
            armed_form_ = f;
            QObject::connect(f->go_btn, &QPushButton::clicked, f, count_go);
            QObject::connect(f->graph->Picture1, &Surface::mouse_down, f, [this] { ++draws; });
        }
        if (nest::con_frm* c = app_->con.peek(); c && c != armed_panel_) {
            armed_panel_ = c;
            for (QPushButton* b : c->go_btn) QObject::connect(b, &QPushButton::clicked, c, count_go);
        }
        if (colortune_form* t = app_->tuner.peek(); t && t != armed_tuner_) {
            armed_tuner_ = t;
            QObject::connect(t->go_btn, &QPushButton::clicked, t, [this] { ++applies_; });
        }
        // Taken just before the event, so check_file() can tell whether an apply happened in this
        // event or an earlier one.
        applies_before_ = applies_;
    }

    std::vector<QWidget*> windows() const override {
        std::vector<QWidget*> out;
        for (QWidget* w : std::initializer_list<QWidget*>{app_->form1.peek(), app_->con.peek(),
                                                          app_->equ.peek(), app_->tuner.peek()})
            if (w && w->isVisible()) out.push_back(w);
        return out;
    }
    QWidget* main_window() const override { return app_->form1.peek(); }
    QWidget* surface() const override {
        nest::Form1* f = app_->form1.peek();
        return f ? f->graph->Picture1 : nullptr;
    }

    // The limits are upper bounds only, so a roll whose window is missing falls through to the
    // next branch that fits. With the main form hidden and the panel visible, a roll of 10 fails
    // the first test and becomes a panel Go.
    QString special(std::mt19937& rng) override {
        nest::Form1* f = app_->form1.peek();
        nest::con_frm* c = app_->con.peek();
        const int roll = pick(rng, 100);
        if (roll < 25 && f && f->isVisible()) {
            QTest::mouseClick(f->go_btn, Qt::LeftButton);
            return QStringLiteral("Go");
        }
        if (roll < 35 && c && c->isVisible()) {
            QTest::mouseClick(c->go_btn[size_t(pick(rng, 2))], Qt::LeftButton);
            return QStringLiteral("panel Go");
        }
        if (roll < 45 && c && c->isVisible()) {
            // A kind by mouse in one of the slot lists.
            ListBox* list = c->f8lst[size_t(1 + pick(rng, 8))];
            const int row = pick(rng, list->count());
            // The row is scrolled into view first, because one outside the visible part cannot be
            // hit. The click goes to the viewport, since visualItemRect() gives viewport
            // coordinates.
            list->scrollToItem(list->item(row));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(list->item(row)).center());
            return QStringLiteral("slot kind %1").arg(row);
        }
        if (roll < 52 && f && f->isVisible()) {
            QTest::mouseClick(f->callequfixbtn, Qt::LeftButton);
            return QStringLiteral("call panel");
        }
        if (roll < 60 && f && f->isVisible()) {
            f->stepshsb->setFocus();
            QTest::keyClick(f->stepshsb, pick(rng, 2) ? Qt::Key_Left : Qt::Key_Right);
            return QStringLiteral("steps bar");
        }
        if (roll < 65 && f && f->isVisible()) {
            // Aims near the left end: a Qt check box reacts only over its mark and label, and the
            // middle of a wide one may lie past them.
            QTest::mouseClick(f->linechk, Qt::LeftButton, {}, QPoint(4, f->linechk->height() / 2));
            return QStringLiteral("line check box");
        }
        return tuner_special(rng, app_->tuner.peek(), f ? f->color_btn : nullptr);
    }
    bool ends_program(const QWidget* control) const override {
        if (const nest::Form1* f = app_->form1.peek(); f && control == f->exit_btn) return true;
        if (const nest::con_frm* c = app_->con.peek())
            for (const QPushButton* b : c->exit_btn)
                if (control == b) return true;
        return false;
    }

    // The file comes first because its rules hold even after the program has ended, when there are
    // no windows left to compare.
    QString check(bool drew, bool went) override {
        if (QString fault = check_file(); !fault.isEmpty()) return fault;
        if (app_->ended()) {
            if (app_->form1.is_loaded() || app_->con.is_loaded() || app_->equ.is_loaded() ||
                app_->tuner.is_loaded())
                return QStringLiteral("ended with windows loaded: main %1, panel %2, equation %3, tuner %4")
                    .arg(app_->form1.is_loaded())
                    .arg(app_->con.is_loaded())
                    .arg(app_->equ.is_loaded())
                    .arg(app_->tuner.is_loaded());
            return {};
        }
        if (nest::Form1* f = app_->form1.peek()) {
            const int steps = f->stepshsb->value();
            if (steps < 2 || steps > 4) return QStringLiteral("steps bar at %1").arg(steps);
            // The bar stands for a power of ten: 2 gives 100 samples, 3 gives 1000, 4 gives 10000.
            // With the bar at 3, a graph still holding 100 samples passes until a draw, after
            // which it must hold 1000.
            const int n = steps == 2 ? 100 : steps == 3 ? 1000 : 10000;
            if (QString fault = check_graph(*f->graph, drew, went, n, {100, 1000, 10000}); !fault.isEmpty())
                return fault;
            if (QString fault = check_colour(f->mainfunctioncurve_color, "mainfunctioncurve_color");
                !fault.isEmpty())
                return fault;
            if (QString fault = check_colour(f->defffunctioncurve_color, "defffunctioncurve_color");
                !fault.isEmpty())
                return fault;
        }
        if (nest::con_frm* c = app_->con.peek()) return check_panel(*c);
        return {};
    }

private:
    // The model follows the controls, and the panel's two checks hold for
    // every slot once an edit has run them.
    static QString check_panel(const nest::con_frm& c) {
        // Slots and their controls are numbered from 1 here; index 0 is not looked at.
        for (int k = 1; k <= 8; ++k) {
            const nest::FunctionSlot& s = c.model.slot[size_t(k)];
            if (s.kind != c.f8lst[size_t(k)]->currentRow())
                return QStringLiteral("slot %1 kind %2, list at %3")
                    .arg(k)
                    .arg(s.kind)
                    .arg(c.f8lst[size_t(k)]->currentRow());
            // Compared as text, so "2." in the box and "2" in the model would be a fault although
            // the numbers are equal.
            if (QString::fromStdString(s.constant_text) != c.n8txt[size_t(k)]->text())
                return QStringLiteral("slot %1 constant differs from its box").arg(k);
            const double n = parse_number(s.constant_text);
            if (s.kind == nest::kLog && n == 1) return QStringLiteral("slot %1: log to base 1 passed").arg(k);
            // A NaN is caught as well, because it differs from its own floor.
            if (s.kind == nest::kPower && n != std::floor(n))
                return QStringLiteral("slot %1: x^n with n = %2 passed").arg(k).arg(n);
        }
        // Third in both arrays is number 4, so a report about operator 2 means op4 and unilst[4].
        const int ops[] = {c.model.op1, c.model.op2, c.model.op4};
        const int rows[] = {c.unilst[1]->currentRow(), c.unilst[2]->currentRow(), c.unilst[4]->currentRow()};
        for (int i = 0; i < 3; ++i)
            if (ops[i] != rows[i])
                return QStringLiteral("operator %1 is %2, list at %3").arg(i).arg(ops[i]).arg(rows[i]);
        return {};
    }

    // The file, if any, is whole; once there it stays; nothing else is left
    // in the directory; right after an apply it holds what the windows hold.
    QString check_file() {
        // Hidden and system entries are included, so that a leftover temporary file shows up even
        // if its name starts with a dot.
        const QStringList entries = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString& e : entries)
            if (e != QLatin1String("nestcnfg.txt")) return QStringLiteral("stray file ") + e;
        QFile file(dir_.filePath(QStringLiteral("nestcnfg.txt")));
        if (!file.exists()) {
            if (file_seen_) return QStringLiteral("the settings file went missing");
            return {};
        }
        file_seen_ = true;
        if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("settings file unreadable");
        std::vector<double> values;
        if (QString fault = settings_fault(file.readAll(), &values); !fault.isEmpty())
            return QStringLiteral("settings file: ") + fault;
        nest::Form1* f = app_->form1.peek();
        // File and windows are compared only in the event of an apply, and only while the main
        // form is there to read the colours from.
        if (applies_ > applies_before_ && f && !app_->ended()) {
            // In the order of the file's first three values: main curve, derivative curve,
            // background. The loop below relies on settings_fault() having filled in at least that
            // many.
            const double held[] = {double(colour_from_value(f->mainfunctioncurve_color)),
                                   double(colour_from_value(f->defffunctioncurve_color)),
                                   double(f->graph->Picture1->back_colour())};
            for (int i = 0; i < 3; ++i)
                if (values[size_t(i)] != held[i])
                    return QStringLiteral("line %1 holds %2, the window %3")
                        .arg(i + 1)
                        .arg(values[size_t(i)])
                        .arg(held[i]);
        }
        return {};
    }

    // Declared before app_, so it is destroyed after it and the program never outlives its working
    // directory.
    testing::TemporaryWorkingDir dir_;
    std::unique_ptr<nest::NestplotApp> app_;
    QPointer<nest::Form1> armed_form_;
    QPointer<nest::con_frm> armed_panel_;
    QPointer<colortune_form> armed_tuner_;
    int applies_ = 0, applies_before_ = 0;
    bool file_seen_ = false;
};

}  // namespace

std::unique_ptr<Driver> quintplot_driver() {
    return std::make_unique<QuintDriver>();
}
std::unique_ptr<Driver> nestplot_driver() {
    return std::make_unique<NestDriver>();
}

}  // namespace tavolan::storm
