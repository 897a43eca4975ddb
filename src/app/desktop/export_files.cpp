/*
 * Works out the start folder and proposed name for export dialogs, and remembers where the user
 * last exported. The open data file is asked for anew on each call, so the proposal follows it
 * without being told of a change. Only choose() updates the remembered folder, and chooseCsv()
 * goes through it.
 */
#include "app/desktop/export_files.h"

#include "app/desktop/data_file_dialogs.h"
#include "app/desktop/program_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <utility>

namespace korva {

ExportFiles::ExportFiles(DataFileDialogs& dialogs, std::function<QString()> openDataFile)
    : dialogs_(dialogs), openDataFile_(std::move(openDataFile)) {}

QString ExportFiles::folder() const {
    // An empty std::function would throw when called, so it counts as no data file being open.
    const QString dataFile = openDataFile_ ? openDataFile_() : QString();
    const QString dataFolder = dataFile.isEmpty() ? QString() : QFileInfo(dataFile).absolutePath();
    // A folder the user cannot write in (the installed examples, say) is passed over.
    return FirstUsableDataFolder({dataFolder, lastFolder_}, QCoreApplication::applicationDirPath(),
                                 QDir::homePath());
}

QString ExportFiles::csvProposal(const QString& title) const {
    return QDir(folder()).filePath(title + QStringLiteral(".csv"));
}

QString ExportFiles::choose(QWidget* parent, const QString& caption, const QString& preset,
                            const QString& filter) {
    QString chosen = dialogs_.exportFileName(parent, caption, preset, filter);
    // A cancelled dialog leaves the remembered folder as it was.
    if (!chosen.isEmpty()) {
        lastFolder_ = QFileInfo(chosen).absolutePath();
    }
    return chosen;
}

QString ExportFiles::chooseCsv(QWidget* parent, const QString& title) {
    return choose(parent, QStringLiteral("Export CSV"), csvProposal(title),
                  QStringLiteral("CSV files (*.csv)"));
}

} // namespace korva
