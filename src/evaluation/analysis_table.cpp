/*
 * Holds the table's texts and answers its three questions from each scenario's ROE profile.
 * FillQuestionRow takes the number from column 0 and ApplyQuestionText takes it from typed text;
 * both pass it to LevelAtProbability or ProbabilityBelow, which interpolate in the profile and
 * write the formatted answer into the scenario's cell. These two leave a column alone until its
 * "Date In" cell has a text, so that cell must be written before the questions are filled.
 */
#include "evaluation/analysis_table.h"

#include "data/number_format.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace korva {

namespace {

// Indexed by row. The last three entries must stay plain numbers, because RowNumber parses them;
// with words in them FillQuestionRow would empty the answers.
constexpr const char* RowLabels[AnalysisTable::RowCount] = {
    "",
    "",
    "Description",
    "Date In",
    "Purchase Weight (lbs)",
    "Purchase Price",
    "End Date",
    "Expected Break Even ($/lb)",
    "Expected Cost of Gain ($/lb)",
    "Expected Profit ($/head sold)",
    "Expected Annualized Return on Investment (ROI)",
    "Expected Annualized Return on Equity (ROE)",
    "Standard Deviation of Annualized ROE",
    "10",
    "0",
    "20",
};

// cells_ is indexed without a check of its own, so cell() and setCell() both call this first.
void CheckCell(int column, int row) {
    if (column < 0 || column >= AnalysisTable::ColumnCount || row < 0 ||
        row >= AnalysisTable::RowCount) {
        throw std::out_of_range("analysis table cell (" + std::to_string(column) + ", " +
                                std::to_string(row) + ") does not exist");
    }
}

bool IsScenarioColumn(int column) {
    return column >= 1 && column <= AnalysisTable::ScenarioColumns;
}

} // namespace

AnalysisTable::AnalysisTable() {
    for (int row = 0; row < RowCount; ++row) {
        cells_[0][static_cast<std::size_t>(row)] = RowLabels[row];
    }
    for (int column = 1; column <= ScenarioColumns; ++column) {
        cells_[static_cast<std::size_t>(column)][0] = "Scenario " + std::to_string(column);
    }
}

const std::string& AnalysisTable::cell(int column, int row) const {
    CheckCell(column, row);
    return cells_[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
}

void AnalysisTable::setCell(int column, int row, std::string text) {
    CheckCell(column, row);
    cells_[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)] = std::move(text);
}

bool AnalysisTable::isFilled(int column) const {
    // The column is tested first, so a number outside 1 to 6 gives false and not an exception.
    // Column 0 must be ruled out as well, since its row 3 holds the label "Date In".
    return IsScenarioColumn(column) && !cell(column, 3).empty();
}

// Expects points 1 to 1000 in rising order; T[0] is never read, because a level at or below T[1]
// is answered before the loop. A NaN level would fail every comparison and come out as 100, so
// ProbabilityBelow turns it away beforehand.
double ChanceBelow(const double* profile, double level) {
    const double* T = profile;
    // Stays at 1000, which is 100 %, when the level is at or above the last point.
    double position = 1000.0;
    if (level <= T[1]) {
        position = 0.0;
    } else {
        for (int q = 1; q <= ProfilePointCount; ++q) {
            if (level < T[q]) {
                // Here T[q - 1] <= level < T[q], so the step is positive.
                position = q - (T[q] - level) / (T[q] - T[q - 1]);
                break;
            }
        }
    }
    return position / 10.0;
}

double LevelAt(const double* profile, double probability) {
    const double* T = profile;
    const double q = 10.0 * probability;
    // Clamp before converting so that huge or infinite inputs stay defined.
    const int a = static_cast<int>(std::clamp(std::trunc(q), 0.0, 1000.0));
    // Below the first point there is nothing to interpolate towards: point 0 is never written, so
    // a line to it would invent an ROE of 0 at probability 0 and make the answer fall as the
    // probability grows. The lowest thousandth's mean is the honest answer there.
    if (a == 0) {
        return T[1];
    }
    if (a < ProfilePointCount) {
        // The reverse of ChanceBelow: 25.05 % gives q = 250.5 and a = 250, so with T[250] = 18 and
        // T[251] = 22 the level is 18 + 0.5 * 4 = 20.
        return T[a] + (q - a) * (T[a + 1] - T[a]);
    }
    // At 100 % and above there is no next point to interpolate towards, so the last one is the
    // answer.
    return T[ProfilePointCount];
}

void ProbabilityBelow(AnalysisTable& table, const ScenarioResults& results, int column, int row,
                      double level, const FormatSettings& format) {
    // The slot is read only once the column is known to be filled and to have a slot in the
    // results.
    if (!table.isFilled(column) || column > results.count()) {
        return;
    }
    if (!std::isfinite(level)) {
        table.setCell(column, row, std::string());
        return;
    }
    const double chance = ChanceBelow(results.slot(column).profileB.data(), level);
    table.setCell(
        column, row,
        FormatFloat("#,##0.00%", chance, format.decimalSeparator, format.thousandSeparator));
}

void LevelAtProbability(AnalysisTable& table, const ScenarioResults& results, int column, int row,
                        double probability, const FormatSettings& format) {
    if (!table.isFilled(column) || column > results.count()) {
        return;
    }
    const double level = LevelAt(results.slot(column).profileB.data(), probability);
    // Here the result is tested and not the input, so a profile point that is not finite also
    // leaves an empty cell.
    if (!std::isfinite(level)) {
        table.setCell(column, row, std::string());
        return;
    }
    table.setCell(
        column, row,
        FormatFloat("#,###0.00%", level, format.decimalSeparator, format.thousandSeparator));
}

std::optional<double> RowNumber(const AnalysisTable& table, int row, const FormatSettings& format) {
    const std::optional<double> number = ParseDouble(table.cell(0, row), format.decimalSeparator);
    // A text that parses to an infinity or NaN counts as no number, so callers need not test for
    // it.
    if (number && !std::isfinite(*number)) {
        return std::nullopt;
    }
    return number;
}

void FillQuestionRow(AnalysisTable& table, const ScenarioResults& results, int column, int row,
                     const FormatSettings& format) {
    const std::optional<double> number = RowNumber(table, row, format);
    if (!number) {
        // Without a number the old answer would no longer belong to the question, so a filled
        // column loses it.
        if (table.isFilled(column)) {
            table.setCell(column, row, std::string());
        }
        return;
    }
    // Rows 14 and 15 share the other branch; row 14 is the same question with the level 0 from its
    // column 0.
    if (row == AnalysisTable::ProbabilityRow) {
        LevelAtProbability(table, results, column, row, *number, format);
    } else {
        ProbabilityBelow(table, results, column, row, *number, format);
    }
}

// Also false for NaN, which fails both comparisons.
bool IsProbability(double percent) {
    return percent >= 0.0 && percent <= 100.0;
}

QuestionEdit ApplyQuestionText(AnalysisTable& table, const ScenarioResults& results, int row,
                               std::string_view text, const FormatSettings& format) {
    if (row != AnalysisTable::ProbabilityRow && row != AnalysisTable::LevelRow) {
        return QuestionEdit::Skipped;
    }
    // These are what a number looks like before its first digit is typed, so they are not reported
    // as errors.
    if (text.empty() || text == "-" || text == ".") {
        return QuestionEdit::Skipped;
    }
    const std::optional<double> number = ParseDouble(text, format.decimalSeparator);
    if (!number || !std::isfinite(*number)) {
        return QuestionEdit::NotANumber;
    }
    // Only row 13 has this limit; an ROE level may be negative or above 100.
    if (row == AnalysisTable::ProbabilityRow && !IsProbability(*number)) {
        return QuestionEdit::NotAProbability;
    }
    // All checks are done by now, so a rejected text leaves every column as it was. Column 0 is
    // not written here, and a later FillQuestionRow would use the old number if the caller did not
    // store the new one.
    for (int column = 1; column <= AnalysisTable::ScenarioColumns; ++column) {
        if (row == AnalysisTable::ProbabilityRow) {
            LevelAtProbability(table, results, column, row, *number, format);
        } else {
            ProbabilityBelow(table, results, column, row, *number, format);
        }
    }
    return QuestionEdit::Applied;
}

void ClearAnalysis(AnalysisTable& table, ScenarioResults& results) {
    for (int column = 1; column <= AnalysisTable::ScenarioColumns; ++column) {
        // Starts at row 1 to keep the "Scenario n" headings. Column 0 is left out too, so the
        // labels and the user's question numbers survive.
        for (int row = 1; row < AnalysisTable::RowCount; ++row) {
            table.setCell(column, row, std::string());
        }
        table.descriptions[static_cast<std::size_t>(column)].clear();
    }
    for (int slot = 1; slot <= results.count(); ++slot) {
        results.clear(slot);
    }
}

void RefreshDescriptions(AnalysisTable& table, const RecordSet& scenarios) {
    const int descriptionField = scenarios.findField("Description");
    // Records count from 1 like the columns, so record n fills box n. With four records, boxes 5
    // and 6 keep their text.
    const int count = std::min(AnalysisTable::ScenarioColumns, scenarios.recordCount());
    if (descriptionField < 0) {
        return;
    }
    for (int record = 1; record <= count; ++record) {
        table.descriptions[static_cast<std::size_t>(record)] =
            scenarios.fieldAt(record, descriptionField).asString();
    }
}

} // namespace korva
