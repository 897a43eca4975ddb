/*
 * Finds the user guide on disk and hands it to the desktop's viewer, or tells the user through
 * UserPrompts why that did not work. The short OpenUserGuide supplies the running program's folder
 * and the real opener to the long one, which does the work and can be given others.
 */
#include "app/desktop/user_guide.h"

#include "ports/user_prompts.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace korva {

const char* const kUserGuideMissingText =
    "The KORVA User Guide (UserGuide.pdf) can not be found in the program's folder.\n\n"
    "For more information please contact the Korvalis Agri-Business Information Centre "
    "at 1-800-555-0142.";

const char* const kContactInformationText =
    "For information about the most recent version of KORVA please contact:\n\n"
    "Korvalis Agri-Business Information Centre\n"
    "Telephone: 1-800-555-0142\n\n"
    "or visit the Verdanta web portal: https://www.verdanta.example.org";

bool OpenWithDesktop(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

QString UserGuidePath(const QString& programFolder) {
    const QDir folder(programFolder);
    QString beside = folder.filePath(QStringLiteral("UserGuide.pdf"));
    // An installed program lives in <prefix>/bin and its guide in <prefix>/share/korva.
    const QString installed = folder.filePath(QStringLiteral("../share/korva/UserGuide.pdf"));
    // The guide beside the program wins when both exist. When neither does, the path beside the
    // program is still returned, so the caller has to test it.
    if (!QFileInfo(beside).isFile() && QFileInfo(installed).isFile()) {
        // Takes the ".." out, so "/usr/bin/../share/korva/UserGuide.pdf" is shown as
        // "/usr/share/korva/UserGuide.pdf".
        return QDir::cleanPath(installed);
    }
    return beside;
}

void OpenUserGuide(UserPrompts& prompts) {
    OpenUserGuide(prompts, QCoreApplication::applicationDirPath(), OpenWithDesktop);
}

void OpenUserGuide(UserPrompts& prompts, const QString& programFolder, const DocumentOpener& open) {
    const QString path = UserGuidePath(programFolder);
    if (!QFileInfo(path).isFile()) {
        prompts.showMessage("Warning!", kUserGuideMissingText);
        return;
    }
    // An empty opener is tested first, because calling an empty std::function throws; it ends in
    // the same message as a failed one.
    if (!open || !open(QUrl::fromLocalFile(path))) {
        prompts.showMessage("Warning!", "The User Guide could not be opened: no program to show "
                                        "PDF files was found on this computer.\n\nThe guide is "
                                        "here: " +
                                            QDir::toNativeSeparators(path).toStdString());
    }
}

void ShowContactInformation(UserPrompts& prompts) {
    prompts.showMessage("Contact Information!", kContactInformationText);
}

} // namespace korva
