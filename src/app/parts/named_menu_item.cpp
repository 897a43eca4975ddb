/*
 * Supplies a screen reader's view of a menu item whose spoken name differs from its caption. The
 * name is kept as a dynamic property on the action, and that property also marks which actions get
 * this interface instead of none. The interface holds no state of its own: place, state and name
 * are read from the menu and action at each request.
 */
#include "app/parts/named_menu_item.h"

#include "app/parts/accessible_names.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QStyle>

namespace korva {

namespace {

constexpr char kSpokenNameProperty[] = "korvaSpokenName";

class NamedMenuItem : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    NamedMenuItem(QMenu* menu, QAction* action) : menu_(menu), action_(action) {}

    // Guarded pointers turn null when the menu or action is destroyed. The name, place, state and
    // press use them unchecked, so validity has to be asked first.
    bool isValid() const override { return !menu_.isNull() && !action_.isNull(); }
    QObject* object() const override { return action_; }
    QWindow* window() const override { return menu_ ? menu_->windowHandle() : nullptr; }

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(menu_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return action_->property(kSpokenNameProperty).toString();
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        // The menu gives the item's place in its own coordinates, while accessibility wants the
        // screen's. An item at (0, 22) in a menu whose corner is at (300, 200) is reported at
        // (300, 222).
        return menu_->actionGeometry(action_).translated(menu_->mapToGlobal(QPoint(0, 0)));
    }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }

    QAccessible::State state() const override {
        QAccessible::State s;
        s.invisible = !menu_->isVisible() || !action_->isVisible();
        s.focusable = true;
        // The focus follows the menu's current item, not the keyboard focus of a widget.
        s.focused = menu_->activeAction() == action_;
        s.hotTracked = menu_->style()->styleHint(QStyle::SH_Menu_MouseTracking);
        s.disabled = !action_->isEnabled();
        s.checkable = action_->isCheckable();
        s.checked = action_->isChecked();
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast matters: the result travels as a void pointer, and the action interface is the
        // second base, so a bare `this` would point at the wrong part of the object.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        // A disabled item ignores the press, as does any action name other than press.
        if (name == pressAction() && action_->isEnabled())
            action_->trigger();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QMenu> menu_;
    QPointer<QAction> action_;
};

} // namespace

void SetSpokenMenuItemName(QAction* action, const QString& name) {
    InstallAccessibleRoles();
    action->setProperty(kSpokenNameProperty, name);
}

QAccessibleInterface* NamedMenuItemInterface(QObject* object) {
    auto* action = qobject_cast<QAction*>(object);
    // Tests that the property was set, not that it has text: an action given an empty name still
    // gets the interface.
    if (action == nullptr || !action->property(kSpokenNameProperty).isValid())
        return nullptr;
    // The menu is needed for place and state, so an action whose parent is no menu gets null.
    auto* menu = qobject_cast<QMenu*>(action->parent());
    return menu == nullptr ? nullptr : new NamedMenuItem(menu, action);
}

} // namespace korva
