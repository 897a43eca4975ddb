/*
 * Prints one block per scenario, two to a page: heading, run figures, price lines, a table of the
 * price drivers and a tornado chart. Positions inside a block are fixed distances from
 * RiskDriversBlockTop, and nothing moves down when a part above it grows. PrintRiskDrivers starts
 * the document, writes the frame of each page before its blocks, and ends with Quit. The table and
 * the chart take their figures from the same ScenarioDrivers, the chart by way of TornadoDataOf.
 */
#include "reports/risk_drivers_report.h"

#include "data/number_format.h"
#include "evaluation/run_inputs.h"

#include <cmath>
#include <string>

namespace korva {

namespace {

constexpr int kBlocksPerPage = 2;
constexpr float kLeft = 0.75f;
constexpr float kRight = 7.75f;
constexpr double kRowHeight = 0.17;
constexpr double kTableTop = 0.78; // below the block's top
// The first table row lies at 0.78 + 0.17 = 0.95 below the block's top, which leaves 0.80 for rows
// before the chart: four rows of 0.17 end at 1.63, and a fifth would run into it.
constexpr double kChartTop = 1.75; // below the block's top
// With the chart's top at 1.75 a block ends 4.10 below its own top, just inside the 4.25 between
// two blocks.
constexpr float kChartHeight = 2.35f;
// Right edges of the table's number columns: lowest, most likely, highest, the two mean ROEs.
constexpr float kColumnRight[] = {3.0f, 3.9f, 4.8f, 6.25f, 7.7f};
// Goes index by index with kColumnRight and with the cells of each row in writeBlock; a new column
// has to be added to all three and to the loops' count of 5.
constexpr const char* kColumnHeading[] = {"Lowest", "Most Likely", "Highest",
                                          "Mean ROE, lowest tenth", "Mean ROE, highest tenth"};

float f(double value) {
    return static_cast<float>(value);
}

void rule(TKpPrintObject& po, double y) {
    po.MoveTo(kLeft, f(y));
    po.LineTo(kRight, f(y));
}

void writePageFrame(TKpPrintObject& po, const ReportDecor& decor) {
    po.SetFont(ReportFont("Times New Roman", 18));
    po.WriteCentered(kRiskDriversName, 0.7f);
    po.SetFont(ReportFont("Arial", 8));
    po.WriteAt("How far the mean return on equity (ROE) moves when one price lies in the lowest "
               "or the highest tenth of its range,",
               kLeft, 1.05f);
    po.WriteAt("and the highest purchase price at which the chance of a loss stays within the "
               "chance asked for.",
               kLeft, 1.2f);
    if (decor.makerLogo != nullptr) {
        po.DrawGraphic(*decor.makerLogo, 6.75f, 0.35f, 1.0f, 0.4f);
    }
    po.WriteRightAt(kReportFooterCompany, 7.5f, 10.2f);
    po.WriteRightAt(ReportCopyrightLine(decor.today), 7.5f, 10.35f);
}

void writeBlock(TKpPrintObject& po, const ScenarioDriversView& view, int k,
                const FormatSettings& format) {
    const ScenarioDrivers& d = view.drivers;
    const double top = RiskDriversBlockTop(k);
    po.SetFont(ReportFont("Arial", 10, fsBold));
    const std::string heading = RunHeading(d.scenario, d.inputsChanged);
    // The heading is printed whole and the description gets the width that remains. TextWidth
    // measures in the current font, so the bold font must already be selected.
    po.WriteAt(heading + FirstLineOf(po, d.description, kRight - kLeft - po.TextWidth(heading)),
               kLeft, f(top));

    po.SetFont(ReportFont("Arial", 8));
    po.WriteAt("Seed " + std::to_string(d.seed) + ",  " + FormatFloat("#,##0", d.iterations) +
                   " iterations,  mean ROE " + DriverRoeText(d.meanRoe, format),
               kLeft, f(top + 0.22));
    std::string prices = TodaysPriceLine(view);
    if (const std::string affordable = AffordableLine(view); !affordable.empty()) {
        prices += "     " + affordable;
    }
    po.WriteAt(prices, kLeft, f(top + 0.37));
    const std::string note = AffordablePriceNote(view);
    if (!note.empty()) {
        // This line's place stays blank when there is no note; the table does not move up.
        po.WriteAt(FirstLineOf(po, note, kRight - kLeft), kLeft, f(top + 0.52));
    }

    const double tableTop = top + kTableTop;
    po.WriteAt("Price", kLeft + 0.05f, f(tableTop));
    for (int c = 0; c < 5; ++c) {
        po.WriteRightAt(kColumnHeading[c], kColumnRight[c], f(tableTop));
    }
    rule(po, tableTop - 0.03);
    rule(po, tableTop + kRowHeight - 0.02);
    // y is the top of the next row. After the loop it lies one row below the last, so the closing
    // rule is drawn just under the table, or under the headings when there are no prices.
    double y = tableTop + kRowHeight;
    for (const PriceDriver& price : d.prices) {
        po.WriteAt(price.name, kLeft + 0.05f, f(y));
        const std::string cells[] = {
            PriceValueText(price.range.low), PriceValueText(price.range.mostLikely),
            PriceValueText(price.range.high), DriverRoeText(price.roeLowTenth, format),
            DriverRoeText(price.roeHighTenth, format)};
        for (int c = 0; c < 5; ++c) {
            po.WriteRightAt(cells[c], kColumnRight[c], f(y));
        }
        y += kRowHeight;
    }
    rule(po, y - 0.02);

    const ReportBox box = RiskDriversChartBox(k);
    // The chart reads its data while it draws; the data lives through this call.
    const TornadoData data = TornadoDataOf(d);
    TornadoChart drawn(data);
    drawn.Format = format;
    drawn.DrawChart(po, box.left, box.top, box.width, box.height);
    po.SetBrushColor(clWhite);
}

} // namespace

// Bars keep the order of the prices, so the chart's data lists them as the table above it does.
// The range ends go in as finished text, the two mean ROEs as plain numbers.
TornadoData TornadoDataOf(const ScenarioDrivers& drivers) {
    TornadoData data;
    data.title = "What drives the ROE of scenario " + std::to_string(drivers.scenario);
    data.mean = drivers.meanRoe;
    for (const PriceDriver& price : drivers.prices) {
        data.bars.push_back({price.name, PriceValueText(price.range.low),
                             PriceValueText(price.range.high), price.roeLowTenth,
                             price.roeHighTenth});
    }
    return data;
}

std::string DriverRoeText(double roe, const FormatSettings& format) {
    // NaN and infinities print as a dash, in the table as well as in the run line's mean ROE.
    if (!std::isfinite(roe)) {
        return "-";
    }
    return FormatFloat("#,##0.00%", roe, format.decimalSeparator, format.thousandSeparator);
}

float RiskDriversBlockTop(int k) {
    // The first block starts at 1.5, the second at 5.75.
    return f(1.5 + 4.25 * k);
}

ReportBox RiskDriversChartBox(int k) {
    // For the second block the box runs from 5.75 + 1.75 = 7.5 to 9.85, which clears the footer at
    // 10.2. Its width is the full 7 inches between the margins.
    return {kLeft, f(RiskDriversBlockTop(k) + kChartTop), kRight - kLeft, kChartHeight};
}

bool PrintRiskDrivers(TKpPrintObject& po, const std::vector<ScenarioDriversView>& views,
                      const ReportDecor& decor, const FormatSettings& format) {
    if (!StartSummaryReport(po, poPortrait, decor)) {
        return false;
    }
    writePageFrame(po, decor);
    if (views.empty()) {
        po.SetFont(ReportFont("Arial", 10));
        po.WriteAt("No scenario has been simulated yet.", kLeft, RiskDriversBlockTop(0));
    }
    for (std::size_t i = 0; i < views.size(); ++i) {
        const int k = static_cast<int>(i % kBlocksPerPage);
        // The first page is already open and framed, hence i > 0. With three views, i = 2 gives k
        // = 0 and starts the second page; an even number of views leaves no empty page behind.
        if (i > 0 && k == 0) {
            po.NewPage();
            writePageFrame(po, decor);
        }
        writeBlock(po, views[i], k, format);
    }
    po.Quit();
    return true;
}

} // namespace korva
