/*
 * Derives the settings and data file names from the program's own path by swapping the extension.
 * FileBesideProgram tests the program's folder and chooses between it and the fallback, and both
 * default paths go through it.
 */
#include "app/program_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <filesystem>

namespace korva {

namespace {

QString ReplaceExtension(const QString& fileName, const QString& extension) {
    // Only what follows the last dot is replaced: "herd.2.txt" becomes "herd.2.krv", but "herd.2"
    // becomes "herd.krv". UTF-16 both ways keeps letters outside ASCII.
    std::filesystem::path path(fileName.toStdU16String());
    path.replace_extension(extension.toStdU16String());
    return QString::fromStdU16String(path.u16string());
}

} // namespace

QString FileBesideProgram(const QString& programFile, const QString& extension,
                          const QString& fallbackFolder) {
    const QString beside = ReplaceExtension(QFileInfo(programFile).absoluteFilePath(), extension);
    const QFileInfo folder(QFileInfo(beside).absolutePath());
    // The folder is tested, not the file, which need not exist yet.
    if (folder.isDir() && folder.isWritable())
        return beside;
    return QDir(fallbackFolder).filePath(QFileInfo(beside).fileName());
}

QString DefaultSettingsFilePath() {
    return FileBesideProgram(
        QCoreApplication::applicationFilePath(), QStringLiteral(".ini"),
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

QString DefaultDataFilePath() {
    return FileBesideProgram(QCoreApplication::applicationFilePath(), QStringLiteral(".krv"),
                             QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString WithDataFileExtension(const QString& fileName) {
    return ReplaceExtension(fileName, QStringLiteral(".krv"));
}

} // namespace korva
