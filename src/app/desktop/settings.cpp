/*
 * Reads and writes the program's choices in one INI file, keeping no copy of it in memory between
 * calls. The getters go through text(), which parses the file and falls back when it is unreadable
 * or the value is missing. The setters go through setTexts(), which parses the file, changes the
 * named keys and writes the whole text back, so the other values in it are carried along. What a
 * call leaves behind is the last write error and the flag that the read problem has been told.
 */
#include "app/desktop/settings.h"

#include "data/ini_text.h"
#include "data/number_format.h"
#include "data/safe_file_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>
#include <utility>

namespace korva {

namespace {

const QString kWelcomeSection = QStringLiteral("Section1");
const QString kWelcomeKey = QStringLiteral("NotShowWelcomeForm");
const QString kFoldersSection = QStringLiteral("Folders");
const QString kLastDataFolderKey = QStringLiteral("LastDataFolder");
const QString kSimulationSection = QStringLiteral("Simulation");
const QString kSameRandomNumbersKey = QStringLiteral("SameRandomNumbers");
const QString kSeedKey = QStringLiteral("Seed");

// A whole number other than 0 is true; 0, a missing key or any other text is false.
bool IsOn(const QString& stored) {
    bool isNumber = false;
    // Base 10 is fixed: "-1" counts as on, while "0x1" is not a number and counts as off.
    const int number = stored.toInt(&isNumber, 10);
    return isNumber && number != 0;
}

} // namespace

std::optional<std::uint32_t> ParseSeed(const QString& text) {
    return ParseSeedText(text.trimmed().toStdString());
}

// What the file holds: its settings, nothing for a missing file, or a reason it is unreadable.
struct KorvaSettings::Content {
    // Empty exactly when `problem` is set; the readers and setters test this one to learn whether
    // the file may be used.
    std::optional<IniText> ini;
    QString problem; // set when the file exists but cannot be read as settings
};

KorvaSettings::KorvaSettings(QString filePath) : filePath_(std::move(filePath)) {}

KorvaSettings::Content KorvaSettings::read() const {
    QFile file(filePath_);
    // A missing file reads as an empty one, not as a problem, so the first setter can create it.
    if (!file.exists())
        return {IniText::Parse("").value(), {}};
    const QString name = QDir::toNativeSeparators(filePath_);
    const QString keeps = QStringLiteral(" The program uses its default settings and leaves the "
                                         "file as it is.");
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, QStringLiteral("The settings file \"%1\" could not be read: %2.")
                                      .arg(name, file.errorString()) +
                                  keeps};
    // Reading stops one byte past the limit: a huge file does not fill memory, yet it still
    // reaches Parse as longer than kMaxSize instead of being cut to a length that fits.
    const QByteArray bytes = file.read(IniText::kMaxSize + 1);
    std::string problem;
    std::optional<IniText> ini = IniText::Parse(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), &problem);
    if (!ini)
        return {std::nullopt, QStringLiteral("The settings file \"%1\" could not be read: %2.")
                                      .arg(name, QString::fromStdString(problem)) +
                                  keeps};
    return {std::move(ini), {}};
}

bool KorvaSettings::notShowWelcomeForm() const {
    return IsOn(text(kWelcomeSection, kWelcomeKey, QString()));
}

bool KorvaSettings::setNotShowWelcomeForm(bool value) {
    return setText(kWelcomeSection, kWelcomeKey, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QString KorvaSettings::lastDataFolder() const {
    return text(kFoldersSection, kLastDataFolderKey, QString());
}

bool KorvaSettings::setLastDataFolder(const QString& folder) {
    return setText(kFoldersSection, kLastDataFolderKey, folder);
}

SeedChoice KorvaSettings::seedChoice() const {
    SeedChoice choice;
    const std::optional<std::uint32_t> seed = ParseSeed(text(kSimulationSection, kSeedKey, {}));
    // A seed edited by hand into something else must not silently become another number.
    choice.sameRandomNumbers =
        seed.has_value() && IsOn(text(kSimulationSection, kSameRandomNumbersKey, {}));
    // With "SameRandomNumbers" at 1 and "Seed" at "12x", the choice comes back as off with seed 1.
    choice.seed = seed.value_or(SeedChoice::DefaultSeed);
    return choice;
}

std::optional<std::uint32_t> KorvaSettings::runSeed() const {
    const SeedChoice choice = seedChoice();
    if (!choice.sameRandomNumbers)
        return std::nullopt;
    return choice.seed;
}

bool KorvaSettings::setSeedChoice(const SeedChoice& choice) {
    return setTexts(kSimulationSection,
                    {{kSameRandomNumbersKey,
                      choice.sameRandomNumbers ? QStringLiteral("1") : QStringLiteral("0")},
                     {kSeedKey, QString::number(choice.seed)}});
}

QString KorvaSettings::text(const QString& section, const QString& key,
                            const QString& fallback) const {
    const Content content = read();
    if (!content.ini)
        return fallback;
    const auto stored = content.ini->value(section.toStdString(), key.toStdString());
    // A key stored with an empty value is treated like a missing one, so storing "" brings the
    // fallback back.
    if (!stored || stored->empty())
        return fallback;
    return QString::fromStdString(*stored);
}

bool KorvaSettings::setText(const QString& section, const QString& key, const QString& value) {
    return setTexts(section, {{key, value}});
}

bool KorvaSettings::setTexts(const QString& section,
                             const std::vector<std::pair<QString, QString>>& values) {
    // Cleared first, so that an unreadable file returns false with an empty error and not with the
    // message of an earlier write.
    lastError_.clear();
    Content content = read();
    if (!content.ini)
        return false;
    // Changed on the content just read, so an edit made by hand since the last call is kept for
    // the keys not named here.
    for (const auto& [key, value] : values)
        content.ini->setValue(section.toStdString(), key.toStdString(), value.toStdString());
    const QString folder = QFileInfo(filePath_).absolutePath();
    // mkpath also succeeds when the folder is already there; it matters on the first write, when
    // the configuration folder may not exist yet.
    if (!QDir().mkpath(folder)) {
        lastError_ = QStringLiteral("The folder \"%1\" could not be created.")
                         .arg(QDir::toNativeSeparators(folder));
        return false;
    }
    const FileWriteResult written =
        WriteFileSafely(QFile::encodeName(filePath_).toStdString(), content.ini->text());
    lastError_ = QString::fromStdString(written.error);
    return written.ok();
}

QString KorvaSettings::takeReadProblem() const {
    if (readProblemTold_)
        return {};
    const Content content = read();
    if (content.problem.isEmpty())
        return {};
    // Set only once a problem is found: calls that find a readable file do not use up the one
    // message, and a file that breaks later is still reported.
    readProblemTold_ = true;
    return content.problem;
}

} // namespace korva
