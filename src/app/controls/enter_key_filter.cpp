/*
 * Two event filters that give Enter a meaning by the widget it lands on. In a line edit the key
 * press is replaced by Tab, and on a focused push button it becomes a click. Both return true for
 * a key they handled, which stops it there, and false for everything else.
 */
#include "app/controls/enter_key_filter.h"

#include "app/controls/bound_control.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace korva {

namespace {

class EnterAsTab : public QObject {
public:
    // The edit is the filter's parent and deletes it, so nobody else has to own it.
    explicit EnterAsTab(QLineEdit* edit) : QObject(edit) { edit->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad's Enter carries KeypadModifier, so that flag is masked out; Shift+Enter or
        // Ctrl+Enter passes through untouched.
        if (!IsEnterKey(key->key()) || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(watched, &tab);
        return true;
    }
};

} // namespace

void EnterMovesOn(QLineEdit* edit) {
    if (edit != nullptr)
        new EnterAsTab(edit);
}

bool EnterPressesFocusedButton::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!IsEnterKey(key->key()) || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    auto* button = qobject_cast<QPushButton*>(watched);
    if (button == nullptr || !button->isEnabled() || !button->isVisible() || !button->hasFocus())
        return false;
    button->click();
    return true;
}

} // namespace korva
