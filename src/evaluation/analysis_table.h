#pragma once
// The scenario analysis table as plain data: 7 columns by 16 rows of text. Column 0 holds the row
// labels (and, in rows 13 and 15, the probability and the ROE level the user asks about);
// columns 1 .. 6 belong to scenarios 1 .. 6 and are filled by the simulation run. The window that
// shows it, the report that prints it and the command line all read this object.

#include "data/format_settings.h"
#include "data/record_set.h"
#include "data/scenario_table.h"
#include "risk/scenario_results.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace korva {

class AnalysisTable {
public:
    static constexpr int ColumnCount = 7;
    static constexpr int RowCount = 16;
    static constexpr int ScenarioColumns = kScenarioCount;

    // Rows whose column-0 number the user can change.
    static constexpr int ProbabilityRow = 13; // "There is a <p> % chance of ROE below:"
    static constexpr int BreakEvenRow = 14;   // the chance of ROE below 0
    static constexpr int LevelRow = 15;       // "The chance of ROE below <x> % is:"

    // Headers "Scenario 1" .. "Scenario 6", the row labels and the numbers 10, 0 and 20.
    AnalysisTable();

    const std::string& cell(int column, int row) const;
    void setCell(int column, int row, std::string text);

    // A scenario column counts as filled once its "Date In" row has a text.
    bool isFilled(int column) const;

    // The column the last run wrote (the grid's current column).
    int currentColumn = 1;

    // Texts of the six description boxes over row 2 (index 1 .. 6; 0 unused).
    std::array<std::string, ScenarioColumns + 1> descriptions;

private:
    std::array<std::array<std::string, RowCount>, ColumnCount> cells_;
};

// The chance, in percent, that the return on equity of `profile` (a 1000-point quantile table
// row, point q at cumulative probability q/1000) falls below `level` percent.
double ChanceBelow(const double* profile, double level);
// The return on equity below which `profile` falls with `probability` percent; below 0.1 % (the
// first point) it is the first point, so the answer never falls as the probability grows.
double LevelAt(const double* profile, double probability);

// Writes ChanceBelow of scenario `column`'s ROE profile into cell (column, row), formatted
// "#,##0.00%". Does nothing for an unfilled column; an unusable level (not finite) empties the
// cell.
void ProbabilityBelow(AnalysisTable& table, const ScenarioResults& results, int column, int row,
                      double level, const FormatSettings& format);
// Writes LevelAt of scenario `column`'s ROE profile into cell (column, row), formatted
// "#,###0.00%". Does nothing for an unfilled column.
void LevelAtProbability(AnalysisTable& table, const ScenarioResults& results, int column, int row,
                        double probability, const FormatSettings& format);

// The number in column 0 of a row, when it is one.
std::optional<double> RowNumber(const AnalysisTable& table, int row, const FormatSettings& format);

// Fills row 13, 14 or 15 of one scenario column from the number in its column 0; an empty or
// non-numeric number gives an empty cell.
void FillQuestionRow(AnalysisTable& table, const ScenarioResults& results, int column, int row,
                     const FormatSettings& format);

enum class QuestionEdit { Skipped, Applied, NotANumber, NotAProbability };
// The user typed `text` into column 0 of row 13 or 15 (the caller keeps column 0 itself). "", "-"
// and "." are skipped; a number is applied to all six scenario columns (unfilled ones stay as
// they are); anything else changes no cell and asks the caller to report an invalid number. Row
// 13 asks about a probability: a number below 0 or above 100 is reported as not a probability.
QuestionEdit ApplyQuestionText(AnalysisTable& table, const ScenarioResults& results, int row,
                               std::string_view text, const FormatSettings& format);

// A probability in percent that row 13 can ask about: 0 to 100, both included.
bool IsProbability(double percent);

// Clear: empties rows 1 .. 15 of the scenario columns and the description boxes and zeroes the
// results of every scenario slot. The window redraws its chart afterwards.
void ClearAnalysis(AnalysisTable& table, ScenarioResults& results);

// Copies the Description of scenarios 1 .. 6 into the description boxes without moving the
// table's current record.
void RefreshDescriptions(AnalysisTable& table, const RecordSet& scenarios);

} // namespace korva
