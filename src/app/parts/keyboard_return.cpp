#include "app/parts/keyboard_return.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

namespace korva {

void GiveKeyboardBack(QWidget* widget) {
    if (widget == nullptr)
        return;
    const QPointer<QWidget> window = widget->window();
    // Asked even when the toolkit counts the window active already: it may be the only one that
    // does. A dialog opened meanwhile keeps the keyboard.
    const auto activate = [window] {
        const QWidget* modal = QApplication::activeModalWidget();
        if (window && window->isVisible() && (modal == nullptr || modal == window)) {
            window->raise();
            window->activateWindow();
        }
    };
    activate();
    // The window manager may still be taking the dialog down: asked again once it is gone. When
    // the window has the keyboard again but the toolkit was not told (no focus event comes for a
    // window that has it already), the toolkit is told here, so the focus is reported again.
    for (const int delayMs : {50, 250}) {
        QTimer::singleShot(delayMs, window, [window, activate] {
            activate();
            const QWidget* modal = QApplication::activeModalWidget();
            if (window && window->isVisible() && (modal == nullptr || modal == window) &&
                QApplication::activeWindow() != window)
                QApplication::setActiveWindow(window);
        });
    }
}

int ExecGivingKeyboardBack(QDialog& dialog) {
    const QPointer<QWidget> opener = dialog.parentWidget();
    const int result = dialog.exec();
    GiveKeyboardBack(opener);
    return result;
}

} // namespace korva
