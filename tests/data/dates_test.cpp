/*
 * Checks the conversions between calendar dates, day numbers and date texts. The day number is the
 * common ground: a `DateFormat` prints a date from it and parses a text back to it. The first test
 * ties 732453 to 22 May 2006, and the later ones build on that number. A text that is not a date
 * gives an empty optional.
 */
#include "data/dates.h"

#include <gtest/gtest.h>

namespace {

using korva::DateFormat;
using korva::DayNumberFromCivil;

TEST(Dates, DayNumbersCountFromFirstJanuaryOfYearOne) {
    EXPECT_EQ(DayNumberFromCivil(1, 1, 1), 1);
    EXPECT_EQ(DayNumberFromCivil(2006, 5, 22), 732453);
    EXPECT_EQ(DayNumberFromCivil(1970, 1, 1), 719163);
    EXPECT_EQ(DayNumberFromCivil(9999, 12, 31), 3652059);
    // Round trip over leap days and century years.
    for (int day : {1, 59, 60, 61, 730119, 730179, 730180, 732453, 3652059}) {
        // Day 59 is 28 February of year 1 and day 60 is 1 March, as that year has no leap day.
        // 730179 is 29 February 2000, a century year that does have one.
        const auto c = korva::CivilFromDayNumber(day);
        EXPECT_EQ(DayNumberFromCivil(c.year, c.month, c.day), day);
    }
    EXPECT_EQ(korva::CivilFromDayNumber(DayNumberFromCivil(2000, 2, 29)),
              (korva::CivilDate{2000, 2, 29}));
}

TEST(Dates, ShortDateTextBothWays) {
    const DateFormat us("M/d/yyyy");
    EXPECT_EQ(us.format(732453), "5/22/2006");
    EXPECT_EQ(us.format(DayNumberFromCivil(2006, 12, 8)), "12/8/2006");
    EXPECT_EQ(us.parse("5/22/2006"), 732453);
    EXPECT_EQ(us.parse(" 05/22/2006 "), 732453);
    // A year of two digits is completed to four: 06 becomes 2006 here and 99 becomes 1999 below.
    EXPECT_EQ(us.parse("5/22/06"), 732453);
    EXPECT_EQ(us.parse("1/2/99"), DayNumberFromCivil(1999, 1, 2));

    const DateFormat german("dd.MM.yyyy");
    EXPECT_EQ(german.format(732453), "22.05.2006");
    // Parsing accepts a month of one digit even where the pattern prints two.
    EXPECT_EQ(german.parse("22.5.2006"), 732453);

    const DateFormat iso("yyyy-MM-dd");
    EXPECT_EQ(iso.format(732453), "2006-05-22");
    EXPECT_EQ(iso.parse("2006-05-22"), 732453);
}

TEST(Dates, TextsThatAreNotDatesAreRejected) {
    const DateFormat us("M/d/yyyy");
    for (const char* bad : {"", "abc", "2/30/2006", "13/1/2006", "0/1/2006", "1/0/2006", "5/22",
                            "5/22/2006/1", "5-22-2006", "5//22/2006", "5/22/", "/5/22",
                            "5/22/20066", "123/1/2006", "2/29/2005", "1/1/10000"})
        EXPECT_FALSE(us.parse(bad).has_value()) << bad;
    EXPECT_EQ(korva::InvalidDateMessage("2/30/2006"), "'2/30/2006' is not a valid date");
}

TEST(Dates, IsoAndLongTexts) {
    EXPECT_EQ(korva::FormatIsoDate(732453), "2006-05-22");
    EXPECT_EQ(korva::FormatIsoDate(1), "0001-01-01");
    EXPECT_EQ(korva::FormatLongDate(732453), "May 22, 2006");
    EXPECT_EQ(korva::FormatLongDate(DayNumberFromCivil(2008, 1, 11)), "January 11, 2008");
}

} // namespace
