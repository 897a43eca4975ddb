#pragma once
// "Export CSV" of the analysis window: the analysis table and the ROE and profit profiles of the
// filled scenarios (see evaluation/analysis_csv.h) written to a file the user names through
// WriteFileSafely, so a failed export never leaves half a file or damages an earlier export.

#include <QString>
#include <string>

namespace korva {

class UserPrompts;
class Workspace;

// The name with ".csv" appended unless it already ends in ".csv" (in any case).
QString WithCsvExtension(const QString& fileName);

// Writes the workspace's analysis to `path`. A failure is reported as an "Error" message naming
// the file (or its folder) and the reason; returns whether the file was written.
bool ExportAnalysisCsv(const Workspace& workspace, const QString& path, UserPrompts& prompts);

} // namespace korva
