#pragma once
// OpenUserGuide: every "User Guide" button and link opens "UserGuide.pdf" from the program's
// folder with the desktop's viewer, or says where help can be found when the file is missing.

#include <QString>
#include <QUrl>
#include <functional>

namespace korva {

class UserPrompts;

// Opens a file or web address with the desktop's default application; false when nothing did.
using DocumentOpener = std::function<bool(const QUrl&)>;

// QDesktopServices::openUrl.
bool OpenWithDesktop(const QUrl& url);

// "<folder>/UserGuide.pdf", or the installed guide "<folder>/../share/korva/UserGuide.pdf" when
// only that one exists.
QString UserGuidePath(const QString& programFolder);

// Opens the guide beside the program. Without the file: a "Warning!" message naming the
// information centre. When the desktop has no viewer for it: a "Warning!" message saying so.
void OpenUserGuide(UserPrompts& prompts);
// The same for a given folder and opener (tests, other installations).
void OpenUserGuide(UserPrompts& prompts, const QString& programFolder, const DocumentOpener& open);

// The "Contact Us" message: where to ask about the most recent version.
void ShowContactInformation(UserPrompts& prompts);

// The texts of the two messages.
extern const char* const kUserGuideMissingText;
extern const char* const kContactInformationText;

} // namespace korva
