/*
 * Pins how numbers become text and how typed text becomes numbers. A table of pattern, value and
 * expected text drives one parameterized test of FormatFloat, and separate tests cover separators,
 * extreme values and the general format. The parsing tests go the other way: accepted text must
 * give an exact value, and refused text must give an empty optional.
 */
#include "data/number_format.h"
#include "support/case_names.h"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>

using korva::FormatFloat;
using korva::FormatGeneral;

namespace {

// An aggregate, so the rows of kCases can be written as plain braces in this member order.
struct FormatCase {
    const char* pattern;
    double value;
    const char* expected;
};

// How ctest and a failure show the case, instead of its bytes.
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << "\"" << c.pattern << "\" of " << c.value << " -> \"" << c.expected << "\"";
}

// Every pattern the program shows numbers with, with positive, negative, zero, rounding and
// grouping cases.
const FormatCase kCases[] = {
    {"0;#;#", 350, "350"},
    {"0;#;#", 872.5, "873"},
    {"0;#;#", -3.7, "4"},
    {"0;#;#", -0.4, ""},
    {"0;#;#", 0, ""},
    {"0;#;#", 0.4, "0"},
    {"0.0000;;#", 1.31, "1.3100"},
    {"0.0000;;#", -0.05, "-0.0500"},
    {"0.0000;;#", 0, ""},
    {"0.0000;;#", 0.00005, "0.0001"},
    {"0.00;#;#", 10.5, "10.50"},
    {"0.00;#;#", -3.7, "4"},
    {"0.00;#;#", 0, ""},
    {"0.00;#;#", 1.005, "1.01"},
    {"0.00;#;#", 2.675, "2.68"},
    {"#.##", 45, "45"},
    {"#.##", 0, ""},
    {"#.##", 0.5, ".5"},
    {"#.##", 1.234, "1.23"},
    {"#.##", -2.5, "-2.5"},
    {"0.0", 100, "100.0"},
    {"0.0", 99.95, "100.0"},
    {"0.0", 0, "0.0"},
    {"0.0", -0.04, "0.0"},
    {"0.00", 85, "85.00"},
    {"#.00", 0.85, ".85"},
    {"#.00", 0, ".00"},
    {"#.00", -1.255, "-1.26"},
    {"$#,###.000", 1234567.5, "$1,234,567.500"},
    {"$#,###.000", 0.5, "$.500"},
    {"$#,###.000", -12.3456, "-$12.346"},
    {"#,###.00", 999.995, "1,000.00"},
    {"#,###.00", 123, "123.00"},
    {"#,##0.00%", 12.345, "12.35%"},
    {"#,##0.00%", 0, "0.00%"},
    {"#,##0.00%", 1234.5, "1,234.50%"},
    {"#,###0.00%", -15.5, "-15.50%"},
    {"#,###0.00%", 12345.678, "12,345.68%"},
    {"#,##0%", 1500, "1,500%"},
    {"#,##0%", 0.4, "0%"},
    {"#,##0", -2500, "-2,500"},
    {"#,##0", 999999.5, "1,000,000"},
    {"0%", 50, "50%"},
    {"0%", 0, "0%"},
    {"#0%", 5, "5%"},
    {"#0%", 100, "100%"},
    {"#,###", 0, ""},
    {"#,###", 1234, "1,234"},
    {"#,###", 4294967295.0, "4,294,967,295"},
    {"0.00;(0.00);'nil'", -2, "(2.00)"},
    {"0.00;(0.00);'nil'", 0, "nil"},
};

// Adds nothing to the base class; it gives TEST_P a suite name and the type of its parameter.
class FormatFloatTable : public ::testing::TestWithParam<FormatCase> {};

// Semicolons part the sections for positive, negative and zero values. A negative section of its
// own drops the minus sign, so -3.7 under "0;#;#" gives 4, while an empty one falls back to the
// first section and keeps it, so -0.05 under "0.0000;;#" gives -0.0500. Rounding follows the
// decimal digits: 1.005 is stored slightly below that value, yet must give 1.01.
TEST_P(FormatFloatTable, FormatsAsTheProgramShowsIt) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(FormatFloat(c.pattern, c.value), c.expected)
        << "pattern " << c.pattern << " value " << c.value;
}

// The expected text names the case, numbered because two patterns may give the same text.
INSTANTIATE_TEST_SUITE_P(Patterns, FormatFloatTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FormatCase>& info) {
                             return korva::test::CaseName(info.param.expected, info.index, true);
                         });

TEST(FormatFloat, UsesTheGivenSeparators) {
    EXPECT_EQ(FormatFloat("0.0000;;#", 1.31, ','), "1,3100");
    // With just the decimal separator given as a comma, grouping switches to a point, so the two
    // marks never coincide here.
    EXPECT_EQ(FormatFloat("#,##0.00", 1234.5, ','), "1.234,50");
    EXPECT_EQ(FormatFloat("#,##0.00", 1234.5, ',', ' '), "1 234,50");
}

TEST(FormatFloat, NonFiniteAndHugeValuesDoNotBreakIt) {
    EXPECT_EQ(FormatFloat("0.00", NAN), "NAN");
    EXPECT_EQ(FormatFloat("0.00", INFINITY), "INF");
    EXPECT_EQ(FormatFloat("0.00", -INFINITY), "-INF");
    // A number this large falls back to exponent form instead of printing about 300 digits, even
    // though the pattern asks for grouping.
    EXPECT_EQ(FormatFloat("#,##0", 1e300), "1E300");
    EXPECT_EQ(FormatFloat("0.00", 1e-300), "0.00");
    EXPECT_EQ(FormatFloat("", 12), "12");
}

TEST(FormatGeneral, FifteenSignificantDigitsWithoutTrailingZeros) {
    EXPECT_EQ(FormatGeneral(1195), "1195");
    EXPECT_EQ(FormatGeneral(872.5), "872.5");
    // The sum is 0.30000000000000004 in double arithmetic; rounding to fifteen significant digits
    // removes the tail.
    EXPECT_EQ(FormatGeneral(0.1 + 0.2), "0.3");
    EXPECT_EQ(FormatGeneral(-2.5, ','), "-2,5");
    EXPECT_EQ(FormatGeneral(0), "0");
    EXPECT_EQ(FormatGeneral(1e20), "1E20");
    EXPECT_EQ(FormatGeneral(1.5e-7), "1.5E-7");
    EXPECT_EQ(FormatGeneral(123456789012345.0), "123456789012345");
}

TEST(ParseNumbers, AcceptsTypedNumbersAndRejectsTheRest) {
    EXPECT_EQ(korva::ParseDouble("  2.5 "), 2.5);
    EXPECT_EQ(korva::ParseDouble("-.5"), -0.5);
    EXPECT_EQ(korva::ParseDouble("+3"), 3.0);
    EXPECT_EQ(korva::ParseDouble("1.5E3"), 1500.0);
    EXPECT_EQ(korva::ParseDouble("2,5", ','), 2.5);
    // The list holds near misses: a second sign, an exponent without digits, a lone point, and the
    // comma that is accepted just above when it is passed as separator. "1e999" is well formed but
    // too large for a double, and must be refused, not returned as infinity.
    for (const char* bad :
         {"", " ", "abc", "2.5.1", "1e", "--1", "+-1", "2,5", ".", "1e999", "0x10"})
        EXPECT_FALSE(korva::ParseDouble(bad).has_value()) << bad;

    EXPECT_EQ(korva::ParseInteger(" 200 "), 200);
    EXPECT_EQ(korva::ParseInteger("-7"), -7);
    EXPECT_EQ(korva::ParseInteger("+7"), 7);
    // 2147483648 is one more than the largest signed 32-bit integer, so it must be refused, not
    // wrapped to a negative number.
    for (const char* bad : {"", "-", "+", "2.5", "12a", "+-3", "2147483648"})
        EXPECT_FALSE(korva::ParseInteger(bad).has_value()) << bad;
}

TEST(ParseNumbers, SeedsAreDigitsOnlyAndFitThirtyTwoBits) {
    EXPECT_EQ(korva::ParseSeedText("0"), 0u);
    EXPECT_EQ(korva::ParseSeedText("2008"), 2008u);
    // The largest 32-bit value, 2^32 - 1, is still a seed; 4294967296 in the list below is one
    // more and must not wrap to 0.
    EXPECT_EQ(korva::ParseSeedText("4294967295"), 4294967295u);
    // Blanks are the caller's to trim; signs, fractions and other bases are not seeds.
    for (const char* bad : {"", " 7", "7 ", "4294967296", "-1", "+7", "1.5", "1e3", "0x10"})
        EXPECT_FALSE(korva::ParseSeedText(bad).has_value()) << bad;
}

} // namespace
