#pragma once
// What a screen reader is told beyond names and roles, so that a change the user caused is heard
// where the user is. Qt 6.4 has no announcement call; the reader this desktop runs (Orca) speaks
// a new description of the control that has the focus, and reads a table's focused cell.

#include <QString>

class QAbstractItemView;
class QLineEdit;
class QWidget;

namespace korva {

// Tells the screen reader that `view`'s current cell has the focus (when the view has it), so
// that the cell is read: after the view took the focus, or after its current cell was moved by
// the program rather than by the arrow keys.
void AnnounceCurrentCell(QAbstractItemView* view);

// Speaks `text` at the control that has the focus: it becomes that control's description, which
// a screen reader presents when it changes. The control's own description is put back the next
// time it takes the focus, so the answer is heard once and the hint stays the hint.
void AnnounceAtFocus(const QString& text);

// Says `text` once, as a notification of `window` (a screen reader speaks a notification the
// moment it shows; Qt 6.4 sends a changed description with the control in place of the text, so
// a description changed in place is not spoken). AnnounceAtFocus shows one too.
void ShowSpokenNote(QWidget* window, const QString& text);
// The object name of the note, which reads as a notification.
inline constexpr const char* kSpokenNoteName = "korvaSpokenNote";

// The same for `control`, which may take the focus only now: a window's purpose said with the
// control it opens on.
void AnnounceAt(QWidget* control, const QString& text);

// Reached by Tab, a line edit selects its whole text, which a screen reader reads as a selection
// one character short ("35 selected" for 350), as it reads the line with the cursor at its end:
// `edit` takes the focus with no selection and its cursor at the start, so its value is read
// whole; Shift+End selects it to be replaced.
void ReadWholeValueOnTab(QLineEdit* edit);

} // namespace korva
