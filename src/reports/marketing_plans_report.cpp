#include "reports/marketing_plans_report.h"

#include "chart/plan_curves.h"
#include "chart/sim_chart.h"
#include "data/plans_part.h"
#include "evaluation/plans_view.h"
#include "evaluation/run_inputs.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

namespace korva {

namespace {

constexpr float kLeft = 0.75f;
constexpr float kRight = 7.75f;
constexpr int kTablePoints = 7;
constexpr double kLine = 0.12;     // one line of the table
constexpr double kRowGap = 0.03;   // between two rows
constexpr double kRunLine = 0.18;  // below the block's top
constexpr double kNote = 0.31;     // below the block's top
constexpr double kTableTop = 0.47; // below the block's top
constexpr double kNoteRoom = 0.1;  // the table lower by this below the note, clear of its rule
constexpr double kBlockGap = 0.2;  // between a chart and the next scenario
constexpr int kCaptionLines = 3;
constexpr double kHeaderHeight = kCaptionLines * kLine;
// From the header's top to its first row: the rule between them clear of the captions' descenders.
constexpr double kBelowHeader = 0.05;
// The plan's name and its parameters start here; the parameters wrap before kParametersRight.
constexpr float kNameLeft = kLeft + 0.05f;
constexpr float kParametersLeft = 1.95f;
constexpr float kParametersRight = 4.35f;
// Right edges of the figures' columns, in the order of PlanFigureTexts, and how wide their
// captions may be.
constexpr std::array<float, kPlanFigureCount> kFigureRight = {4.91f, 5.47f, 6.03f,
                                                              6.59f, 7.14f, 7.70f};
constexpr float kCaptionWidth = 0.54f;
// The curves the chart draws at most: one colour each.
constexpr std::size_t kChartCurves = 8;
constexpr double kChartNoteSpace = 0.15; // below the chart, for the note saying so

float f(double value) {
    return static_cast<float>(value);
}

void rule(TKpPrintObject& po, double y) {
    po.MoveTo(kLeft, f(y));
    po.LineTo(kRight, f(y));
}

// A cell's text in lines of at most `width` inches, broken between words, never between a number
// and its "%"; at most `maxLines` of them, the last ending with " ..." when more were needed. A
// word wider than the cell has a line of its own.
std::vector<std::string> CellLines(const TKpPrintObject& po, const std::string& text, float width,
                                   std::size_t maxLines) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        end = end == std::string::npos ? text.size() : end;
        std::string word = text.substr(start, end - start);
        if (word == "%" && !words.empty()) {
            words.back() += " %";
        } else if (!word.empty()) {
            words.push_back(std::move(word));
        }
        start = end + 1;
    }
    std::vector<std::string> lines{std::string()};
    for (const std::string& word : words) {
        std::string& line = lines.back();
        std::string longer = line;
        if (!longer.empty()) {
            longer += ' ';
        }
        longer += word;
        if (line.empty() || po.TextWidth(longer) <= width) {
            line = longer;
        } else {
            lines.push_back(word);
        }
    }
    if (lines.size() > maxLines) {
        lines.resize(maxLines);
        lines.back() += " ...";
    }
    return lines;
}

void writePageFrame(TKpPrintObject& po, const ReportDecor& decor) {
    po.SetFont(ReportFont("Times New Roman", 18));
    po.WriteCentered(kMarketingPlansName, 0.7f);
    po.SetFont(ReportFont("Arial", 8));
    po.WriteAt("Every plan is evaluated on the draws of the scenario's run, so the differences "
               "between the lines are the plans' alone.",
               kLeft, 1.05f);
    if (decor.makerLogo != nullptr) {
        po.DrawGraphic(*decor.makerLogo, 6.75f, 0.35f, 1.0f, 0.4f);
    }
    po.WriteRightAt(kReportFooterCompany, 7.5f, 10.2f);
    po.WriteRightAt(ReportCopyrightLine(decor.today), 7.5f, 10.35f);
}

// Lays the pages out one scenario after the other, starting a page when the next part would
// cross the page's bottom.
class PlansPages {
public:
    PlansPages(TKpPrintObject& po, const ReportDecor& decor, const FormatSettings& format)
        : po_(po), decor_(decor), format_(format) {}

    void write(const ScenarioPlans& plans) {
        po_.SetFont(ReportFont("Arial", kTablePoints));
        const auto captions = PlanColumnCaptions(plans.questions);
        std::vector<std::vector<std::string>> parameters;
        double rowsHeight = 0.0;
        for (const PlanOutcome& line : plans.lines) {
            parameters.push_back(parameterLines(line.plan));
            rowsHeight += rowHeight(parameters.back());
        }
        // A scenario starts on a new page when it does not fit below the one before.
        const bool allCurves = plans.lines.size() <= kChartCurves;
        const double chartSpace = kPlansChartHeight + (allCurves ? 0.0 : kChartNoteSpace);
        const double tableTop = kTableTop + (plans.inputsChanged ? kNoteRoom : 0.0);
        const double height =
            tableTop + kHeaderHeight + kBelowHeader + rowsHeight + kPlansChartGap + chartSpace;
        if (y_ > kPlansFirstTop && y_ + height > kPlansPageBottom) {
            newPage();
        }
        const double top = y_;
        po_.SetFont(ReportFont("Arial", 10, fsBold));
        po_.WriteAt(FirstLineOf(po_,
                                RunHeading(plans.scenario, plans.inputsChanged) + plans.description,
                                kRight - kLeft),
                    kLeft, f(top));
        po_.SetFont(ReportFont("Arial", 8));
        po_.WriteAt(PlansRunLine(plans), kLeft, f(top + kRunLine));
        if (plans.inputsChanged) {
            po_.WriteAt(kInputsChangedNote, kLeft, f(top + kNote));
        }

        double y = writeHeader(captions, top + tableTop);
        for (std::size_t r = 0; r < plans.lines.size(); ++r) {
            // A table longer than a page goes on under its header on the next.
            const double rowSize = rowHeight(parameters[r]);
            if (y + rowSize > kPlansPageBottom) {
                rule(po_, y - 0.02);
                newPage();
                y = writeHeader(captions, y_);
            }
            writeRow(plans.lines[r], parameters[r], y);
            y += rowSize;
        }
        rule(po_, y - 0.02);

        double chartTop = y + kPlansChartGap;
        if (chartTop + chartSpace > kPlansPageBottom) {
            newPage();
            chartTop = y_;
        }
        // The chart reads the profiles while it draws; `plans` lives through this call. Its legend
        // has room for the unhedged run and the plans of the first colours.
        TSimChart chart([&plans] {
            std::vector<ChartCurve> curves = PlanCurves(plans);
            curves.resize(std::min(curves.size(), kChartCurves));
            return curves;
        });
        chart.Format = format_;
        chart.PrintObject = &po_;
        po_.SetBrushColor(clWhite);
        // The chart's fonts grow with its width: at this width they leave its titles, labels and
        // curves apart in this height.
        chart.DrawChart(kPlansChartLeft, f(chartTop), kPlansChartWidth, kPlansChartHeight);
        po_.SetBrushColor(clWhite);
        y_ = chartTop + chartSpace + kBlockGap;
        if (!allCurves) {
            po_.SetFont(ReportFont("Arial", kTablePoints));
            po_.WriteAt("The chart shows the unhedged run and the first " +
                            std::to_string(kChartCurves - 1) + " plans.",
                        kPlansChartLeft, f(chartTop + kPlansChartHeight + 0.03));
        }
    }

    void writeNothingSimulated() {
        po_.SetFont(ReportFont("Arial", 10));
        po_.WriteAt("No scenario has been simulated yet.", kLeft, kPlansFirstTop);
    }

private:
    void newPage() {
        po_.NewPage();
        writePageFrame(po_, decor_);
        y_ = kPlansFirstTop;
    }

    std::vector<std::string> parameterLines(const MarketingPlan& plan) {
        return CellLines(po_, PlanParametersText(plan), kParametersRight - kParametersLeft,
                         static_cast<std::size_t>(-1));
    }

    static double rowHeight(const std::vector<std::string>& parameters) {
        return static_cast<double>(parameters.size()) * kLine + kRowGap;
    }

    // The column captions, each at the foot of the header; gives where the first row goes.
    double writeHeader(const std::array<std::string, kPlanColumnCount>& captions, double top) {
        po_.SetFont(ReportFont("Arial", kTablePoints));
        const double last = top + kHeaderHeight - kLine;
        po_.WriteAt(captions[0], kNameLeft, f(last));
        po_.WriteAt(captions[1], kParametersLeft, f(last));
        for (std::size_t c = 0; c < kFigureRight.size(); ++c) {
            const std::vector<std::string> lines =
                CellLines(po_, captions[c + 2], kCaptionWidth, kCaptionLines);
            double y = last - static_cast<double>(lines.size() - 1) * kLine;
            for (const std::string& text : lines) {
                po_.WriteRightAt(text, kFigureRight[c], f(y));
                y += kLine;
            }
        }
        rule(po_, top - 0.03);
        rule(po_, top + kHeaderHeight + kBelowHeader - 0.04);
        return top + kHeaderHeight + kBelowHeader;
    }

    void writeRow(const PlanOutcome& line, const std::vector<std::string>& parameters, double y) {
        po_.WriteAt(PlanName(line.plan.kind), kNameLeft, f(y));
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            if (!parameters[i].empty()) {
                po_.WriteAt(parameters[i], kParametersLeft, f(y + static_cast<double>(i) * kLine));
            }
        }
        const auto figures = PlanFigureTexts(line, format_);
        for (std::size_t c = 0; c < figures.size(); ++c) {
            po_.WriteRightAt(figures[c], kFigureRight[c], f(y));
        }
    }

    TKpPrintObject& po_;
    const ReportDecor& decor_;
    const FormatSettings& format_;
    double y_ = kPlansFirstTop;
};

} // namespace

bool PrintMarketingPlans(TKpPrintObject& po, const std::vector<ScenarioPlans>& plans,
                         const ReportDecor& decor, const FormatSettings& format) {
    if (!StartSummaryReport(po, poPortrait, decor)) {
        return false;
    }
    writePageFrame(po, decor);
    PlansPages pages(po, decor, format);
    if (plans.empty()) {
        pages.writeNothingSimulated();
    }
    for (const ScenarioPlans& scenario : plans) {
        pages.write(scenario);
    }
    po.Quit();
    return true;
}

} // namespace korva
