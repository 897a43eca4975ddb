/*
 * Converts between civil dates and day numbers, and formats and parses them as text. The two
 * conversions count in years that begin on 1 March and in eras of 400 years, 146097 days each, and
 * must stay exact inverses. Formatting goes from day number to civil date to text.
 * DateFormat::parse goes the other way and checks the civil date before converting it, since the
 * conversion itself refuses nothing.
 */
#include "data/dates.h"

#include <array>
#include <cctype>
#include <vector>

namespace korva {
namespace {

// Days from 1 January 1970 to the given civil date (H. Hinnant's algorithm), in 64 bits so that
// any day number read from a file stays in range.
std::int64_t DaysFromEpoch(std::int64_t y, unsigned m, unsigned d) {
    // January and February count toward the previous year, so a leap day falls at the year's end
    // and shifts no later month.
    y -= m <= 2;
    // Integer division truncates toward zero, so negative years are moved down first: year -1
    // belongs to era -1, not 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the year, with 1 March as 0. For 22 May, (153 * 2 + 2) / 5 gives the 61 days of March
    // and April, and 61 + 22 - 1 is 82.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// 1 January of year 1 is day 1; 1 January 1970 is day 719163.
constexpr std::int64_t kEpochDay = 719163;

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[static_cast<std::size_t>(m - 1)];
}

constexpr std::array<const char*, 12> kMonthNames{"January",   "February", "March",    "April",
                                                  "May",       "June",     "July",     "August",
                                                  "September", "October",  "November", "December"};

std::string Padded(int value, int width) {
    // The sign is not counted in the width: -5 at width 4 becomes "-0005".
    std::string text = std::to_string(value < 0 ? -value : value);
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    return value < 0 ? "-" + text : text;
}

enum class Part { Day, Month, Year };

} // namespace

bool IsValidCivilDate(int year, int month, int day) {
    // The month is tested before DaysInMonth, which uses it as an array index.
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month);
}

DayNumber DayNumberFromCivil(int year, int month, int day) {
    return static_cast<DayNumber>(
        DaysFromEpoch(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kEpochDay);
}

CivilDate CivilFromDayNumber(DayNumber dayNumber) {
    // Undoes DaysFromEpoch: day 732453 becomes z = 732758, that is era 5 and day 2273 within it.
    const std::int64_t z = static_cast<std::int64_t>(dayNumber) - kEpochDay + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days passed so far before dividing: (2273 - 1) / 365 gives year 6 of the
    // era, and from the remaining day 82 follow month 5 and day 22.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

std::string FormatIsoDate(DayNumber day) {
    const CivilDate c = CivilFromDayNumber(day);
    return Padded(c.year, 4) + "-" + Padded(c.month, 2) + "-" + Padded(c.day, 2);
}

std::string FormatLongDate(DayNumber day) {
    const CivilDate c = CivilFromDayNumber(day);
    return std::string(kMonthNames[static_cast<std::size_t>(c.month - 1)]) + " " +
           std::to_string(c.day) + ", " + std::to_string(c.year);
}

DateFormat::DateFormat(std::string pattern) : pattern_(std::move(pattern)) {}

std::string DateFormat::format(DayNumber day) const {
    const CivilDate c = CivilFromDayNumber(day);
    std::string out;
    for (std::size_t i = 0; i < pattern_.size();) {
        const char ch = pattern_[i];
        std::size_t run = 1;
        while (i + run < pattern_.size() && pattern_[i + run] == ch)
            ++run;
        if (ch == 'd' || ch == 'D') {
            out += Padded(c.day, run >= 2 ? 2 : 1);
        } else if (ch == 'M') {
            out += Padded(c.month, run >= 2 ? 2 : 1);
        } else if (ch == 'y' || ch == 'Y') {
            // Adding 100 keeps the last two digits within 0 to 99 for negative years too; a run of
            // three or more letters gives at least four digits.
            out += run <= 2 ? Padded(((c.year % 100) + 100) % 100, 2) : Padded(c.year, 4);
        } else {
            out.append(run, ch);
        }
        i += run;
    }
    return out;
}

std::optional<DayNumber> DateFormat::parse(std::string_view text) const {
    // The order of the parts and the separators come from the pattern.
    std::vector<Part> order;
    std::string separators;
    for (char ch : pattern_) {
        Part part;
        if (ch == 'd' || ch == 'D')
            part = Part::Day;
        else if (ch == 'M')
            part = Part::Month;
        else if (ch == 'y' || ch == 'Y')
            part = Part::Year;
        else {
            if (separators.find(ch) == std::string::npos)
                separators.push_back(ch);
            continue;
        }
        // A repeated letter counts once, so "yyyy" is one part.
        if (order.empty() || order.back() != part)
            order.push_back(part);
    }
    if (order.size() != 3)
        return std::nullopt;

    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);

    std::vector<std::string_view> numbers;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            ++i;
        // No digit here means a leading separator, two separators in a row or a foreign character.
        if (i == start)
            return std::nullopt;
        numbers.push_back(text.substr(start, i - start));
        if (i == text.size())
            break;
        if (separators.find(text[i]) == std::string::npos)
            return std::nullopt;
        ++i;
        if (i == text.size())
            return std::nullopt;
    }
    if (numbers.size() != 3)
        return std::nullopt;

    int year = 0, month = 0, day = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        const std::string_view digits = numbers[k];
        // The digit limits also keep value far from overflow.
        const std::size_t limit = order[k] == Part::Year ? 4 : 2;
        if (digits.size() > limit)
            return std::nullopt;
        int value = 0;
        for (char ch : digits)
            value = value * 10 + (ch - '0');
        if (order[k] == Part::Year) {
            // 49 becomes 2049 and 50 becomes 1950, while "0049" has four digits and stays year 49.
            if (digits.size() <= 2)
                value += value < 50 ? 2000 : 1900;
            year = value;
        } else if (order[k] == Part::Month) {
            month = value;
        } else {
            day = value;
        }
    }
    // Catches what the digit limits let through, such as 30 February, or a part left at 0 because
    // the pattern names another one twice.
    if (!IsValidCivilDate(year, month, day))
        return std::nullopt;
    return DayNumberFromCivil(year, month, day);
}

std::string InvalidDateMessage(std::string_view text) {
    // Appended piece by piece: GCC 12 at -O3 mistakes "literal" + std::string for an overlapping
    // copy (a false -Wrestrict).
    std::string message(1, '\'');
    message.append(text).append("' is not a valid date");
    return message;
}

} // namespace korva
