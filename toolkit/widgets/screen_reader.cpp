#include "toolkit/widgets/screen_reader.h"

#include "toolkit/core/number_text.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>

namespace tavolan {

namespace {

// An object a screen reader can be pointed at, without a widget of its own:
// a focused item of a control, or the notice of a window.
class SpokenItem final : public QObject {
    Q_OBJECT
public:
    SpokenItem(QWidget* owner, QAccessible::Role item_role) : QObject(owner), role(item_role) {}
    QWidget* owner() const { return static_cast<QWidget*>(parent()); }

    const QAccessible::Role role;
    QString text;
    bool current = false;  // the focused item, the notice shown
    QString pending;       // a notice to be shown once a window has the keys
};

// The items a widget holds, in the order they were made.
QList<SpokenItem*> items_of(const QWidget* w) {
    return w ? w->findChildren<SpokenItem*>(Qt::FindDirectChildrenOnly) : QList<SpokenItem*>{};
}

class SpokenItemAccessible final : public QAccessibleObject {
public:
    explicit SpokenItemAccessible(SpokenItem* item) : QAccessibleObject(item) {}
    SpokenItem* item() const { return static_cast<SpokenItem*>(object()); }

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(item()->owner());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? item()->text : QString();
    }
    QAccessible::Role role() const override { return item()->role; }
    QAccessible::State state() const override {
        QAccessible::State s;
        const QWidget* owner = item()->owner();
        const bool shown = item()->current && owner->isVisible();
        s.invisible = !shown;
        if (item()->role != QAccessible::Notification) {
            s.focusable = true;
            s.focused = shown && owner->hasFocus();
        }
        return s;
    }
    QRect rect() const override {
        const QWidget* owner = item()->owner();
        return QRect(owner->mapToGlobal(QPoint(0, 0)), owner->size());
    }
};

// A widget whose accessible children are its controls and then its items.
class WithItemsAccessible final : public QAccessibleWidget {
public:
    WithItemsAccessible(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

    QAccessible::Role role() const override {
        const QVariant r = widget()->property(kRoleProperty);
        return r.isValid() ? QAccessible::Role(r.toInt()) : QAccessibleWidget::role();
    }
    int childCount() const override {
        return QAccessibleWidget::childCount() + int(items_of(widget()).size());
    }
    QAccessibleInterface* child(int index) const override {
        const int own = QAccessibleWidget::childCount();
        if (index < own) return QAccessibleWidget::child(index);
        const QList<SpokenItem*> items = items_of(widget());
        return index - own < items.size() ? QAccessible::queryAccessibleInterface(items[index - own])
                                          : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child) {
            const int at = int(items_of(widget()).indexOf(qobject_cast<SpokenItem*>(child->object())));
            if (at >= 0) return QAccessibleWidget::childCount() + at;
        }
        return QAccessibleWidget::indexOfChild(child);
    }
    QAccessibleInterface* focusChild() const override {
        for (SpokenItem* item : items_of(widget()))
            if (item->current && item->role != QAccessible::Notification && widget()->hasFocus())
                return QAccessible::queryAccessibleInterface(item);
        return QAccessibleWidget::focusChild();
    }

    static constexpr const char* kRoleProperty = "tavolan_accessible_role";
};

// What a bar means, kept by the bar.
class BarMeaning final : public QObject {
    Q_OBJECT
public:
    BarMeaning(QScrollBar* bar, std::function<double(int)> value_of)
        : QObject(bar), meaning(std::move(value_of)) {}
    const std::function<double(int)> meaning;
};

std::function<double(int)> meaning_of(const QScrollBar* bar) {
    const auto* m = bar->findChild<BarMeaning*>(QString(), Qt::FindDirectChildrenOnly);
    return m ? m->meaning : [](int v) { return double(v); };
}

// The digits after the point that the house form of v writes.
int decimals_of(double v) {
    const QString text = format_qnumber(v);
    if (text.contains(QLatin1Char('E'))) return 0;
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    return point < 0 ? 0 : int(text.size() - point - 1);
}

// The bars of the windows: a scroll bar's value, or what the value means.
class BarAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit BarAccessible(QScrollBar* bar) : QAccessibleWidget(bar, QAccessible::ScrollBar) {}
    QScrollBar* bar() const { return static_cast<QScrollBar*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return format_qnumber(currentValue().toDouble());
        return QAccessibleWidget::text(t);
    }
    QVariant currentValue() const override { return meaning_of(bar())(bar()->value()); }
    void setCurrentValue(const QVariant& value) override {
        // The bar's position whose meaning is nearest the value asked for.
        const auto meaning = meaning_of(bar());
        const double wanted = value.toDouble();
        int best = bar()->value();
        for (int v = bar()->minimum(); v <= bar()->maximum(); ++v)
            if (std::abs(meaning(v) - wanted) < std::abs(meaning(best) - wanted)) best = v;
        bar()->setValue(best);
    }
    QVariant maximumValue() const override {
        const auto meaning = meaning_of(bar());
        return std::max(meaning(bar()->minimum()), meaning(bar()->maximum()));
    }
    QVariant minimumValue() const override {
        const auto meaning = meaning_of(bar());
        return std::min(meaning(bar()->minimum()), meaning(bar()->maximum()));
    }
    // A screen reader writes the value with the decimals of this step, so it
    // is the last digit the value has.
    QVariant minimumStepSize() const override {
        return std::pow(10.0, -decimals_of(currentValue().toDouble()));
    }
};

QAccessibleInterface* factory(const QString& class_name, QObject* object) {
    if (!object) return nullptr;
    if (class_name == QLatin1String("tavolan::SpokenItem"))
        return new SpokenItemAccessible(static_cast<SpokenItem*>(object));
    if (!object->isWidgetType()) return nullptr;
    auto* w = static_cast<QWidget*>(object);
    // Screen readers hear the surface as a chart rather than a bare pane, and
    // a window as a window: Qt's plain widget is a "filler".
    if (class_name == QLatin1String("tavolan::Surface"))
        return new WithItemsAccessible(w, QAccessible::Chart);
    if (class_name == QLatin1String("tavolan::Window"))
        return new WithItemsAccessible(w, QAccessible::Window);
    if (class_name == QLatin1String("tavolan::ScrollBar"))
        return new BarAccessible(static_cast<QScrollBar*>(w));
    return nullptr;
}

// Before any window: an interface made by another factory would be kept.
void install_factory() {
    QAccessible::installFactory(factory);
}
Q_CONSTRUCTOR_FUNCTION(install_factory)

void send(QObject* object, QAccessible::Event type) {
    QAccessibleEvent event(object, type);
    QAccessible::updateAccessibility(&event);
}

// Shows text as item's name. A reader may keep the name it read before: the
// change is told first, while the item is not yet what the reader speaks.
void rename(SpokenItem* item, const QString& text) {
    item->text = text;
    send(item, QAccessible::NameChanged);
}

}  // namespace

void speak_as_focus(QWidget* control, const QString& text) {
    if (!control) return;
    QList<SpokenItem*> items;
    for (SpokenItem* item : items_of(control))
        if (item->role != QAccessible::Notification) items << item;
    while (items.size() < 2) items << new SpokenItem(control, QAccessible::ListItem);
    // A reader speaks a focus that moves, not one that stays: the items take
    // it in turn.
    SpokenItem* next = items[0]->current ? items[1] : items[0];
    for (SpokenItem* item : items) item->current = false;
    rename(next, text);
    next->current = true;
    send(next, QAccessible::Focus);
}

QString focused_item_text(const QWidget* control) {
    for (SpokenItem* item : items_of(control))
        if (item->current && item->role != QAccessible::Notification) return item->text;
    return {};
}

namespace {

SpokenItem* notice_of(QWidget* window, bool make) {
    for (SpokenItem* item : items_of(window))
        if (item->role == QAccessible::Notification) return item;
    return make ? new SpokenItem(window, QAccessible::Notification) : nullptr;
}

void show_notice(SpokenItem* notice, const QString& text) {
    // Shown again for every text: the reader speaks a notice as it appears.
    if (notice->current) {
        notice->current = false;
        send(notice, QAccessible::ObjectHide);
    }
    rename(notice, text);
    notice->current = true;
    send(notice, QAccessible::ObjectShow);
}

}  // namespace

void say_rewritten(QWidget* box) {
    const auto* edit = qobject_cast<const QLineEdit*>(box);
    if (!edit) return;
    announce(box,
             box->accessibleName() + QStringLiteral(" は ") + edit->text() + QStringLiteral(" になりました"));
}

void announce(QWidget* control, const QString& text) {
    if (!control) return;
    QWidget* window = control->window();
    SpokenItem* notice = notice_of(window, true);
    const QWidget* active = QApplication::activeWindow();
    if (!window->isVisible() || active == window || (active && active->isVisible())) {
        show_notice(notice, text);
        return;
    }
    // No window that can be seen has the keys now (the panel's Go has just
    // hidden the panel): the reader will speak the window and the control
    // that get them, which would cut the notice short. The notice follows
    // them, or comes alone when no window gets the keys within a second.
    const bool waiting = !notice->pending.isEmpty();
    notice->pending = text;
    if (waiting) return;
    auto focus_moved = std::make_shared<QMetaObject::Connection>();
    auto show_pending = [notice, focus_moved] {
        if (!*focus_moved) return;  // shown already
        QObject::disconnect(*focus_moved);
        *focus_moved = {};
        const QString pending = std::exchange(notice->pending, QString());
        if (!pending.isEmpty()) show_notice(notice, pending);
    };
    *focus_moved = QObject::connect(qApp, &QApplication::focusChanged, notice,
                                    [notice, show_pending](QWidget*, QWidget* now) {
                                        if (!now) return;
                                        // A control that describes the new picture
                                        // itself (the surface) says it as it gets the
                                        // focus: once is enough.
                                        if (now->accessibleDescription() == notice->pending)
                                            notice->pending.clear();
                                        QMetaObject::invokeMethod(notice, show_pending, Qt::QueuedConnection);
                                    });
    QTimer::singleShot(1000, notice, show_pending);
}

QString last_announcement(const QWidget* control) {
    const SpokenItem* notice = control ? notice_of(control->window(), false) : nullptr;
    return notice ? notice->text : QString();
}

void set_window_accessibility(QWidget* window, const QString& name, QAccessible::Role role) {
    window->setAccessibleName(name);
    window->setProperty(WithItemsAccessible::kRoleProperty, int(role));
}

void speak_value_as(QScrollBar* bar, std::function<double(int)> meaning) {
    delete bar->findChild<BarMeaning*>(QString(), Qt::FindDirectChildrenOnly);
    new BarMeaning(bar, std::move(meaning));
}

double spoken_value(QScrollBar* bar) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(bar);
    QAccessibleValueInterface* v = a ? a->valueInterface() : nullptr;
    return v ? v->currentValue().toDouble() : std::nan("");
}

}  // namespace tavolan

#include "screen_reader.moc"
