#pragma once
// Giving the keyboard back to the window that opened a dialog. Under some window managers a
// dialog that closes leaves no window of the program active: the keyboard, and a screen reader
// with it, are then nowhere.

class QDialog;
class QWidget;

namespace korva {

// Activates `window`'s top-level window now and again once the window manager has taken a closed
// dialog down; a dialog opened meanwhile keeps the keyboard.
void GiveKeyboardBack(QWidget* window);

// Runs `dialog` modally, then gives the keyboard back to the window it was opened over.
int ExecGivingKeyboardBack(QDialog& dialog);

} // namespace korva
