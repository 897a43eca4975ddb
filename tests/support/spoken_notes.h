#pragma once
// What a window said last as a notification (the screen reader speaks each as it shows).

#include "app/spoken_events.h"

#include <QString>
#include <QWidget>

namespace korva {

inline QString LastSpokenNote(const QWidget* window) {
    const QList<QWidget*> notes = window->findChildren<QWidget*>(QLatin1String(kSpokenNoteName));
    return notes.isEmpty() ? QString() : notes.last()->accessibleName();
}

} // namespace korva
