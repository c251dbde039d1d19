/*
 * Builds the window that lists keys and mouse actions as a two-column, read-only table, and ties
 * it to F1 on a main window. The shortcut's handler makes the window at the first press and calls
 * open() on it at each press. Opening and first-row selection are split: open() clears the current
 * cell and sets a flag, the event filter sees the table get the focus and starts a timer, and the
 * timer's end selects the first row. The same filter also watches the main window, so that the
 * list is hidden along with it.
 */
#include "graph/widgets/key_help.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QShortcut>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace tavolan {

namespace {
constexpr int kFirstRowDelayMs = 300;
}  // namespace

std::vector<KeyAction> graph_key_actions() {
    return {
        {QStringLiteral("クリック (描画面)"), QStringLiteral("その点を中心にして描き直す")},
        {QStringLiteral("Enter (描画面)"),
         QStringLiteral("トレース点 (特徴点ではその x) をクリックしたように中心にして描き直す")},
        {QStringLiteral("ホイール, Ctrl+ホイール"),
         QStringLiteral("ポインタの点を動かさずに拡大・縮小し、すぐ描き直す")},
        {QStringLiteral("Ctrl++, Ctrl+-"), QStringLiteral("中心を動かさずに拡大・縮小し、すぐ描き直す")},
        {QStringLiteral("Ctrl+0"), QStringLiteral("拡大率 1 に戻して描き直す")},
        {QStringLiteral("拡大率のバー"),
         QStringLiteral("次の実行かクリックの拡大率を決める (描かれた絵は変わらない)")},
        {QStringLiteral("ポインタを描画面に置く"), QStringLiteral("その点の座標を表示")},
        {QStringLiteral("Shift (描画面の上で)"), QStringLiteral("ポインタに最も近い点の x, y, dy/dx を表示")},
        {QStringLiteral("Ctrl+G"), QStringLiteral("目盛り線と数値の表示・非表示")},
        {QStringLiteral("Ctrl+S"), QStringLiteral("画像を保存 (PNG または SVG)")},
        {QStringLiteral("Ctrl+Shift+C"), QStringLiteral("画像をクリップボードにコピー")},
        {QStringLiteral("Ctrl+P"), QStringLiteral("曲線を音で聞く。もう一度押すと止まる")},
        {QStringLiteral("Right, Left (描画面)"), QStringLiteral("トレース点を次・前の点へ")},
        {QStringLiteral("Shift+Right, Shift+Left"), QStringLiteral("描画面の幅の十分の一ずつ動かす")},
        {QStringLiteral("Home, End"), QStringLiteral("最初・最後の点へ")},
        {QStringLiteral("Down, Up"), QStringLiteral("導関数の曲線へ・主関数の曲線へ")},
        {QStringLiteral("Ctrl+Right, Ctrl+Left (描画面)"),
         QStringLiteral("次・前の特徴点へ (交点、極大・極小、変曲点、漸近線など)")},
        {QStringLiteral("Z, Shift+Z (描画面)"), QStringLiteral("次・前の x 軸との交点・接する点へ")},
        {QStringLiteral("M, Shift+M (描画面)"), QStringLiteral("次・前の極大・極小へ")},
        {QStringLiteral("I, Shift+I (描画面)"), QStringLiteral("次・前の変曲点へ")},
        {QStringLiteral("Y (描画面)"), QStringLiteral("y 軸との交点へ")},
        {QStringLiteral("D, Shift+D (描画面)"), QStringLiteral("次・前の不連続点・漸近線・定義域の端へ")},
        {QStringLiteral("S (描画面)"), QStringLiteral("特徴点の数を読み上げる (表示範囲の外の交点も)")},
        {QStringLiteral("Ctrl+L"),
         QStringLiteral("特徴点の一覧。Enter でその点へ、Ctrl+C で表をコピー、Escape で閉じる")},
        {QStringLiteral("Ctrl+M"),
         QStringLiteral("特徴点の印の表示・非表示 (○ 交点 ◇ 接する点 ▲ 極大 ▼ 極小 □ 変曲点 破線 漸近線)")},
        {QStringLiteral("Ctrl+T"), QStringLiteral("増減表、x の値での y と y'、値の表の窓を開く。表の中で "
                                                  "Enter はその x へ、Ctrl+C で表をコピー")},
        {QStringLiteral("T (描画面)"),
         QStringLiteral("トレース点の接線の表示・非表示 (傾きは導関数の曲線と同じ: quintplot は正確な導関数、"
                        "nestplot は差分商)")},
        {QStringLiteral("特徴点の音"),
         QStringLiteral("交点はクリック、極大は上がる 2 音、極小は下がる 2 音、変曲点は 2 回の短い音、"
                        "漸近線・不連続点は短い雑音、定義域の端は低い音")},
        {QStringLiteral("Tab, Shift+Tab"), QStringLiteral("次・前のコントロールへ")},
        {QStringLiteral("F1"), QStringLiteral("この一覧を開く。Escape で閉じる")},
    };
}

KeyHelp::KeyHelp(QWidget* form, const QString& program, const std::vector<KeyAction>& own_rows)
    : QWidget(form, Qt::Window) {
    // A window of its main window's, not one of the program's own: it neither
    // keeps the program alive nor counts among its windows.
    setAttribute(Qt::WA_QuitOnClose, false);
    const QString title = program + QStringLiteral(" のキー操作");
    setWindowTitle(title);
    setAccessibleName(title);

    // A copy, because own_rows is const and the graph's rows are appended to it. The table's row
    // count is taken from the joined list, so both parts must be in before the table is made.
    std::vector<KeyAction> rows = own_rows;
    for (KeyAction& row : graph_key_actions()) rows.push_back(std::move(row));
    table_ = new QTableWidget(int(rows.size()), 2, this);
    // One timer, started again at each opening: openings in quick succession
    // leave no queue of pending ones behind.
    first_row_timer_ = new QTimer(this);
    first_row_timer_->setSingleShot(true);
    first_row_timer_->setInterval(kFirstRowDelayMs);
    connect(first_row_timer_, &QTimer::timeout, this, [this] {
        // Only when no row is current yet: a user who has already moved to a row during the delay
        // keeps it.
        if (table_->currentRow() < 0) table_->setCurrentCell(0, 0);
    });
    table_->setAccessibleName(QStringLiteral("キーと操作の一覧"));
    table_->setHorizontalHeaderLabels({QStringLiteral("キー・マウス"), QStringLiteral("操作")});
    table_->verticalHeader()->hide();
    // The hidden header still sets the row heights. With a font height of 16 each row is 22
    // pixels, so 30 rows make a length of 660 in the height worked out below.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setWordWrap(false);
    for (int r = 0; r < int(rows.size()); ++r) {
        table_->setItem(r, 0, new QTableWidgetItem(rows[size_t(r)].keys));
        table_->setItem(r, 1, new QTableWidgetItem(rows[size_t(r)].action));
    }
    // Measures the cells' text, so it has to come after the loop that fills them.
    table_->resizeColumnsToContents();
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setCurrentCell(0, 0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(table_);

    // Wide and tall enough for every row without scrolling, as far as the
    // screen allows.
    const int width = table_->horizontalHeader()->length() + 2 * table_->frameWidth() + 8;
    // The frame counts twice for its two edges, and the 8 is the layout's margin of 4 at the top
    // and at the bottom.
    const int height = table_->verticalHeader()->length() + table_->horizontalHeader()->height() +
                       2 * table_->frameWidth() + 8;
    resize(width, height);
    // Gone with the main window's unload, which hides it before it is deleted.
    form->installEventFilter(this);
    // Focus events go to the table and not to this window, which sees them only through the
    // filter.
    table_->installEventFilter(this);
}

void KeyHelp::open() {
    // The first row becomes current only once the list has the keys: a screen
    // reader speaks a cell that becomes current in the focused list, never one
    // that was current before.
    if (table_->hasFocus() && isActiveWindow()) {
        // The table already has the focus, so no FocusIn would come to start the timer; the row is
        // set directly.
        table_->setCurrentCell(0, 0);
    } else {
        table_->setCurrentIndex({});
        // Set before the window is shown and the focus moved, since the FocusIn those calls bring
        // about is what reads it.
        first_row_pending_ = true;
    }
    table_->scrollToTop();
    show();
    raise();
    activateWindow();
    table_->setFocus();
}

void KeyHelp::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Closing only hides the window, as it is not set to be deleted on close; the next F1
        // finds it again with its rows in place.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool KeyHelp::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table_) {
        if (event->type() == QEvent::FocusIn && first_row_pending_) {
            // Cleared at the first FocusIn after an opening, so that coming back from another
            // window later leaves the user's row alone.
            first_row_pending_ = false;
            // After the reader has taken in the list itself, which it says first.
            first_row_timer_->start();
        }
        return false;
    }
    // A Hide that arrives while the main window is minimized leaves the list as it is. The cast
    // holds because the parent is the form given to the constructor.
    if (watched == parent() && event->type() == QEvent::Hide &&
        !static_cast<QWidget*>(watched)->isMinimized())
        hide();
    return false;
}

void install_key_help(QWidget* form, const QString& program, std::vector<KeyAction> own_rows) {
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), form);
    // The handler keeps its own copies of the program name and rows, as it runs long after this
    // function has returned. With the form as context, the connection ends when the form goes, so
    // the captured pointer is not used after that.
    QObject::connect(f1, &QShortcut::activated, form, [form, program, rows = std::move(own_rows)] {
        auto* help = form->findChild<KeyHelp*>(QString(), Qt::FindDirectChildrenOnly);
        if (!help) help = new KeyHelp(form, program, rows);
        help->open();
    });
}

}  // namespace tavolan
