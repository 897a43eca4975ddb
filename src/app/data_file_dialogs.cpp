#include "app/data_file_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>
#include <QStringList>
#include <QTimer>

namespace korva {

namespace {

// A file dialog accepted with Return leaves no window of the program active under some window
// managers (the keyboard, and a screen reader, are then nowhere); cancelled, it gives the
// keyboard back. Whatever the answer, the window that asked gets the keyboard back.
QString GiveKeyboardBack(QWidget* parent, const QString& answer) {
    if (parent == nullptr)
        return answer;
    const QPointer<QWidget> window = parent->window();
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
            if (window && window->isVisible() && QApplication::activeModalWidget() == nullptr &&
                QApplication::activeWindow() != window)
                QApplication::setActiveWindow(window);
        });
    }
    return answer;
}

} // namespace

QString QtFileFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        entries << parts[i] + QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')');
    return entries.join(QStringLiteral(";;"));
}

QString QtDataFileDialogs::openFileName(QWidget* parent, const QString& preset) {
    const QPointer<QWidget> asking(parent);
    const QString chosen = QFileDialog::getOpenFileName(
        parent, QStringLiteral("Open"), preset, QtFileFilter(QString::fromLatin1(kDataFileFilter)));
    return GiveKeyboardBack(asking, chosen);
}

QString QtDataFileDialogs::saveFileName(QWidget* parent, const QString& preset) {
    const QPointer<QWidget> asking(parent);
    const QString chosen =
        QFileDialog::getSaveFileName(parent, QStringLiteral("Save As"), preset,
                                     QtFileFilter(QString::fromLatin1(kDataFileFilter)), nullptr,
                                     QFileDialog::DontConfirmOverwrite);
    return GiveKeyboardBack(asking, chosen);
}

QString QtDataFileDialogs::exportFileName(QWidget* parent, const QString& caption,
                                          const QString& preset, const QString& filter) {
    const QPointer<QWidget> asking(parent);
    return GiveKeyboardBack(asking, QFileDialog::getSaveFileName(parent, caption, preset, filter));
}

} // namespace korva
