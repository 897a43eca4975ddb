/*
 * Checks the texts that put an analysis table into words: a single cell, a whole answer row, the
 * row and column names and the help for a question. They are built from the table's own cells, so
 * a number typed into column 0 appears inside its question. Column 0 holds the labels and columns
 * 1 to 6 the scenarios; row 0 holds the headers.
 */
#include "evaluation/analysis_reading.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

TEST(AnalysisReadingTest, ScenarioCellsSayTheirValueAndTheLabelsSayWhatTheyAsk) {
    AnalysisTable table;
    table.setCell(2, 3, "5/22/2006");
    table.setCell(2, 9, "380.58");
    table.setCell(2, 13, "-3.21%");
    table.setCell(0, 13, "12.5");
    table.setCell(0, 15, "8");
    table.descriptions[2] = "Spring steers";
    // An empty scenario cell reads "blank", but the separator row 1 reads as nothing. Labels lose
    // their closing colon.
    struct Case {
        int column, row;
        bool inputsChanged;
        const char* reading;
    } cases[] = {
        {2, 9, false, "380.58"},
        {2, 3, false, "5/22/2006"},
        {2, 2, false, "Spring steers"},
        {3, 9, false, "blank"},
        {2, 13, false, "-3.21%"},
        {4, 14, false, "blank"},
        {5, 0, false, "Scenario 5"},
        {5, 0, true, "Scenario 5 (inputs changed since this run)"},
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

TEST(AnalysisReadingTest, AnAnswerIsOneSentenceOverTheScenariosThatHoldARun) {
    AnalysisTable table;
    EXPECT_EQ(AnswerReading(table, AnalysisTable::LevelRow), "") << "nothing run, nothing said";
    // The typed level becomes part of the sentence, and columns without a run leave neither a gap
    // nor a "blank" in it.
    table.setCell(0, AnalysisTable::LevelRow, "180");
    table.setCell(1, AnalysisTable::LevelRow, "25.06%");
    table.setCell(3, AnalysisTable::LevelRow, "5.61%");
    table.setCell(1, 3, "5/22/2006"); // a column holds a run once its "Date In" is filled
    table.setCell(3, 3, "5/22/2006");
    EXPECT_EQ(AnswerReading(table, AnalysisTable::LevelRow),
              "The chance of ROE below 180 % is: Scenario 1, 25.06%; Scenario 3, 5.61%.");
}

TEST(AnalysisReadingTest, RowAndColumnNamesAreTheHeadersARowOrColumnIsReadBy) {
    AnalysisTable table;
    EXPECT_EQ(AnalysisRowName(table, 0), "");
    EXPECT_EQ(AnalysisRowName(table, 2), "Description");
    // 20 is the level a new table starts with.
    EXPECT_EQ(AnalysisRowName(table, 15), "The chance of ROE below 20 % is");
    EXPECT_EQ(AnalysisColumnName(table, 0), "");
    EXPECT_EQ(AnalysisColumnName(table, 6), "Scenario 6");
    EXPECT_NE(QuestionHelp(AnalysisTable::ProbabilityRow).find("chance from 0 to 100"),
              std::string::npos);
    EXPECT_NE(QuestionHelp(AnalysisTable::LevelRow).find("ROE level"), std::string::npos);
    // Row 9 asks no question, so it has no help text.
    EXPECT_EQ(QuestionHelp(9), "");
}

} // namespace
} // namespace korva
