#include "reports/analysis_report.h"

#include "data/number_format.h"

#include <cmath>
#include <string>
#include <vector>

namespace korva {

namespace {

constexpr float kTableLeft = 0.9f;
// Equals AnalysisReportColumnLeft(7), 3.25 + 6 * 1.125, so the horizontal rules end on the last
// vertical line; change them together.
constexpr float kTableRight = 10.0f;
constexpr float kTableTop = 1.17f;
// Where the rule of a row after the last would lie: row 15 is at 4.08, plus 0.18, less the rise of
// 0.03.
constexpr float kTableBottom = 4.23f;
constexpr double kRowHeight = 0.18;
constexpr float kHeaderY = 1.2f;
constexpr float kHeaderRuleY = 1.35f;
constexpr double kDescriptionTop = 1.38;
// The same height as the rule above row 3, 1.92 - 0.03.
constexpr float kDescriptionRuleY = 1.89f;
constexpr int kDescriptionLines = 5;
constexpr float kLabelLeft = 1.05f;
constexpr int kFirstRow = 3;
constexpr int kLastRow = 15;
// Every rule lies this far above the row it opens.
constexpr double kRuleRise = 0.03;

float f(double value) {
    return static_cast<float>(value);
}

void rule(TKpPrintObject& po, float y) {
    po.MoveTo(kTableLeft, y);
    po.LineTo(kTableRight, y);
}

void writeHeaderAndDescriptions(TKpPrintObject& po, const AnalysisTable& table) {
    rule(po, kTableTop);
    for (int n = 1; n <= AnalysisTable::ScenarioColumns; ++n) {
        po.WriteCenteredAt("Scenario # " + std::to_string(n), AnalysisReportColumnLeft(n) + 0.375f,
                           kHeaderY);
    }
    rule(po, kHeaderRuleY);
    for (int n = 1; n <= AnalysisTable::ScenarioColumns; ++n) {
        std::vector<std::string> lines;
        // The width of 1.0 and the inset of 0.05 below leave 0.075 free before the next column
        // line, 1.125 further on.
        po.WrapText(table.descriptions[static_cast<std::size_t>(n)], lines, 0.0f, 1.0f);
        // Lines four and five run over the first table rows; further ones are left out.
        for (std::size_t j = 0; j < lines.size() && j < kDescriptionLines; ++j) {
            po.WriteAt(lines[j], AnalysisReportColumnLeft(n) + 0.05f,
                       f(kDescriptionTop + kRowHeight * static_cast<double>(j)));
        }
    }
    rule(po, kDescriptionRuleY);
}

void writeRows(TKpPrintObject& po, const AnalysisTable& table, const FormatSettings& format) {
    for (int r = kFirstRow; r <= kLastRow; ++r) {
        const float y = AnalysisReportRowY(r);
        po.WriteAt(AnalysisReportRowLabel(table, r, format), kLabelLeft, y);
        for (int c = 1; c <= AnalysisTable::ScenarioColumns; ++c) {
            // Values end 0.15 before the next column's left line; for the last column that is the
            // table's right edge.
            po.WriteRightAt(table.cell(c, r), AnalysisReportColumnLeft(c + 1) - 0.15f, y);
        }
        rule(po, f(y - kRuleRise));
    }
    rule(po, kTableBottom);
    po.MoveTo(kTableLeft, kTableTop);
    po.LineTo(kTableLeft, kTableBottom);
    // One line more than there are columns closes the table on the right. The outer left line is
    // drawn separately because the label column lies outside this grid.
    for (int k = 1; k <= AnalysisTable::ScenarioColumns + 1; ++k) {
        po.MoveTo(AnalysisReportColumnLeft(k), kTableTop);
        po.LineTo(AnalysisReportColumnLeft(k), kTableBottom);
    }
}

} // namespace

float AnalysisReportColumnLeft(int n) {
    return f(3.25 + 1.125 * (n - 1));
}

float AnalysisReportRowY(int row) {
    return f(1.92 + kRowHeight * (row - kFirstRow));
}

namespace {

std::string TrimmedNumberText(const std::string& text) {
    // A text of blanks only finds no first character, and the empty result avoids a substr from
    // npos.
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

} // namespace

std::string AnalysisReportRowLabel(const AnalysisTable& table, int row,
                                   const FormatSettings& format) {
    const std::string& text = table.cell(0, row);
    // This row's sentence is fixed, so its cell is neither read as a number nor printed.
    if (row == AnalysisTable::BreakEvenRow) {
        return "The chance of failing to break even is:";
    }
    if (row != AnalysisTable::ProbabilityRow && row != AnalysisTable::LevelRow) {
        return text;
    }
    const std::optional<double> number = RowNumber(table, row, format);
    if (!number) {
        return text;
    }
    // A whole number prints in the report's own form; any other number exactly as the user typed
    // it, so that the statement names the number its levels were computed for ("7.5%", not "8%").
    const bool whole = std::trunc(*number) == *number;
    // A typed " 7.5 " differs from its truncated 7, so it is trimmed and becomes "7.5%"; without
    // trimming a blank would part number and sign.
    const std::string percent =
        whole ? FormatFloat("#0%", *number, format.decimalSeparator, format.thousandSeparator)
              : TrimmedNumberText(text) + "%";
    if (row == AnalysisTable::ProbabilityRow) {
        return "This is a " + percent + " chance of ROE below:";
    }
    return "This chance of ROE below " + percent + " is:";
}

bool PrintScenarioAnalysis(TKpPrintObject& po, const AnalysisTable& table, TSimChart& chart,
                           const ReportDecor& decor, const FormatSettings& format) {
    po.Orientation = poLandscape;
    po.Preview = true;
    po.Title = decor.title;
    po.DocumentName = decor.documentName;
    // Leaving here happens before the chart is given the print object, so there is nothing to
    // undo.
    if (!po.Start()) {
        return false;
    }
    po.SetY(0.5f);
    po.SetFont(ReportFont("Times New Roman", 18));
    po.WriteCentered(kScenarioAnalysisName, 0.7f);
    po.SetFont(ReportFont("Arial", 7));

    writeHeaderAndDescriptions(po, table);
    writeRows(po, table, format);

    chart.PrintObject = &po;
    chart.DrawChart(3.25f, 4.24f, 6.75f, 3.66f);
    if (decor.makerLogo != nullptr) {
        po.DrawGraphic(*decor.makerLogo, 9.0f, 0.5f, 1.0f, 0.4f);
    }
    if (decor.feedLogo != nullptr) {
        po.DrawGraphic(*decor.feedLogo, 1.1f, 6.0f, 1.7f, 0.8f);
    }
    po.WriteRightAt(ReportCopyrightLine(decor.today), 10.0f, 8.0f);
    po.Quit();
    // The print object belongs to the caller and ends with it: the chart must not keep it.
    chart.PrintObject = nullptr;
    return true;
}

} // namespace korva
