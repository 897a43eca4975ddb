#pragma once
// The program's settings file: an INI file whose section "Section1" holds "NotShowWelcomeForm"
// ("1" the welcome window stays hidden at start, "0" it is shown). The file is read afresh on
// every call, so a change made by hand is seen at the next showing.

#include <QString>

namespace korva {

class KorvaSettings {
public:
    explicit KorvaSettings(QString filePath);

    const QString& filePath() const { return filePath_; }

    // A whole number other than 0 is true; 0, a missing key or any other text is false.
    bool notShowWelcomeForm() const;
    // Writes "1" or "0". False when the file could not be written.
    bool setNotShowWelcomeForm(bool value);

    // Any other text value, for settings such as the quote host; `fallback` when missing or empty.
    QString text(const QString& section, const QString& key, const QString& fallback) const;

private:
    QString filePath_;
};

} // namespace korva
