/*
 * Fills a table with the points of interest of the curve being traced and turns key presses in it
 * into moves of the trace, copied text or closing. Nothing is kept here between calls: filling,
 * copying and Enter each ask the view again for the traced curve and its points. A table row
 * number is used directly as the index of a point, so the rows must stay in the order of the
 * points, and sorting the table would break Enter and copying.
 */
#include "graph/widgets/point_list.h"

#include "graph/core/point_phrases.h"
#include "graph/widgets/graph_view.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include <set>

namespace tavolan {

PointList::PointList(QWidget* form, GraphView& view) : FormWindow(form), view_(view) {
    table_ = new QTableWidget(0, 4, this);
    table_->setHorizontalHeaderLabels(point_list_headers());
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setWordWrap(false);
    table_->horizontalHeader()->setStretchLastSection(true);
    // The keys go to the table, which holds the focus, so they are caught here before it can use
    // them for its own navigation.
    table_->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(table_);
    refresh();
    resize(560, 320);
}

void PointList::refresh() {
    const TraceCurve curve = view_.trace().cursor().curve();
    const QString title = curve == TraceCurve::main ? QStringLiteral("特徴点の一覧 (主関数)")
                                                    : QStringLiteral("特徴点の一覧 (導関数)");
    setWindowTitle(title);
    setAccessibleName(title);
    table_->setAccessibleName(title);
    const CurvePoints& pts = view_.points().get(curve);
    const PlotMapping m = view_.drawn().mapping();
    // Only the cells are dropped here; the row count is set below for either case, and the table
    // owns the items handed to it.
    table_->clearContents();
    if (pts.points.empty()) {
        // A table of no rows says nothing to a screen reader: one row says why.
        table_->setRowCount(1);
        // The summary stands in the first column and the other three cells get empty items, so
        // that the row is complete.
        table_->setItem(0, 0, new QTableWidgetItem(points_summary(pts, curve)));
        for (int c = 1; c < 4; ++c) table_->setItem(0, c, new QTableWidgetItem(QString()));
    } else {
        table_->setRowCount(int(pts.points.size()));
        for (int r = 0; r < int(pts.points.size()); ++r) {
            const QStringList cells = point_row(pts.points[size_t(r)], curve, m, false);
            for (int c = 0; c < 4; ++c) table_->setItem(r, c, new QTableWidgetItem(cells[c]));
        }
    }
    table_->resizeColumnsToContents();
    // The first cell takes the focus unselected: Ctrl+C copies every row
    // until the user selects some.
    table_->selectionModel()->setCurrentIndex(table_->model()->index(0, 0), QItemSelectionModel::NoUpdate);
}

// Builds the rows again from the points instead of reading the cells, because the cells hold the
// shorter numbers meant for the screen. The set puts the rows in table order, whatever order they
// were selected in.
QString PointList::copied_text() const {
    const TraceCurve curve = view_.trace().cursor().curve();
    const CurvePoints& pts = view_.points().get(curve);
    const PlotMapping m = view_.drawn().mapping();
    std::set<int> rows;
    for (const QModelIndex& i : table_->selectionModel()->selectedRows()) rows.insert(i.row());
    if (rows.empty())
        for (int r = 0; r < int(pts.points.size()); ++r) rows.insert(r);
    QString text = point_list_headers().join(QLatin1Char('\t')) + QLatin1Char('\n');
    // With no points, the table still has its one explaining row, which can be selected; this
    // bound drops it and leaves the header line alone.
    for (int r : rows)
        if (r < int(pts.points.size()))
            text +=
                point_row(pts.points[size_t(r)], curve, m, true).join(QLatin1Char('\t')) + QLatin1Char('\n');
    return text;
}

void PointList::enter_row(int row) {
    // The current row is -1 when there is none, and 0 on the explaining row of an empty list;
    // neither has a point to go to.
    if (row < 0 || row >= int(view_.points().get(view_.trace().cursor().curve()).points.size())) return;
    // Leaves the list before moving the trace, since the trace marks its point only while the
    // surface has the keyboard focus.
    back_to(view_.Picture1);
    view_.trace().go_to_stop(row);
}

bool PointList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        // Enter on the number pad carries the keypad modifier, which would otherwise fail the test
        // for no modifiers.
        const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
            enter_row(table_->currentRow());
            return true;
        }
        if (k->matches(QKeySequence::Copy)) {
            QApplication::clipboard()->setText(copied_text());
            return true;
        }
        if (k->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
            close();
            return true;
        }
    }
    return FormWindow::eventFilter(watched, event);
}

void open_point_list(QWidget* form, GraphView& view) {
    open_form_window<PointList>(form, [&] { return new PointList(form, view); });
}

}  // namespace tavolan
