#pragma once
// The program's settings file: an INI file whose section "Section1" holds "NotShowWelcomeForm"
// ("1" the welcome window stays hidden at start, "0" it is shown), and a few more values such as
// the folder last used for data files. Section and key names are read without regard to case.
// The file is read afresh on every call, so a change made by hand is seen at the next showing.
//
// A file that cannot be read as settings is never overwritten: the program runs on the defaults
// and says once that it could not read the file (takeReadProblem).

#include <QString>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace korva {

// A seed as the user types it: a whole number from 0 to 4294967295, blanks around it allowed;
// nothing for any other text.
std::optional<std::uint32_t> ParseSeed(const QString& text);

// "Same random numbers for every scenario": when on, every run starts from `seed`, so scenarios
// are compared on the same price draws and a run repeats exactly; when off, the clock seeds each
// run.
struct SeedChoice {
    static constexpr std::uint32_t DefaultSeed = 1;
    bool sameRandomNumbers = false;
    std::uint32_t seed = DefaultSeed;
};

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
    // Stores several values of one section in one write of the file.
    bool setTexts(const QString& section, const std::vector<std::pair<QString, QString>>& values);

    // The folder of the data file last opened or saved ("LastDataFolder" in "Folders"); empty
    // when none is remembered.
    QString lastDataFolder() const;
    bool setLastDataFolder(const QString& folder);

    // The seed choice ("SameRandomNumbers" 0/1 and "Seed" in section "Simulation"). Off when the
    // key is missing or not a whole number other than 0; a stored seed that is not a valid seed
    // counts as off too (the clock seeds the runs) and reads as the default seed.
    SeedChoice seedChoice() const;
    // The seed every run starts from, or nothing when the clock seeds the runs.
    std::optional<std::uint32_t> runSeed() const;
    // Stores both values in one write; false as for setNotShowWelcomeForm.
    bool setSeedChoice(const SeedChoice& choice);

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
