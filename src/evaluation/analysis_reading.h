#pragma once
// The scenario analysis table as a screen reader reads it. A sighted user finds a number by its
// column's scenario and its row's label; a screen reader says the column and row headers as it
// arrives on a cell and the cell's own name after them, "Scenario 2, Expected Profit ($/head
// sold), 380.58". The cell names hold only the value, so moving down a column reads the row's
// label once and then its values, and moving along a row says the scenario once. The two numbers
// the user can change (column 0 of rows 13 and 15) say what they ask.

#include "evaluation/analysis_table.h"

#include <string>

namespace korva {

// Column 0: "" (it holds the labels); columns 1 .. 6: their heading, "Scenario 2", with "(inputs
// changed since this run)" when the scenario changed after the run the column shows.
std::string AnalysisColumnName(const AnalysisTable& table, int column, bool inputsChanged = false);

// A row as its label reads: "Expected Profit ($/head sold)", the questions with their numbers
// ("There is a 10 % chance of ROE below"), "Description" for row 2, "" for the heading row 0 and
// the separator row 1.
std::string AnalysisRowName(const AnalysisTable& table, int row);

// Cell (column, row) read aloud. A scenario column's cell: its value ("blank" when empty); row 2
// reads the scenario's description. Column 0: the row's name; of rows 13 and 15 with
// what the number is: "Chance in percent: There is a 10 % chance of ROE below". Row 0: the
// heading itself.
std::string AnalysisCellReading(const AnalysisTable& table, int column, int row,
                                bool inputsChanged = false);

// What typing a number into column 0 of row 13 or 15 does, for the reader to say after the
// name; "" for the other rows.
std::string QuestionHelp(int row);

// A question's answer said in one sentence after the user typed its number: the row's name and
// each filled scenario's value, "The chance of ROE below 180 % is: Scenario 1, 25.06%; Scenario 2,
// 5.61%." ("" when no scenario holds a run).
std::string AnswerReading(const AnalysisTable& table, int row);

} // namespace korva
