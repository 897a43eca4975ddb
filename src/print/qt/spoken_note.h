#pragma once
// A few words for a screen reader's ear, said once: a notification of a window, which the reader
// speaks the moment it shows. Qt 6.4 has no announcement call, and it sends a changed name or
// description with the control in place of the new text, so a text changed in place is not
// spoken. The preview says its page changes with it; the program's windows their answers.

#include <QString>

class QWidget;

namespace korva {

// Shows `text` as a notification of `window` (nothing to see: the note is for the ear).
void ShowSpokenNote(QWidget* window, const QString& text);

// The notes of `window` still alive, oldest first (a note lives some seconds, long enough for a
// reader behind on its events).
QStringList SpokenNotes(const QWidget* window);

} // namespace korva
