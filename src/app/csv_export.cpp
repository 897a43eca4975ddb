#include "app/csv_export.h"

#include "data/user_prompts.h"
#include "evaluation/analysis_csv.h"
#include "evaluation/workspace.h"

#include <QDir>
#include <QSaveFile>

namespace korva {

QString WithCsvExtension(const QString& fileName) {
    if (fileName.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) {
        return fileName;
    }
    return fileName + QStringLiteral(".csv");
}

bool WriteFileAtomically(const QString& path, const std::string& bytes, QString& error) {
    QSaveFile file(path);
    // Without a rename the file would be written in place: refuse that rather than risk a
    // half-written file.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(bytes.data(), size) != size) {
        error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

bool ExportAnalysisCsv(const Workspace& workspace, const QString& path, UserPrompts& prompts) {
    const std::string text = AnalysisCsv(workspace.analysis(), workspace.results());
    QString error;
    if (WriteFileAtomically(path, text, error)) {
        return true;
    }
    prompts.showMessage("Error", "Cannot write the file \"" +
                                     QDir::toNativeSeparators(path).toStdString() + "\". " +
                                     error.toStdString());
    return false;
}

} // namespace korva
