#pragma once
// Where the program keeps its files. The settings live in the user's configuration folder
// ("~/.config/korva/korva.ini"); a "korva.ini" beside the program is used only for a portable
// copy, when that file is already there and writable. Data files are proposed in a folder of
// the user's: never the program's own folder, the root or a folder that cannot be written.

#include <QString>
#include <QStringList>

namespace korva {

// Whether `a` and `b` name the same existing file or folder, links and "." or ".." resolved.
bool SamePath(const QString& a, const QString& b);
// The settings file: `besideProgram` when it already exists as a writable file, otherwise
// "korva/korva.ini" in `configFolder`.
QString ChooseSettingsFile(const QString& besideProgram, const QString& configFolder);
// The settings file of this program run (see ChooseSettingsFile).
QString DefaultSettingsFilePath();

// Whether data files may be proposed in `folder`: an existing, writable folder that is not the
// root, the program's own folder or the program's shipped data ("../share/korva" from it).
bool IsUsableDataFolder(const QString& folder, const QString& programFolder);
// The first usable folder of `candidates`; `fallback` when none is.
QString FirstUsableDataFolder(const QStringList& candidates, const QString& programFolder,
                              const QString& fallback);
// The folder the Open and Save dialogs start in when no current file's folder will do: the last
// folder used, else the documents folder, else the home folder.
QString DefaultDataFolder(const QString& lastUsed);
// "korva.krv" in DefaultDataFolder.
QString DefaultDataFilePath(const QString& lastUsed);
// `file`'s name in its own folder when that folder is usable, else in DefaultDataFolder.
QString DataFileProposal(const QString& file, const QString& lastUsed);

// A chosen file name with its extension replaced by ".krv" ("a.txt" -> "a.krv", "a" -> "a.krv").
QString WithDataFileExtension(const QString& fileName);

} // namespace korva
