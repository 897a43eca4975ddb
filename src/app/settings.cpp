/*
 * Reads and writes single values of an INI file, which each call opens anew since the object holds
 * only its path; a missing or unusable value gives a default, not an error.
 */
#include "app/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <utility>

namespace korva {

namespace {

const QString kWelcomeKey = QStringLiteral("Section1/NotShowWelcomeForm");

} // namespace

KorvaSettings::KorvaSettings(QString filePath) : filePath_(std::move(filePath)) {}

bool KorvaSettings::notShowWelcomeForm() const {
    const QSettings ini(filePath_, QSettings::IniFormat);
    const QVariant stored = ini.value(kWelcomeKey);
    // A value with a comma reads back as a list: not a whole number, so it counts as missing.
    if (stored.typeId() != QMetaType::QString)
        return false;
    bool isNumber = false;
    const int number = stored.toString().trimmed().toInt(&isNumber, 10);
    // " 2 " gives true; "0", "yes" and an empty text give false.
    return isNumber && number != 0;
}

bool KorvaSettings::setNotShowWelcomeForm(bool value) {
    QDir().mkpath(QFileInfo(filePath_).absolutePath());
    QSettings ini(filePath_, QSettings::IniFormat);
    ini.setValue(kWelcomeKey, value ? QStringLiteral("1") : QStringLiteral("0"));
    // Writes now, so that the status below covers the write itself; left to the destructor, a
    // failure would come after the result is decided.
    ini.sync();
    return ini.status() == QSettings::NoError;
}

QString KorvaSettings::text(const QString& section, const QString& key,
                            const QString& fallback) const {
    const QSettings ini(filePath_, QSettings::IniFormat);
    const QVariant stored = ini.value(section + QLatin1Char('/') + key);
    // A blank value or a comma list gives the fallback, which is returned untrimmed.
    if (stored.typeId() != QMetaType::QString || stored.toString().trimmed().isEmpty())
        return fallback;
    return stored.toString().trimmed();
}

} // namespace korva
