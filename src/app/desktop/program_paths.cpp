/*
 * Picks the settings file and the folders and names offered for data files, by testing candidates
 * against the file system as it is at the moment of the call. Data file choices rest on
 * IsUsableDataFolder: DataFileProposal tries the file's own folder first, then DefaultDataFolder
 * tries the last folder and the documents folder and settles on the home folder untested. Nothing
 * here creates a file or folder or remembers a result, so two calls can answer differently when
 * the disk changes in between.
 */
#include "app/desktop/program_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <filesystem>

namespace korva {

namespace {

// Only the last extension goes: with ".krv", "a.b.txt" becomes "a.b.krv". The name travels as
// UTF-16 both ways, so letters outside ASCII are kept.
QString ReplaceExtension(const QString& fileName, const QString& extension) {
    std::filesystem::path path(fileName.toStdU16String());
    path.replace_extension(extension.toStdU16String());
    return QString::fromStdU16String(path.u16string());
}

QString ProgramFolder() {
    return QCoreApplication::applicationDirPath();
}

// Whether `folder` is `root` or lies inside it.
bool Within(const QString& folder, const QString& root) {
    const QString cf = QFileInfo(folder).canonicalFilePath();
    const QString cr = QFileInfo(root).canonicalFilePath();
    // The slash added to the root keeps siblings out: "/usr/share/korva2" starts with
    // "/usr/share/korva" but not with "/usr/share/korva/".
    return !cf.isEmpty() && !cr.isEmpty() && (cf == cr || cf.startsWith(cr + QLatin1Char('/')));
}

} // namespace

bool SamePath(const QString& a, const QString& b) {
    const QString ca = QFileInfo(a).canonicalFilePath();
    // A path that does not exist has an empty canonical form; without the first test two missing
    // paths would count as the same.
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

QString ChooseSettingsFile(const QString& besideProgram, const QString& configFolder) {
    const QFileInfo portable(besideProgram);
    if (portable.isFile() && portable.isWritable())
        return portable.absoluteFilePath();
    return QDir(configFolder).filePath(QStringLiteral("korva/korva.ini"));
}

QString DefaultSettingsFilePath() {
    return ChooseSettingsFile(
        ReplaceExtension(QCoreApplication::applicationFilePath(), QStringLiteral(".ini")),
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

bool IsUsableDataFolder(const QString& folder, const QString& programFolder) {
    if (folder.isEmpty())
        return false;
    const QFileInfo info(folder);
    // The examples installed with the program are read-only for users; root could write there,
    // but nothing of the user's belongs under the install prefix.
    const QString shipped = QDir(programFolder).filePath(QStringLiteral("../share/korva"));
    // The root test uses the canonical path, so a link that leads to "/" is refused too.
    return info.isDir() && info.isWritable() && !info.canonicalFilePath().isEmpty() &&
           !QDir(info.canonicalFilePath()).isRoot() && !SamePath(folder, programFolder) &&
           !Within(folder, shipped);
}

QString FirstUsableDataFolder(const QStringList& candidates, const QString& programFolder,
                              const QString& fallback) {
    for (const QString& folder : candidates) {
        if (IsUsableDataFolder(folder, programFolder))
            return QFileInfo(folder).absoluteFilePath();
    }
    return fallback;
}

QString DefaultDataFolder(const QString& lastUsed) {
    return FirstUsableDataFolder(
        {lastUsed, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)},
        ProgramFolder(), QDir::homePath());
}

QString DefaultDataFilePath(const QString& lastUsed) {
    return QDir(DefaultDataFolder(lastUsed)).filePath(QStringLiteral("korva.krv"));
}

QString DataFileProposal(const QString& file, const QString& lastUsed) {
    const QFileInfo info(file);
    // A path that ends in a slash has no file name and gets the default one.
    const QString name = info.fileName().isEmpty() ? QStringLiteral("korva.krv") : info.fileName();
    if (IsUsableDataFolder(info.absolutePath(), ProgramFolder()))
        return QDir(info.absolutePath()).filePath(name);
    return QDir(DefaultDataFolder(lastUsed)).filePath(name);
}

QString WithDataFileExtension(const QString& fileName) {
    return ReplaceExtension(fileName, QStringLiteral(".krv"));
}

} // namespace korva
