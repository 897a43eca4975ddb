#pragma once
// What a screen reader is told beyond names and roles, so that a change the user caused is heard
// where the user is. Qt 6.4 has no announcement call; the reader this desktop runs (Orca) speaks
// a notification as it shows, a control that takes the focus with its description, and a table's
// focused cell.

#include <QString>

class QAbstractItemView;
class QLabel;
class QLineEdit;
class QWidget;

namespace korva {

// Tells the screen reader that `view`'s current cell has the focus (when the view has it), so
// that the cell is read: after the view took the focus, or after its current cell was moved by
// the program rather than by the arrow keys.
void AnnounceCurrentCell(QAbstractItemView* view);

// Speaks `text` where the user is: shown as a notification of the window that has the focus,
// which a screen reader speaks the moment it shows. (Qt 6.4 sends a changed name or description
// with the control in place of the new text, so a text changed in place is not spoken.)
void AnnounceAtFocus(const QString& text);

// `edit` is heard once and whole when Tab reaches it: its value is read whole (see
// accessible_line_edit.h), it takes the focus with nothing selected and without its cursor
// moving, which would leave a reader silent; the cursor rests at the start while the edit is
// left. Shift+End selects the value to type over it.
void ReadWholeValueOnTab(QLineEdit* edit);

// `label` (an answer or a figure a user comes to the window for) is a Tab stop, read as it takes
// the focus, and its text can be selected and copied. (A selectable label alone takes the focus
// only by a click.)
void ReadLabelOnTab(QLabel* label);

} // namespace korva
