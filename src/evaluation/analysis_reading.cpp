/*
 * Puts the analysis table into words for a screen reader, without changing the table. Row names
 * come from AnalysisRowLabel and values from the cells as they stand, so AnswerReading has to be
 * called after the question's row has been refilled, or it speaks the old answers.
 */
#include "evaluation/analysis_reading.h"

#include "data/spoken_caption.h"
#include "evaluation/analysis_csv.h"
#include "evaluation/run_inputs.h"

namespace korva {

std::string AnalysisColumnName(const AnalysisTable& table, int column, bool inputsChanged) {
    if (column < 1 || column > AnalysisTable::ScenarioColumns) {
        return {};
    }
    std::string name = table.cell(column, 0);
    if (inputsChanged) {
        name += std::string(" (") + kInputsChangedMark + ")";
    }
    return name;
}

std::string AnalysisRowName(const AnalysisTable& table, int row) {
    // Rows 0 and 1 and numbers outside the table stop here, before a label is asked for.
    if (row < 2 || row >= AnalysisTable::RowCount) {
        return {};
    }
    return SpokenText(AnalysisRowLabel(table, row));
}

std::string AnalysisCellReading(const AnalysisTable& table, int column, int row,
                                bool inputsChanged) {
    if (row == 0) {
        return AnalysisColumnName(table, column, inputsChanged);
    }
    if (row == 1) {
        return {}; // the separator line
    }
    std::string rowName = AnalysisRowName(table, row);
    if (column == 0) {
        switch (row) {
        case AnalysisTable::ProbabilityRow:
            return "Chance in percent: " + rowName;
        case AnalysisTable::LevelRow:
            return "ROE level in percent: " + rowName;
        default:
            return rowName;
        }
    }
    // The descriptions are kept apart from the cells, so row 2 is read from there. Both at() and
    // cell() throw std::out_of_range for a column outside the table.
    const std::string& value = row == 2 ? table.descriptions.at(static_cast<std::size_t>(column))
                                        : table.cell(column, row);
    return SpokenCell({}, {}, value);
}

std::string QuestionHelp(int row) {
    switch (row) {
    case AnalysisTable::ProbabilityRow:
        return "Type a chance from 0 to 100; each scenario's column answers with the ROE it falls "
               "below with that chance.";
    case AnalysisTable::LevelRow:
        return "Type an ROE level in percent; each scenario's column answers with its chance of "
               "an ROE below that level.";
    default:
        return {};
    }
}

std::string AnswerReading(const AnalysisTable& table, int row) {
    std::string answers;
    for (int column = 1; column <= AnalysisTable::ScenarioColumns; ++column) {
        if (!table.isFilled(column))
            continue;
        // The first answer brings the colon that follows the row name, later ones a semicolon.
        // With columns 2 and 4 filled this gives ": Scenario 2, ...; Scenario 4, ...", and text
        // still empty after the loop means that no column was filled.
        answers += answers.empty() ? ": " : "; ";
        answers += SpokenCell(AnalysisColumnName(table, column), {}, table.cell(column, row));
    }
    return answers.empty() ? std::string() : AnalysisRowName(table, row) + answers + ".";
}

} // namespace korva
