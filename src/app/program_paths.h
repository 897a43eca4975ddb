#pragma once
// Where the program keeps the files named after it: beside the program when that folder is
// writable (as the program always did), otherwise under the same file name in a per-user folder.

#include <QString>

namespace korva {

// `programFile` with its extension replaced by `extension` (".ini", ".krv") when the program's
// folder is writable; otherwise that file name inside `fallbackFolder`.
QString FileBesideProgram(const QString& programFile, const QString& extension,
                          const QString& fallbackFolder);

// "<program>.ini" beside the program, else in the user's configuration folder.
QString DefaultSettingsFilePath();
// "<program>.krv" beside the program, else in the user's documents folder.
QString DefaultDataFilePath();

// A chosen file name with its extension replaced by ".krv" ("a.txt" -> "a.krv", "a" -> "a.krv").
QString WithDataFileExtension(const QString& fileName);

} // namespace korva
