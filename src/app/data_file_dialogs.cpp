#include "app/data_file_dialogs.h"

#include <QFileDialog>
#include <QStringList>

namespace korva {

QString QtFileFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        entries << parts[i] + QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')');
    return entries.join(QStringLiteral(";;"));
}

QString QtDataFileDialogs::openFileName(QWidget* parent, const QString& preset) {
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Open"), preset,
                                        QtFileFilter(QString::fromLatin1(kDataFileFilter)));
}

QString QtDataFileDialogs::saveFileName(QWidget* parent, const QString& preset) {
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Save As"), preset,
                                        QtFileFilter(QString::fromLatin1(kDataFileFilter)), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString QtDataFileDialogs::exportFileName(QWidget* parent, const QString& caption,
                                          const QString& preset, const QString& filter) {
    return QFileDialog::getSaveFileName(parent, caption, preset, filter);
}

} // namespace korva
