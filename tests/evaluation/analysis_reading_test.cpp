#include "evaluation/analysis_reading.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

TEST(AnalysisReadingTest, CellsSayTheirScenarioTheirRowAndTheirValue) {
    AnalysisTable table;
    table.setCell(2, 3, "5/22/2006");
    table.setCell(2, 9, "380.58");
    table.setCell(2, 13, "-3.21%");
    table.setCell(0, 13, "12.5");
    table.setCell(0, 15, "8");
    table.descriptions[2] = "Spring steers";
    struct Case {
        int column, row;
        bool inputsChanged;
        const char* reading;
    } cases[] = {
        {2, 9, false, "Scenario 2, Expected Profit ($/head sold), 380.58"},
        {2, 3, false, "Scenario 2, Date In, 5/22/2006"},
        {2, 2, false, "Scenario 2, Description, Spring steers"},
        {3, 9, false, "Scenario 3, Expected Profit ($/head sold), blank"},
        {2, 13, false, "Scenario 2, There is a 12.5 % chance of ROE below, -3.21%"},
        {4, 14, false, "Scenario 4, The chance of failing to break even is, blank"},
        {2, 9, true,
         "Scenario 2 (inputs changed since this run), Expected Profit ($/head sold), "
         "380.58"},
        {5, 0, false, "Scenario 5"},
        {0, 9, false, "Expected Profit ($/head sold)"},
        // The two numbers the user types say what they are.
        {0, 13, false, "Chance in percent: There is a 12.5 % chance of ROE below"},
        {0, 15, false, "ROE level in percent: The chance of ROE below 8 % is"},
        {0, 14, false, "The chance of failing to break even is"},
        {3, 1, false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnalysisCellReading(table, c.column, c.row, c.inputsChanged), c.reading)
            << c.column << ", " << c.row;
}

TEST(AnalysisReadingTest, RowAndColumnNamesAreTheHeadersARowOrColumnIsReadBy) {
    AnalysisTable table;
    EXPECT_EQ(AnalysisRowName(table, 0), "");
    EXPECT_EQ(AnalysisRowName(table, 2), "Description");
    EXPECT_EQ(AnalysisRowName(table, 15), "The chance of ROE below 20 % is");
    EXPECT_EQ(AnalysisColumnName(table, 0), "");
    EXPECT_EQ(AnalysisColumnName(table, 6), "Scenario 6");
    EXPECT_NE(QuestionHelp(AnalysisTable::ProbabilityRow).find("chance from 0 to 100"),
              std::string::npos);
    EXPECT_NE(QuestionHelp(AnalysisTable::LevelRow).find("ROE level"), std::string::npos);
    EXPECT_EQ(QuestionHelp(9), "");
}

} // namespace
} // namespace korva
