/*
 * Cuts all signal connections from a window's descendants to the window itself.
 */
#include "app/parts/window_teardown.h"

#include <QWidget>

namespace korva {

void DisconnectControlsFrom(QWidget* window) {
    for (QObject* control : window->findChildren<QObject*>())
        control->disconnect(window);
}

} // namespace korva
