#include "toolkit/widgets/list_box.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStaticText>
#include <QStyledItemDelegate>

namespace tavolan {

// Rows one line of the list's font high (or as set), the text one pixel from
// the list's edge instead of the style's item margin, so that the narrow lists
// hold their longest texts. A plain text row is drawn here from a laid-out text
// kept for every list of the same font (the eight slot lists show the same
// kinds): the style would lay each row out again at every paint.
class ListBox::RowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(row_height > 0 ? row_height : QFontMetrics(option.font).height());
        return size;
    }
    int row_height = 0;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const int margin = kStyleTextMargin - kTextMargin;
        opt.rect.adjust(-margin, 0, margin, 0);
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        if (!drawn_here(opt)) {
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
            return;
        }
        // As the style draws an item: its background, the text in the
        // selection's colours, the focus frame; all clipped to the row.
        painter->save();
        painter->setClipRect(opt.rect);
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
        QPalette::ColorGroup group =
            opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(opt.state & QStyle::State_Active)) group = QPalette::Inactive;
        const bool selected = opt.state & QStyle::State_Selected;
        if (!opt.text.isEmpty()) {
            painter->setPen(opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
            painter->setFont(opt.font);
            const QRect text_area = opt.rect.adjusted(kStyleTextMargin, 0, -kStyleTextMargin, 0);
            // Placed as the style places its text: the line's height in whole
            // pixels, centred by whole pixels.
            const int room = text_area.height() - int(QFontMetricsF(opt.font).height());
            int top = text_area.top();
            if (opt.displayAlignment & Qt::AlignVCenter)
                top += room / 2;
            else if (opt.displayAlignment & Qt::AlignBottom)
                top += room;
            painter->drawStaticText(QPointF(text_area.left(), top), laid_out(opt.font, opt.text));
        }
        if (opt.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(opt);
            focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &opt, widget);
            focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
            const QPalette::ColorGroup focus_group =
                opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
            focus.backgroundColor =
                opt.palette.color(focus_group, selected ? QPalette::Highlight : QPalette::Window);
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
        }
        painter->restore();
    }
    static constexpr int kStyleTextMargin = 3;  // the style's own, at each side
    static constexpr int kTextMargin = 1;

private:
    // A row of one left-aligned line without check box or icon, whose
    // selection covers the whole row and which holds the whole line; anything
    // else (a line taller than its row included, whose place the style rounds
    // its own way) the style draws.
    static bool drawn_here(const QStyleOptionViewItem& opt) {
        if (opt.rect.height() < QFontMetricsF(opt.font).height()) return false;
        const auto extras = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration |
                            QStyleOptionViewItem::WrapText;
        const Qt::Alignment across = opt.displayAlignment & (Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute);
        return !(opt.features & extras) && opt.showDecorationSelected &&
               (across == Qt::AlignLeft || across == Qt::AlignLeading) && opt.direction == Qt::LeftToRight &&
               !(opt.state & QStyle::State_Editing) && !opt.text.contains(QLatin1Char('\n')) &&
               !opt.text.contains(QChar::LineSeparator);
    }
    static const QStaticText& laid_out(const QFont& font, const QString& text) {
        // Kept by the application object, so the texts and their fonts go
        // before the font database does.
        static QPointer<LaidOutTexts> kept;
        if (!kept) kept = new LaidOutTexts(QCoreApplication::instance());
        auto& texts = kept->texts;
        const std::pair<QFont, QString> key{font, text};
        auto found = texts.constFind(key);
        if (found != texts.constEnd()) return *found;
        if (texts.size() >= kMaxLaidOut) texts.clear();
        QStaticText laid(text);
        laid.setTextFormat(Qt::PlainText);
        laid.prepare(QTransform(), font);
        return *texts.insert(key, laid);
    }
    struct LaidOutTexts : QObject {
        using QObject::QObject;
        QHash<std::pair<QFont, QString>, QStaticText> texts;
    };
    static constexpr qsizetype kMaxLaidOut = 1024;
};

namespace {

class SlimScrollBarStyle final : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_ScrollBarExtent) return 8;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

}  // namespace

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTextElideMode(Qt::ElideNone);
    setUniformItemSizes(true);
    rows_ = new RowDelegate(this);
    setItemDelegate(rows_);
    // Keyboard and mouse moves of the selection are clicks; a click on the row
    // already selected moves nothing, so it is raised from the press below.
    connect(this, &QListWidget::currentRowChanged, this, [this](int) {
        if (!writing_) emit list_clicked();
    });
}

void ListBox::add_item(const QString& text) {
    // Filled before it joins the list: one insertion, no change events.
    auto* item = new QListWidgetItem(text);
    item->setToolTip(text);
    item->setData(Qt::AccessibleTextRole, text);
    addItem(item);
}

void ListBox::set_row_height(int pixels) {
    rows_->row_height = pixels;
    doItemsLayout();
}

void ListBox::set_slim_scroll_bar() {
    static QPointer<QStyle> slim;
    if (!slim) slim = new SlimScrollBarStyle;
    verticalScrollBar()->setStyle(slim);
}

void ListBox::write_index(int index) {
    writing_ = true;
    setCurrentRow(index);
    if (index < 0) clearSelection();
    writing_ = false;
    emit list_clicked();
}

void ListBox::mousePressEvent(QMouseEvent* event) {
    const int before = currentRow();
    QListWidget::mousePressEvent(event);
    const QListWidgetItem* hit = itemAt(event->position().toPoint());
    if (hit && row(hit) == before && event->button() == Qt::LeftButton) emit list_clicked();
}

void ListBox::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    // A screen reader hears the list's name and size as the list gets the
    // focus, which Qt tells after this; the selected row is heard when it
    // takes the accessible focus next.
    QMetaObject::invokeMethod(this, &ListBox::focus_current_row, Qt::QueuedConnection);
}

void ListBox::keyPressEvent(QKeyEvent* event) {
    // With nothing selected the focus leaves the cursor on the first row,
    // unselected: the first Down selects that row instead of passing it by.
    const QModelIndex current = currentIndex();
    if (event->key() == Qt::Key_Down && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        current.isValid() && !selectionModel()->hasSelection()) {
        selectionModel()->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        event->accept();
        emit list_clicked();
        focus_current_row();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void ListBox::focus_current_row() {
    const QModelIndex current = currentIndex();
    // Only a selected row: the view makes the first row current, unselected,
    // as it gets the focus.
    if (!hasFocus() || !current.isValid() || !selectionModel()->isSelected(current) ||
        !QAccessible::isActive())
        return;
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(this);
    QAccessibleTableInterface* table = list ? list->tableInterface() : nullptr;
    QAccessibleInterface* cell = table ? table->cellAt(current.row(), current.column()) : nullptr;
    const int child = cell ? list->indexOfChild(cell) : -1;
    if (child < 0) return;
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(child);
    QAccessible::updateAccessibility(&focus);
}

QItemSelectionModel::SelectionFlags ListBox::selectionCommand(const QModelIndex& index,
                                                              const QEvent* event) const {
    // A Ctrl+click (or Ctrl+Space) on the selected row would deselect it while
    // its row stays the list's position: the row stays highlighted instead.
    QItemSelectionModel::SelectionFlags flags = QListWidget::selectionCommand(index, event);
    if (index.isValid() && flags.testAnyFlags(QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
        flags = QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    return flags;
}

void ListBox::set_back_colour(Colour c) {
    QPalette pal = palette();
    pal.setColor(QPalette::Base, to_qcolor(c));
    setPalette(pal);
}

}  // namespace tavolan
