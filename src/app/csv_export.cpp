/*
 * Builds the whole CSV text in memory before the file writer is called, and turns a failed write
 * into both a message and a false result.
 */
#include "app/csv_export.h"

#include "data/safe_file_writer.h"
#include "evaluation/analysis_csv.h"
#include "evaluation/workspace.h"
#include "ports/user_prompts.h"

#include <QFile>

namespace korva {

QString WithCsvExtension(const QString& fileName) {
    // "herd.CSV" stays as it is, while "herd.txt" becomes "herd.txt.csv".
    if (fileName.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) {
        return fileName;
    }
    return fileName + QStringLiteral(".csv");
}

bool ExportAnalysisCsv(const Workspace& workspace, const QString& path, UserPrompts& prompts) {
    const std::string text = AnalysisCsv(workspace);
    const FileWriteResult written = WriteFileSafely(QFile::encodeName(path).toStdString(), text);
    if (!written.ok()) {
        prompts.showMessage("Error", written.error);
    }
    return written.ok();
}

} // namespace korva
