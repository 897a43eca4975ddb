/*
 * Checks the CSV text built from an analysis table and the stored results. AnalysisCsv writes the
 * table rows first, then the seeds and the changed marks, and, if a scenario is filled, an empty
 * line and a block of 1000 profile points. A column counts as filled when row 3, its "Date In",
 * has text, whereas its seed depends on the stored run. CsvField prepares the single values.
 */
#include "evaluation/analysis_csv.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace korva {
namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Splits at CR LF only, so a lone line feed inside a quoted field does not end a line.
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    EXPECT_EQ(start, text.size()) << "the text ends with a line end";
    return lines;
}

// Free text that starts with =, @ or - gets an apostrophe so that a spreadsheet keeps it as text,
// and the quoting is put around the result. With freeText false, -12.50% goes out unchanged and
// can still be read as a number.
TEST(AnalysisCsvTest, FieldsAreQuotedWhereNeededAndFormulasDefused) {
    struct Case {
        const char* text;
        bool freeText;
        const char* field;
    } cases[] = {
        {"Scenario 1", false, "Scenario 1"},
        {"$1,234.500", false, "\"$1,234.500\""},
        {"say \"hi\"", false, "\"say \"\"hi\"\"\""},
        {"two\nlines", false, "\"two\nlines\""},
        {"-12.50%", false, "-12.50%"},
        {"-12.50%", true, "'-12.50%"},
        {"=HYPERLINK(\"x\")", true, "\"'=HYPERLINK(\"\"x\"\")\""},
        {"@SUM(A1)", true, "'@SUM(A1)"},
        {"", true, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CsvField(c.text, c.freeText), c.field) << c.text;
    }
}

class AnalysisCsvFilledTest : public ::testing::Test {
protected:
    AnalysisCsvFilledTest() : results(6) {}

    ScenarioResults results;
    AnalysisTable table;
};

TEST_F(AnalysisCsvFilledTest, EmptyTableHasLabelsAndHeadersOnly) {
    const std::vector<std::string> lines = Lines(AnalysisCsv(table, results));
    ASSERT_EQ(lines.size(), 17u); // 15 rows without the separator row, the seeds, the marks
    EXPECT_EQ(lines[0], ",Scenario 1,Scenario 2,Scenario 3,Scenario 4,Scenario 5,Scenario 6");
    // The separator, table row 1, is left out, so table row r stands in line r - 1 from here on.
    EXPECT_EQ(lines[1], "Description,,,,,,");
    EXPECT_EQ(lines[2], "Date In,,,,,,");
    EXPECT_EQ(lines[12], "There is a 10 % chance of ROE below:,,,,,,");
    EXPECT_EQ(lines[13], "The chance of failing to break even is:,,,,,,");
    EXPECT_EQ(lines[14], "The chance of ROE below 20 % is:,,,,,,");
    EXPECT_EQ(lines[15], "Seed,,,,,,"); // nothing run yet
    EXPECT_EQ(lines[16], "Inputs Changed Since Run,,,,,,");
}

TEST_F(AnalysisCsvFilledTest, FilledScenariosAddTheirProfiles) {
    table.setCell(2, 3, "5/22/2006");
    table.setCell(2, 9, "1,234.56");
    table.setCell(5, 3, "6/1/2006");
    table.setCell(0, 13, "12.5");
    table.descriptions[2] = "Steers, heavy";
    table.descriptions[5] = "=1+1";
    SimulationResult second, third, fifth;
    for (std::size_t q = 1; q <= 1000; ++q) {
        // Points count from 1. Point 500 gets -50 + 50 = 0 and point 1000 gets 50, as the lines
        // checked below show.
        second.profileB[q] = -50.0 + q / 10.0;
        second.profileA[q] = 100.0 * q;
        fifth.profileB[q] = 0.25;
        fifth.profileA[q] = -7.5;
        third.profileB[q] = 99.0; // not filled: left out
    }
    // The seed of every scenario that holds a run, filled or not (its results are in the table).
    second.iterations = third.iterations = fifth.iterations = 10000;
    second.seed = 4294967295u;
    third.seed = 7u;
    // Zero is a valid seed: the iteration count, not the seed, tells that a run exists.
    fifth.seed = 0u;
    results.store(2, second);
    results.store(3, third);
    results.store(5, fifth);

    ChangedColumns changed{};
    changed[5] = true;
    const std::vector<std::string> lines = Lines(AnalysisCsv(table, results, changed));
    ASSERT_EQ(lines.size(), 15u + 2u + 1u + 1u + 1000u);
    EXPECT_EQ(lines[1], "Description,,\"Steers, heavy\",,,'=1+1,");
    EXPECT_EQ(lines[2], "Date In,,5/22/2006,,,6/1/2006,");
    EXPECT_EQ(lines[8], "Expected Profit ($/head sold),,\"1,234.56\",,,,");
    EXPECT_EQ(lines[12], "There is a 12.5 % chance of ROE below:,,,,,,");
    EXPECT_EQ(lines[15], "Seed,,4294967295,7,,0,");
    EXPECT_EQ(lines[16], "Inputs Changed Since Run,,,,,yes,");
    EXPECT_EQ(lines[17], "");
    EXPECT_EQ(lines[18], "Point,Cumulative Probability (%),Scenario 2 ROE (%),"
                         "Scenario 2 Profit ($/head),Scenario 5 ROE (%),"
                         "Scenario 5 Profit ($/head)");
    EXPECT_EQ(lines[19], "1,0.1,-49.9,100,0.25,-7.5");
    EXPECT_EQ(lines[19 + 499], "500,50,0,50000,0.25,-7.5");
    EXPECT_EQ(lines.back(), "1000,100,50,100000,0.25,-7.5");
}

} // namespace
} // namespace korva
