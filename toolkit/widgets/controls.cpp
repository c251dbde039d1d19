#include "toolkit/widgets/controls.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QScopedValueRollback>
#include <QStaticText>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QTextEdit>

namespace tavolan {

void place(QWidget* control, int left, int top, int width, int height) {
    control->setGeometry(left, top, width, height);
}

namespace {

// Alt with a letter is an access key or nothing: it never types into a text
// box, whichever box has the focus and whether or not the window has that key
// (the line edit would insert the letter). Ctrl with Alt is AltGr on some
// keyboards, which types as ever.
class AltTypesNothing final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers();
        if (!(mods & Qt::AltModifier) || (mods & Qt::ControlModifier) || key->text().isEmpty() ||
            !key->text().at(0).isPrint())
            return false;
        return qobject_cast<QLineEdit*>(watched) || qobject_cast<QPlainTextEdit*>(watched) ||
               qobject_cast<QTextEdit*>(watched);
    }
};

void keep_alt_from_typing() {
    static QPointer<AltTypesNothing> filter;
    if (filter || !qApp) return;
    filter = new AltTypesNothing(qApp);
    qApp->installEventFilter(filter);
}

}  // namespace

TextBox::TextBox(QWidget* parent, const QString& text) : QLineEdit(text, parent) {
    setCursorPosition(0);
    keep_alt_from_typing();
}

void TextBox::write(const QString& text) {
    const QScopedValueRollback<bool> writing(writing_, true);
    setText(text);
    setCursorPosition(0);
}

void TextBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Another window becoming active (a message box included) or a popup
    // menu takes the keyboard only for a while: the focus has not moved to
    // another control, so the box's check does not run. Otherwise a warning
    // raised by one box's check would run the next box's check under it.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
    emit lost_focus();
}

void TextBox::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    emit clicked();
}

namespace {}  // namespace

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

ScrollBar::ScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {
    setFocusPolicy(Qt::StrongFocus);
    setTracking(false);
}

void ScrollBar::keyPressEvent(QKeyEvent* event) {
    int code = event->key();
    switch (event->key()) {
    case Qt::Key_Left: code = kKeyLeft; break;
    case Qt::Key_Up: code = kKeyUp; break;
    case Qt::Key_Right: code = kKeyRight; break;
    case Qt::Key_Down: code = kKeyDown; break;
    default: break;
    }
    emit key_down(code, event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    // The bar's own step: Right and Down towards the maximum, Left and Up
    // towards the minimum (Qt's horizontal bar would step the other way).
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up: triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case Qt::Key_Right:
    case Qt::Key_Down: triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    default: QScrollBar::keyPressEvent(event); break;
    }
}

void set_back_colour(QWidget* control, Colour c) {
    QPalette pal = control->palette();
    pal.setColor(QPalette::Window, to_qcolor(c));
    control->setPalette(pal);
    control->setAutoFillBackground(true);
}

Button::Button(QWidget* parent, const QString& caption) : QPushButton(caption, parent) {}

QSize Button::minimumSizeHint() const {
    return {1, 1};
}

void Button::paintEvent(QPaintEvent*) {
    // Tall narrow buttons wrap their caption, as the windows are laid out for.
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QString caption = opt.text;
    opt.text.clear();
    p.drawControl(QStyle::CE_PushButton, opt);
    const QRect area = caption_area();
    const int flags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
    p.setPen(palette().color(isEnabled() ? QPalette::ButtonText : QPalette::PlaceholderText));
    p.drawText(area, flags, caption);
}

QStringList WrapLabel::wrapped_lines(int width) const {
    const QFontMetrics fm(font());
    QStringList lines;
    QString line;
    for (const QString& word : text().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (line.isEmpty() || fm.horizontalAdvance(joined) <= width) {
            line = joined;
        } else {
            lines << line;
            line = word;
        }
    }
    if (!line.isEmpty()) lines << line;
    return lines;
}

int WrapLabel::line_pitch() const {
    return QFontInfo(font()).pixelSize();
}

int WrapLabel::first_baseline(const QStringList& lines) const {
    // The free faces' ascent leaves room above the capitals that the tight
    // labels need below: the first line starts one pixel above its ink.
    const QFontMetrics fm(font());
    if (lines.isEmpty()) return fm.ascent();
    return qMin(fm.ascent(), 1 - fm.tightBoundingRect(lines.first()).top());
}

void WrapLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    drawFrame(&p);
    const QRect area = contentsRect();
    p.setClipRect(area);
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    const QStringList lines = wrapped_lines(area.width());
    int baseline = area.top() + first_baseline(lines);
    for (const QString& line : lines) {
        p.drawText(area.left(), baseline, line);
        baseline += line_pitch();
    }
}

namespace {

template <class L>
L* made_label(QWidget* parent, const QString& caption, int left, int top, int width, int height,
              bool border) {
    auto* label = new L(caption, parent);
    place(label, left, top, width, height);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (border) {
        label->setFrameShape(QFrame::Box);
        label->setLineWidth(1);
    }
    return label;
}

}  // namespace

QLabel* make_label(QWidget* parent, const QString& caption, int left, int top, int width, int height,
                   bool border) {
    return made_label<QLabel>(parent, caption, left, top, width, height, border);
}

WrapLabel* make_wrap_label(QWidget* parent, const QString& caption, int left, int top, int width, int height,
                           bool border) {
    WrapLabel* label = made_label<WrapLabel>(parent, caption, left, top, width, height, border);
    label->setWordWrap(true);
    return label;
}

}  // namespace tavolan
