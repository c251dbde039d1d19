/*
 * Builds the window that tells how the drawn curve rises and falls, gives its value at a typed x
 * and lists its values at evenly spaced x. All three ask the graph view for the curve's arithmetic
 * at the moment they are filled, so refresh() must run again once the picture has changed. The
 * change table is kept twice, as data in shown_ and as cells in table_, and the two must agree
 * column by column because copying and Enter read the data. A key filter on both tables and on the
 * window handles closing, copying and the way back to the picture, where the trace is put on the
 * chosen x.
 */
#include "graph/widgets/change_window.h"

#include "graph/core/point_phrases.h"
#include "graph/widgets/graph_view.h"
#include "toolkit/core/number_text.h"
#include "toolkit/widgets/fonts.h"
#include "toolkit/widgets/full_width.h"
#include "toolkit/widgets/screen_reader.h"
#include "toolkit/widgets/text_box.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace tavolan {

namespace {

// Returns an item without an owner; the table it is handed to through setItem takes it over.
QTableWidgetItem* cell_item(const ChangeCell& c) {
    auto* item = new QTableWidgetItem(c.text);
    // A screen reader says the meaning, not the glyph: 増加, not an arrow.
    if (!c.spoken.isEmpty()) item->setData(Qt::AccessibleTextRole, c.spoken);
    // The Gothic faces have no arrows: a face that does draws them full size.
    static const QString kSigns = QStringLiteral("↗↘→∪∩");
    // The length is tested as well because contains() is also true for an empty text and for two
    // neighbouring signs. So "↗" gets the large centred face, while "1" and an empty cell keep the
    // table's font.
    if (c.text.size() == 1 && kSigns.contains(c.text)) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSizeF(14);
        item->setFont(f);
        item->setTextAlignment(Qt::AlignCenter);
    }
    return item;
}

QTableWidget* make_table(QWidget* parent, const QString& name) {
    auto* t = new QTableWidget(parent);
    t->setAccessibleName(name);
    // Large enough for the arrows and curvature signs to read at a glance.
    t->setFont(make_font(kPGothic, 12));
    // The cells are read back as data, by values_tsv() and by Enter in the table of values, so
    // their text must stay what was put there.
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectItems);
    t->setWordWrap(false);
    // Tab leaves the table for the next control; the arrows walk its cells.
    t->setTabKeyNavigation(false);
    return t;
}

TextBox* number_box(QWidget* parent, const QString& name, const QString& text) {
    auto* box = new TextBox(parent, text);
    box->setAccessibleName(name);
    take_number_input(box);
    return box;
}

}  // namespace

// Keeps a reference to view, which must therefore outlive the window.
ChangeWindow::ChangeWindow(QWidget* form, GraphView& view) : FormWindow(form), view_(view) {
    const QString title = QStringLiteral("増減表");
    setWindowTitle(title);
    setAccessibleName(title);

    message_ = new QLabel(this);
    message_->setWordWrap(true);
    table_ = make_table(this, title);
    // Decided once, when the window is made: a later refresh neither adds nor removes the box.
    // Where the curve has no second derivative second_ stays null, so every use of it tests it
    // first.
    if (view_.points().arithmetic().d2y) {
        second_ = new QCheckBox(QStringLiteral("y'' の行 (凹凸と変曲点)"), this);
        connect(second_, &QCheckBox::toggled, this, [this] { fill_table(); });
    }

    auto* x_label = new QLabel(QStringLiteral("x の値 (&X)"), this);
    x_box_ = number_box(this, QStringLiteral("x の値"), QString());
    x_label->setBuddy(x_box_);
    x_result_ = new QLabel(this);
    // Forgetting the text last answered lets Enter repeat the answer for an unchanged number,
    // which value_at_typed_x() would otherwise skip.
    connect(x_box_, &QLineEdit::returnPressed, this, [this] {
        last_x_text_.clear();
        value_at_typed_x();
    });
    // Here the last text is kept, so merely passing through the box with Tab does not announce the
    // same value again.
    connect(x_box_, &TextBox::lost_focus, this, [this] { value_at_typed_x(); });

    auto* start_label = new QLabel(QStringLiteral("始めの x (&S)"), this);
    // The three starting texts are valid input together: from -1 in steps of 0.5, five values
    // reach 1. They let the constructor make a first table without waiting for the user.
    start_ = number_box(this, QStringLiteral("値の表の始めの x"), QStringLiteral("-1"));
    start_label->setBuddy(start_);
    auto* step_label = new QLabel(QStringLiteral("刻み (&D)"), this);
    step_ = number_box(this, QStringLiteral("値の表の刻み"), QStringLiteral("0.5"));
    step_label->setBuddy(step_);
    auto* count_label = new QLabel(QStringLiteral("個数 (&N)"), this);
    count_ = number_box(this, QStringLiteral("値の表の個数"), QStringLiteral("5"));
    count_label->setBuddy(count_);
    auto* make = new QPushButton(QStringLiteral("値の表を作る (&V)"), this);
    make->setAccessibleName(QStringLiteral("値の表を作る"));
    connect(make, &QPushButton::clicked, this, &ChangeWindow::make_values);
    for (TextBox* b : {start_, step_, count_})
        connect(b, &QLineEdit::returnPressed, this, &ChangeWindow::make_values);
    values_message_ = new QLabel(this);
    values_ = make_table(this, QStringLiteral("値の表"));
    values_->setColumnCount(3);
    values_->verticalHeader()->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(message_);
    layout->addWidget(table_, 3);
    if (second_) layout->addWidget(second_);
    auto* x_row = new QGridLayout;
    x_row->addWidget(x_label, 0, 0);
    x_row->addWidget(x_box_, 0, 1);
    x_row->addWidget(x_result_, 0, 2);
    x_row->setColumnStretch(2, 1);
    layout->addLayout(x_row);
    auto* v_row = new QGridLayout;
    v_row->addWidget(start_label, 0, 0);
    v_row->addWidget(start_, 0, 1);
    v_row->addWidget(step_label, 0, 2);
    v_row->addWidget(step_, 0, 3);
    v_row->addWidget(count_label, 0, 4);
    v_row->addWidget(count_, 0, 5);
    v_row->addWidget(make, 0, 6);
    layout->addLayout(v_row);
    layout->addWidget(values_message_);
    layout->addWidget(values_, 2);

    // The focus order: the table, its check box, the typed x, the table of values.
    QList<QWidget*> order{table_};
    if (second_) order << second_;
    order << x_box_ << start_ << step_ << count_ << make << values_;
    // Links each control to the next one in the list, so leaving out the check box simply joins
    // the table to the typed x.
    for (int i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
    for (QTableWidget* t : {table_, values_}) t->installEventFilter(this);
    // The window also filters its own events, so that an Escape which a child leaves unhandled and
    // which travels up to the window closes it.
    installEventFilter(this);
    // Needs all the widgets above. The x box and the table of values are still empty, so this
    // fills only the change table, and make_values() then adds the other.
    refresh();
    make_values();
    resize(640, 460);
}

// Brings everything shown up to date with the view's present curve. The typed text has not changed
// although its value may have, hence the cleared last_x_text_; a table of values that has no rows
// is left alone.
void ChangeWindow::refresh() {
    fill_table();
    if (!x_box_->text().trimmed().isEmpty()) {
        last_x_text_.clear();
        value_at_typed_x();
    }
    if (values_->rowCount() > 0) make_values();
}

void ChangeWindow::fill_table() {
    PassPoints& points = view_.points();
    const CurveArithmetic f = points.arithmetic();
    // Kept as a member because the table's cells hold only text: Enter takes a column's x and stop
    // from here, and copying its tab-separated form.
    shown_ = change_table(points.get(TraceCurve::main), points.lo(), points.hi(), f, view_.drawn().mapping(),
                          second_ && second_->isChecked());
    // Removes the cells and headers but not the row and column counts, so both paths below set the
    // counts anew.
    table_->clear();
    // Must come after change_table(), whose result it overrides, and before the message is shown
    // and tested.
    if (!points.plotted()) shown_.message = kNothingDrawn;
    message_->setText(shown_.message);
    message_->setVisible(!shown_.message.isEmpty());
    if (!shown_.message.isEmpty()) {
        // A table of one cell that says it, so a screen reader in the table hears it too.
        table_->setRowCount(1);
        table_->setColumnCount(1);
        // An empty label, since a row without one would show its number in the header.
        table_->setVerticalHeaderLabels({QString()});
        table_->setHorizontalHeaderLabels({QStringLiteral("増減表")});
        table_->setItem(0, 0, new QTableWidgetItem(shown_.message));
        table_->resizeColumnsToContents();
        return;
    }
    const QStringList rows = shown_.row_headers();
    table_->setRowCount(int(rows.size()));
    table_->setColumnCount(int(shown_.columns.size()));
    table_->setVerticalHeaderLabels(rows);
    QStringList headers;
    for (const ChangeColumn& c : shown_.columns) headers << c.header;
    table_->setHorizontalHeaderLabels(headers);
    // The row numbers are fixed here and must follow the order of row_headers(); row 3 exists only
    // when the second derivative is shown. Table column c is always shown_.columns[c], which Enter
    // relies on.
    for (int c = 0; c < int(shown_.columns.size()); ++c) {
        const ChangeColumn& col = shown_.columns[size_t(c)];
        table_->setItem(0, c, cell_item(col.x_cell));
        table_->setItem(1, c, cell_item(col.dy));
        table_->setItem(2, c, cell_item(col.y));
        if (shown_.second) table_->setItem(3, c, cell_item(col.d2y));
    }
    table_->resizeColumnsToContents();
    // Gives the arrows and Enter a cell to start from without showing it as selected.
    table_->selectionModel()->setCurrentIndex(table_->model()->index(0, 0), QItemSelectionModel::NoUpdate);
}

// Evaluates the curve itself at the typed x rather than looking up a drawn sample, so an x outside
// the picture gets an answer too.
void ChangeWindow::value_at_typed_x() {
    const QString text = x_box_->text();
    if (text == last_x_text_) return;
    last_x_text_ = text;
    if (text.trimmed().isEmpty()) {
        x_result_->clear();
        return;
    }
    const CurveArithmetic f = view_.points().arithmetic();
    if (!view_.points().plotted() || !f.y) {
        x_result_->setText(kNothingDrawn);
        announce(x_box_, kNothingDrawn);
        return;
    }
    const double x = parse_number(text);
    const double y = f.y(x), dy = f.dy(x);
    auto number = [](double v) {
        if (std::isnan(v)) return QStringLiteral("定義されていません");
        // Negative zero equals 0 and is replaced by plain 0.0, so no minus sign can appear before
        // a zero.
        return format_qnumber(v == 0 ? 0.0 : v);
    };
    const QString said = QStringLiteral("x = ") + number(x) + QStringLiteral(" で y = ") + number(y) +
                         (f.quotient ? QStringLiteral(", 差分商 ") : QStringLiteral(", y' = ")) + number(dy);
    x_result_->setText(said);
    x_result_->setAccessibleName(said);
    announce(x_box_, said);
    // The trace follows only within the range of the pass, both ends included; a NaN fails both
    // comparisons and leaves it where it is.
    if (x >= view_.points().lo() && x <= view_.points().hi()) view_.trace().go_to_x(x, false);
}

// Both checks come before the first change to the table, so an early return leaves its rows as
// they were.
void ChangeWindow::make_values() {
    const CurveArithmetic f = view_.points().arithmetic();
    const ValueRows v = value_rows(parse_number(start_->text()), parse_number(step_->text()),
                                   parse_number(count_->text()), f);
    if (!v.error.isEmpty()) {
        // Bad input changes nothing: the table shown stays.
        values_message_->setText(v.error);
        announce(values_, v.error);
        return;
    }
    if (!f.y) {
        values_message_->setText(kNothingDrawn);
        return;
    }
    values_message_->clear();
    values_->clear();
    values_->setRowCount(int(v.rows.size()));
    values_->setHorizontalHeaderLabels({QStringLiteral("x"), QStringLiteral("y"),
                                        f.quotient ? QStringLiteral("差分商") : QStringLiteral("y'")});
    for (int r = 0; r < int(v.rows.size()); ++r)
        for (int c = 0; c < 3; ++c) values_->setItem(r, c, new QTableWidgetItem(v.rows[size_t(r)][c]));
    values_->resizeColumnsToContents();
    values_->selectionModel()->setCurrentIndex(values_->model()->index(0, 0), QItemSelectionModel::NoUpdate);
}

// Reads the cells back, so the copy has exactly the digits shown. The header line comes first and
// every line ends in a newline: five rows give six lines.
QString ChangeWindow::values_tsv() const {
    QString text =
        QStringList{values_->horizontalHeaderItem(0)->text(), values_->horizontalHeaderItem(1)->text(),
                    values_->horizontalHeaderItem(2)->text()}
            .join(QLatin1Char('\t')) +
        QLatin1Char('\n');
    for (int r = 0; r < values_->rowCount(); ++r)
        text +=
            QStringList{values_->item(r, 0)->text(), values_->item(r, 1)->text(), values_->item(r, 2)->text()}
                .join(QLatin1Char('\t')) +
            QLatin1Char('\n');
    return text;
}

bool ChangeWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return FormWindow::eventFilter(watched, event);
    const auto* k = static_cast<QKeyEvent*>(event);
    // Enter on the number pad carries the keypad modifier, which would fail the tests for no
    // modifier below.
    const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
    if (watched == this || watched == table_ || watched == values_) {
        if (k->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
            close();
            return true;
        }
    }
    // From here on only the two tables are served; key presses seen by the window itself go on to
    // their normal handling.
    if (watched != table_ && watched != values_) return false;
    if (k->matches(QKeySequence::Copy)) {
        QApplication::clipboard()->setText(watched == table_ ? shown_.tsv() : values_tsv());
        // Ends the key here, since the table's own handling would then put just the current cell
        // on the clipboard.
        return true;
    }
    if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
        // NaN and -1 mean that there is nowhere to go. They remain when no cell is current, or
        // when the one-cell message table has no column behind it.
        double x = NAN;
        int stop = -1;
        if (watched == table_) {
            const int c = table_->currentColumn();
            if (c >= 0 && c < int(shown_.columns.size()))
                x = shown_.columns[size_t(c)].x, stop = shown_.columns[size_t(c)].stop;
        } else if (values_->currentRow() >= 0) {
            // This x comes from the cell's text, so it is as exact as the digits shown, unlike the
            // change table's stored x.
            x = parse_number(values_->item(values_->currentRow(), 0)->text());
        }
        if (!std::isnan(x) && x >= view_.points().lo() && x <= view_.points().hi()) {
            back_to(view_.Picture1);
            // The stops come from a table made of the main curve's points, so a stop number is
            // used only while the trace stands on that curve; otherwise the trace goes by x.
            if (stop >= 0 && view_.trace().cursor().curve() == TraceCurve::main)
                view_.trace().go_to_stop(stop);
            else
                view_.trace().go_to_x(x);
        }
        // Enter is used up even when x lies outside the picture and nothing moves.
        return true;
    }
    return false;
}

void open_change_window(QWidget* form, GraphView& view) {
    // The lambda refers to this function's parameters, so it may be called only before this call
    // returns and must not be kept.
    open_form_window<ChangeWindow>(form, [&] { return new ChangeWindow(form, view); });
}

}  // namespace tavolan
