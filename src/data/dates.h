#pragma once
// Dates are day numbers: 1 January of year 1 of the proleptic Gregorian calendar is day 1
// (22 May 2006 is day 732453), the same numbers the scenario data file stores. The system's short
// date format is a DateFormat value that the program passes in; tests use "M/d/yyyy".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korva {

using DayNumber = std::int32_t;

struct CivilDate {
    int year = 1;
    int month = 1; // 1 ... 12
    int day = 1;   // 1 ... 31
    bool operator==(const CivilDate&) const = default;
};

bool IsValidCivilDate(int year, int month, int day); // years 1 ... 9999
DayNumber DayNumberFromCivil(int year, int month, int day);
CivilDate CivilFromDayNumber(DayNumber day);

// "yyyy-mm-dd" with four-digit year (used by the file dump).
std::string FormatIsoDate(DayNumber day);

// "MMMM D, YYYY" as in report footers: "May 22, 2006".
std::string FormatLongDate(DayNumber day);

// A short date format made of the tokens d, dd, M, MM, yy, yyyy and separators, e.g. "M/d/yyyy",
// "dd.MM.yyyy", "yyyy-MM-dd".
class DateFormat {
public:
    explicit DateFormat(std::string pattern = "M/d/yyyy");

    const std::string& pattern() const { return pattern_; }

    std::string format(DayNumber day) const;

    // Reads a date typed in this format's order (day, month and year parts separated by one of the
    // format's separators; one or two digits for day and month; a two-digit year means 1950-2049).
    // Blanks around the text are ignored. Returns nullopt when the text is not a valid date.
    std::optional<DayNumber> parse(std::string_view text) const;

    bool operator==(const DateFormat&) const = default;

private:
    std::string pattern_;
};

// The text of the error shown for a date that does not parse: "'31/2/x' is not a valid date".
std::string InvalidDateMessage(std::string_view text);

} // namespace korva
