#pragma once
// "Export CSV" of the analysis window: the analysis table and the ROE and profit profiles of the
// filled scenarios (see evaluation/analysis_csv.h) written to a file the user names. The file is
// written beside its target under a temporary name and renamed over it when complete, so a
// failed export never leaves half a file or damages an earlier export.

#include <QString>
#include <string>

namespace korva {

class UserPrompts;
class Workspace;

// The name with ".csv" appended unless it already ends in ".csv" (in any case).
QString WithCsvExtension(const QString& fileName);

// Writes `bytes` to `path` atomically. On failure returns false and sets `error` to the reason.
bool WriteFileAtomically(const QString& path, const std::string& bytes, QString& error);

// Writes the workspace's analysis to `path`. A failure is reported as an "Error" message naming
// the file and the reason; returns whether the file was written.
bool ExportAnalysisCsv(const Workspace& workspace, const QString& path, UserPrompts& prompts);

} // namespace korva
