/*
 * Reduces a locale's conventions to what FormatSettings is given here: two different one-byte
 * separators and a plain numeric date pattern. Whatever does not fit is replaced by a fixed
 * default.
 */
#include "app/desktop/locale_format.h"

#include <QRegularExpression>

namespace korva {

namespace {

char SingleAsciiChar(const QString& text, char fallback) {
    if (text.size() != 1 || text.at(0).unicode() >= 0x80 || text.at(0).isLetterOrNumber())
        return fallback;
    return static_cast<char>(text.at(0).unicode());
}

// Day, month and year fields with ASCII separators only; the year widened to four digits.
std::string ShortDatePattern(const QLocale& locale) {
    QString pattern = locale.dateFormat(QLocale::ShortFormat);
    // Widened before matching, since the expression accepts only "yyyy": "dd.MM.yy" becomes
    // "dd.MM.yyyy".
    pattern.replace(QRegularExpression(QStringLiteral("y+")), QStringLiteral("yyyy"));
    static const QRegularExpression readable(
        QStringLiteral("^(d{1,2}|M{1,2}|yyyy)[^dMy\\w](d{1,2}|M{1,2}|yyyy)[^dMy\\w](d{1,2}|M{1,2}|"
                       "yyyy)$"));
    const auto match = readable.match(pattern);
    bool asciiOnly = true;
    // The expression's separator class also lets non-ASCII characters through, so they are ruled
    // out separately.
    for (QChar ch : pattern)
        asciiOnly = asciiOnly && ch.unicode() < 0x80;
    if (!match.hasMatch() || !asciiOnly)
        return "M/d/yyyy";
    const QString fields =
        match.captured(1).left(1) + match.captured(2).left(1) + match.captured(3).left(1);
    // The expression alone would accept a repeated field; "d/d/yyyy" gives "ddy", which lacks the
    // month.
    if (!fields.contains(QLatin1Char('d')) || !fields.contains(QLatin1Char('M')) ||
        !fields.contains(QLatin1Char('y')))
        return "M/d/yyyy";
    return pattern.toStdString();
}

} // namespace

FormatSettings FormatSettingsFromLocale(const QLocale& locale) {
    FormatSettings format;
    format.decimalSeparator = SingleAsciiChar(locale.decimalPoint(), '.');
    format.thousandSeparator = SingleAsciiChar(locale.groupSeparator(), ',');
    // With a decimal comma and a no-break space for grouping, the grouping falls back to ',' and
    // collides, so it becomes '.'.
    if (format.thousandSeparator == format.decimalSeparator)
        format.thousandSeparator = format.decimalSeparator == ',' ? '.' : ',';
    format.shortDate = DateFormat(ShortDatePattern(locale));
    return format;
}

} // namespace korva
