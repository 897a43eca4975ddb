#include "app/desktop/data_file_dialogs.h"

#include "app/parts/keyboard_return.h"

#include <QFileDialog>
#include <QPointer>
#include <QStringList>

namespace korva {

namespace {

// A file dialog accepted with Return leaves no window of the program active under some window
// managers; cancelled, it gives the keyboard back. Whatever the answer, the window that asked
// gets the keyboard back.
QString AnsweredGivingKeyboardBack(QWidget* asking, const QString& answer) {
    GiveKeyboardBack(asking);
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
    return AnsweredGivingKeyboardBack(asking, chosen);
}

QString QtDataFileDialogs::saveFileName(QWidget* parent, const QString& preset) {
    const QPointer<QWidget> asking(parent);
    const QString chosen =
        QFileDialog::getSaveFileName(parent, QStringLiteral("Save As"), preset,
                                     QtFileFilter(QString::fromLatin1(kDataFileFilter)), nullptr,
                                     QFileDialog::DontConfirmOverwrite);
    return AnsweredGivingKeyboardBack(asking, chosen);
}

QString QtDataFileDialogs::exportFileName(QWidget* parent, const QString& caption,
                                          const QString& preset, const QString& filter) {
    const QPointer<QWidget> asking(parent);
    return AnsweredGivingKeyboardBack(
        asking, QFileDialog::getSaveFileName(parent, caption, preset, filter));
}

} // namespace korva
