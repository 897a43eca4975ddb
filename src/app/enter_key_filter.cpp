/*
 * Lets Enter click the push button that has the focus, swallowing the key press so that nothing
 * else acts on it.
 */
#include "app/enter_key_filter.h"

#include "app/bound_control.h"

#include <QKeyEvent>
#include <QPushButton>

namespace korva {

bool EnterPressesFocusedButton::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // The keypad's Enter carries KeypadModifier, so that one is ignored; Shift, Ctrl or Alt leave
    // the key alone.
    if (!IsEnterKey(key->key()) || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    auto* button = qobject_cast<QPushButton*>(watched);
    if (button == nullptr || !button->isEnabled() || !button->isVisible() || !button->hasFocus())
        return false;
    button->click();
    return true;
}

} // namespace korva
