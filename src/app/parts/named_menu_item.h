#pragma once
// A menu item read by a name of its own. An item whose caption only makes sense beside its menu's
// title ("1" under "Copy from Scenario #") is read alone by a screen reader as it is made current:
// "1.". Given a spoken name, the item is read by that name ("Copy from Scenario 1") and is
// otherwise the toolkit's menu item: its place, state and press are the action's.

class QAction;
class QAccessibleInterface;
class QObject;
class QString;

namespace korva {

// Gives `action`, an item of the menu that is its parent, the name a screen reader reads. Set
// before the menu is first shown (a screen reader keeps the item it was first given).
void SetSpokenMenuItemName(QAction* action, const QString& name);

// The interface of an action given a spoken name; null for any other object.
QAccessibleInterface* NamedMenuItemInterface(QObject* object);

} // namespace korva
