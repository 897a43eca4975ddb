/*
 * Writes the analysis as CSV text: first the results table with a seed row and a changed-inputs
 * row, then, after an empty line, the profile points of the filled scenarios. Cells pass through
 * CsvField where they may need quoting, and AppendCsvRow joins them into lines. The Workspace
 * overload collects the inputs and calls the other one.
 */
#include "evaluation/analysis_csv.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace korva {

namespace {

// Shortest text that reads back as the same double; "" for a value that is not a number.
std::string NumberText(double value) {
    // Infinities are caught here too and leave the cell empty.
    if (!std::isfinite(value)) {
        return {};
    }
    // Plain decimal notation (no exponent), which every spreadsheet reads as a number.
    char buffer[400];
    // Fixed notation of a double near either end of its range takes over 300 characters, which the
    // buffer holds. to_chars ignores the locale, so the decimal sign is a point and cannot clash
    // with the comma between fields.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

} // namespace

// Joins the fields as they are; text that may hold commas or quotes must have gone through
// CsvField already.
void AppendCsvRow(std::string& out, const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += ',';
        out += fields[i];
    }
    out += kCsvLineEnd;
}

// Column 0 holds the row's heading. In two of the rows it is a number that gets built into a
// sentence.
std::string AnalysisRowLabel(const AnalysisTable& table, int row) {
    switch (row) {
    case AnalysisTable::ProbabilityRow:
        return "There is a " + table.cell(0, row) + " % chance of ROE below:";
    case AnalysisTable::BreakEvenRow:
        return "The chance of failing to break even is:";
    case AnalysisTable::LevelRow:
        return "The chance of ROE below " + table.cell(0, row) + " % is:";
    default:
        return table.cell(0, row);
    }
}

std::string CsvField(std::string_view text, bool freeText) {
    std::string value;
    if (freeText && !text.empty()) {
        const char first = text.front();
        // Spreadsheets can take a cell with such a start for a formula, so an apostrophe goes in
        // front. Only free text gets it, because a negative number must remain a number.
        if (first == '=' || first == '+' || first == '-' || first == '@' || first == '\t' ||
            first == '\r') {
            value += '\'';
        }
    }
    value += text;
    // Quoting comes after the apostrophe so that it lands inside the quotes: free text =A,B
    // becomes "'=A,B". Quotes within the value are doubled.
    if (value.find_first_of(",\"\r\n") == std::string::npos) {
        return value;
    }
    std::string quoted = "\"";
    for (const char c : value) {
        if (c == '"') {
            quoted += '"';
        }
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string AnalysisCsv(const AnalysisTable& table, const ScenarioResults& results,
                        const ChangedColumns& inputsChanged) {
    std::string out;
    constexpr int columns = AnalysisTable::ScenarioColumns;

    // The table. Row 1 is the window's one-pixel separator and is left out.
    for (int row = 0; row < AnalysisTable::RowCount; ++row) {
        if (row == 1) {
            continue;
        }
        std::vector<std::string> fields{CsvField(AnalysisRowLabel(table, row))};
        for (int column = 1; column <= columns; ++column) {
            // The description row takes the scenario descriptions themselves, as free text,
            // instead of the table's cells.
            if (row == 2) {
                fields.push_back(
                    CsvField(table.descriptions[static_cast<std::size_t>(column)], true));
            } else {
                fields.push_back(CsvField(table.cell(column, row)));
            }
        }
        AppendCsvRow(out, fields);
    }
    // The seed each scenario's last run started from: running it again from that seed repeats
    // it. Empty for a column that holds no run.
    std::vector<std::string> seeds{"Seed"};
    for (int column = 1; column <= columns; ++column) {
        const SimulationResult& run = results.slot(column);
        seeds.push_back(run.iterations > 0 ? std::to_string(run.seed) : std::string());
    }
    AppendCsvRow(out, seeds);
    std::vector<std::string> changed{"Inputs Changed Since Run"};
    for (int column = 1; column <= columns; ++column) {
        changed.push_back(inputsChanged[static_cast<std::size_t>(column)] ? "yes" : "");
    }
    AppendCsvRow(out, changed);

    // The profiles of the filled scenarios.
    std::vector<int> filled;
    for (int column = 1; column <= columns && column <= results.count(); ++column) {
        if (table.isFilled(column)) {
            filled.push_back(column);
        }
    }
    // With no filled scenario the text ends after the changed-inputs row, without the separating
    // empty line.
    if (filled.empty()) {
        return out;
    }
    out += kCsvLineEnd;
    std::vector<std::string> header{"Point", "Cumulative Probability (%)"};
    for (const int column : filled) {
        const std::string name = "Scenario " + std::to_string(column);
        // Each scenario adds two columns, ROE before profit. The loop below must push profileB
        // before profileA to match.
        header.push_back(CsvField(name + " ROE (%)"));
        header.push_back(CsvField(name + " Profit ($/head)"));
    }
    AppendCsvRow(out, header);
    // Points count from 1, so entry 0 of the profiles is not written. Each point is a tenth of a
    // percent: q = 25 stands for 2.5.
    for (int q = 1; q <= ProfilePointCount; ++q) {
        std::vector<std::string> fields{std::to_string(q), NumberText(q / 10.0)};
        for (const int column : filled) {
            fields.push_back(
                NumberText(results.slot(column).profileB[static_cast<std::size_t>(q)]));
            fields.push_back(
                NumberText(results.slot(column).profileA[static_cast<std::size_t>(q)]));
        }
        AppendCsvRow(out, fields);
    }
    return out;
}

std::string AnalysisCsv(const Workspace& workspace) {
    // Entry 0 stays false; columns count from 1, as in the table.
    ChangedColumns changed{};
    for (int column = 1; column <= AnalysisTable::ScenarioColumns; ++column) {
        changed[static_cast<std::size_t>(column)] = workspace.inputsChangedSinceRun(column);
    }
    return AnalysisCsv(workspace.analysis(), workspace.results(), changed);
}

} // namespace korva
