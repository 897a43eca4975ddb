#pragma once
// What a window said last as a notification (the screen reader speaks each as it shows).

#include "print/qt/spoken_note.h"

#include <QString>
#include <QStringList>

namespace korva {

inline QString LastSpokenNote(const QWidget* window) {
    const QStringList notes = SpokenNotes(window);
    return notes.isEmpty() ? QString() : notes.last();
}

} // namespace korva
