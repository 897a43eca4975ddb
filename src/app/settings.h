#pragma once
// The program's settings file: an INI file whose section "Section1" holds "NotShowWelcomeForm"
// ("1" the welcome window stays hidden at start, "0" it is shown), and a few more values such as
// the folder last used for data files. Section and key names are read without regard to case.
// The file is read afresh on every call, so a change made by hand is seen at the next showing.
//
// A file that cannot be read as settings is never overwritten: the program runs on the defaults
// and says once that it could not read the file (takeReadProblem).

#include <QString>

namespace korva {

class KorvaSettings {
public:
    explicit KorvaSettings(QString filePath);

    const QString& filePath() const { return filePath_; }

    // A whole number other than 0 is true; 0, a missing key or any other text is false.
    bool notShowWelcomeForm() const;
    // Writes "1" or "0". False when nothing was stored: `lastError()` then says why, or is empty
    // when the file was left alone because it could not be read (see takeReadProblem).
    bool setNotShowWelcomeForm(bool value);

    // Any text value, for settings such as the quote host; `fallback` when missing or empty.
    QString text(const QString& section, const QString& key, const QString& fallback) const;
    // Stores a text value; false as for setNotShowWelcomeForm.
    bool setText(const QString& section, const QString& key, const QString& value);

    // The folder of the data file last opened or saved ("LastDataFolder" in "Folders"); empty
    // when none is remembered.
    QString lastDataFolder() const;
    bool setLastDataFolder(const QString& folder);

    // The first time the file is found unreadable as settings: the message that says so.
    // Empty otherwise, and on every later call.
    QString takeReadProblem() const;
    const QString& lastError() const { return lastError_; }

private:
    struct Content;
    Content read() const;

    QString filePath_;
    QString lastError_;
    mutable bool readProblemTold_ = false;
};

} // namespace korva
