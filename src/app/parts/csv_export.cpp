/*
 * Runs an export in stages that can each end it: something must have been simulated, a name must
 * be chosen, and only then is the table built and written.
 */
#include "app/parts/csv_export.h"

#include "data/safe_file_writer.h"
#include "ports/user_prompts.h"

#include <QFile>

namespace korva {

// "herd.CSV" stays as it is; "herd.txt" becomes "herd.txt.csv".
QString WithCsvExtension(const QString& fileName) {
    if (fileName.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) {
        return fileName;
    }
    return fileName + QStringLiteral(".csv");
}

bool ExportCsv(bool anythingSimulated, const std::function<QString()>& chooseFile,
               const std::function<std::string()>& table, UserPrompts& prompts) {
    if (!anythingSimulated) {
        prompts.showMessage("Warning", "There are no simulated scenarios to export yet. Run a "
                                       "simulation first.");
        return false;
    }
    // An unset `chooseFile` counts as a cancel. The empty name is caught before the extension is
    // added, which would make it ".csv".
    const QString chosen = chooseFile ? chooseFile() : QString();
    if (chosen.isEmpty()) {
        return false;
    }
    const FileWriteResult written =
        WriteFileSafely(QFile::encodeName(WithCsvExtension(chosen)).toStdString(), table());
    if (!written.ok()) {
        prompts.showMessage("Error", written.error);
    }
    return written.ok();
}

} // namespace korva
