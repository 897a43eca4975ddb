#include "reports/input_summary_report.h"

#include "data/number_format.h"
#include "data/scenario_table.h"

#include <array>
#include <string>
#include <vector>

namespace korva {

namespace {

// The table runs from the caption area's left edge to scenario 6's right edge.
constexpr float kTableLeft = 0.55f;
constexpr float kTableRight = 7.76f;
constexpr float kTableTop = 1.14f;
constexpr float kTableBottom = 9.94f;
constexpr float kCaptionRight = 2.48f;
constexpr float kGroupCaptionCentre = 1.05f;
constexpr float kItemCaptionLeft = 1.65f;
constexpr float kValueInset = 0.02f;
constexpr double kRowPitch = 0.16;
// A description line and its trailing blank fit between the column's lines with the values'
// inset on both sides; wider, the white cell of a line would erase the column's left line.
constexpr double kColumnWidth = 0.88;

constexpr float kBreakEvenY = 9.64f;
constexpr float kRoeY = 9.80f;

// One rule above the first row of each group of fields, and one between the two result rows.
constexpr std::array<float, 18> kRuleYs{1.30f, 1.62f, 2.10f, 2.58f, 2.90f, 3.38f,
                                        3.86f, 4.34f, 4.82f, 5.30f, 5.78f, 6.26f,
                                        6.74f, 7.86f, 8.18f, 8.50f, 8.82f, 9.78f};

// Interest rate and equity lie on a silver band, the two rations on a money-green one, the
// results on the tooltip colour.
constexpr int kSilverRows[] = {scenario::InterestRate, scenario::Equity};
constexpr int kMoneyGreenRows[] = {scenario::BkgRat, scenario::FinishRat};

Color rowBandColour(int row) {
    for (int r : kSilverRows) {
        if (row == r) {
            return clSilver;
        }
    }
    for (int r : kMoneyGreenRows) {
        if (row == r) {
            return clMoneyGreen;
        }
    }
    return clWhite;
}

void drawFrame(TKpPrintObject& po, const ReportDecor& decor) {
    po.DrawShadedBox(2, clSilver, kTableLeft, 7.22f, kTableRight, 7.54f);
    po.DrawShadedBox(2, clMoneyGreen, kTableLeft, 9.30f, kTableRight, 9.62f);
    po.DrawShadedBox(2, clInfoBk, kTableLeft, 9.62f, kTableRight, kTableBottom);
    // Nested boxes: their right sides are the lines between the scenario columns.
    for (int s = 1; s <= kScenarioCount; ++s) {
        po.DrawBox(2, kTableLeft, kTableTop, InputSummaryColumnRight(s), kTableBottom);
    }
    for (float y : kRuleYs) {
        po.MoveTo(kTableLeft, y);
        po.LineTo(kTableRight, y);
    }
    if (decor.makerLogo != nullptr) {
        po.DrawGraphic(*decor.makerLogo, 6.75f, 0.35f, 1.0f, 0.4f);
    }
    po.WriteRightAt(kReportFooterCompany, 7.5f, 10.2f);
    po.WriteRightAt(ReportCopyrightLine(decor.today), 7.5f, 10.35f);
}

void writeCaptions(TKpPrintObject& po) {
    for (int r = 0; r < kScenarioCaptionCount; ++r) {
        const ScenarioCaption caption = ScenarioCaptionAt(r);
        po.SetBrushColor(rowBandColour(r));
        po.WriteCenteredAt(std::string(caption.group), kGroupCaptionCentre, InputSummaryRowY(r));
        po.WriteAt(std::string(caption.item), kItemCaptionLeft, InputSummaryRowY(r));
    }
}

void writeScenario(TKpPrintObject& po, RecordSet& scenarios, int s) {
    scenarios.setRecNo(s);
    const float valueRight = InputSummaryColumnRight(s) - kValueInset;
    for (int r = 0; r < kScenarioCaptionCount; ++r) {
        const std::string text = ScenarioDisplayText(scenarios, s, r);
        po.SetBrushColor(rowBandColour(r));
        if (r == scenario::Description) {
            // At most two lines of a description fit into its row.
            std::vector<std::string> lines;
            const double width = kColumnWidth - 2 * kValueInset - po.TextWidth(" ");
            po.WrapText(text, lines, 0.0f, static_cast<float>(width));
            if (!lines.empty()) {
                po.WriteRightAt(lines[0] + " ", valueRight, InputSummaryRowY(r));
            }
            if (lines.size() >= 2) {
                po.WriteRightAt(lines[1] + " ", valueRight,
                                static_cast<float>(1.32 + 0.75 * kRowPitch));
            }
        } else {
            po.WriteRightAt(text + "  ", valueRight, InputSummaryRowY(r));
        }
    }
    po.SetBrushColor(clInfoBk);
    po.WriteCenteredAt("Breakeven ($/lb)", kGroupCaptionCentre, kBreakEvenY);
    po.WriteCenteredAt("ROE (%)", kGroupCaptionCentre, kRoeY);
    const FormatSettings& format = scenarios.formatSettings();
    const auto result = [&](int field) {
        return FormatFloat("#.00", scenarios.fieldAt(s, field).asDouble(), format.decimalSeparator,
                           format.thousandSeparator) +
               "  ";
    };
    po.WriteRightAt(result(scenario::BreakEven), valueRight, kBreakEvenY);
    po.WriteRightAt(result(scenario::ROE), valueRight, kRoeY);
}

} // namespace

float InputSummaryRowY(int row) {
    if (row == 0) {
        return 1.16f;
    }
    if (row == 1) {
        return 1.32f;
    }
    return static_cast<float>(1.00 + kRowPitch * (row + 2));
}

float InputSummaryColumnRight(int scenario) {
    return static_cast<float>(2.48 + 0.88 * scenario);
}

bool PrintInputSummary(TKpPrintObject& po, RecordSet& scenarios, const ReportDecor& decor) {
    if (!StartSummaryReport(po, poPortrait, decor)) {
        return false;
    }
    po.SetDetailTopBottom(0.5f, 11.0f);
    po.SetProgressBarMax(0);
    po.SetBrushColor(clWhite);
    po.SetFont(ReportFont("Times New Roman", 20));
    po.WriteCentered(kInputSummaryName, 0.65f);
    po.SetFont(ReportFont("Arial", 12));
    po.SetFont(ReportFont("Arial", 7));

    drawFrame(po, decor);
    writeCaptions(po);
    for (int s = 1; s <= kScenarioCount && s <= scenarios.recordCount(); ++s) {
        writeScenario(po, scenarios, s);
    }
    po.MoveTo(kCaptionRight, kTableTop);
    po.LineTo(kCaptionRight, kTableBottom);
    po.UpdateProgress(1);
    po.Quit();
    return true;
}

} // namespace korva
