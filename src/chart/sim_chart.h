#pragma once
// TSimChart: the cumulative distributions of the annualized return on equity of the six scenario
// slots in one chart: ROE on the horizontal axis, probability 0 .. 100 % on the vertical one,
// with titles, dotted grid lines, axis labels, a legend and frames.
//
// It draws only through a TKpPrintObject, so the same code paints the analysis window's picture
// (canvas mode, DrawOnImage) and a report page (recording, DrawChart with the report's own
// print object). All positions are inches, horizontal before vertical.

#include "data/format_settings.h"
#include "data/scenario_table.h"
#include "print/canvas.h"
#include "print/color.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace korva {

class TKpPrintObject;
class ScenarioResults;

// Colour of scenario n (1 .. 6) wherever a scenario is drawn in colour: red, blue, green, purple,
// teal, olive; positions 7 and 8 (fuchsia, black) are spare. Index 0 is unused.
constexpr std::array<Color, 9> ScenarioColours = {
    clBlack,
    rgbColor(0xFF, 0x00, 0x00),
    rgbColor(0x00, 0x00, 0xFF),
    rgbColor(0x00, 0x80, 0x00),
    rgbColor(0x80, 0x00, 0x80),
    rgbColor(0x00, 0x80, 0x80),
    rgbColor(0x80, 0x80, 0x00),
    rgbColor(0xFF, 0x00, 0xFF),
    rgbColor(0x00, 0x00, 0x00),
};

// One curve of the chart: a 1000-point ROE profile (point q at probability q/1000), its legend
// entry and colour. A curve without results shows only its legend entry.
struct ChartCurve {
    const double* profile = nullptr; // points 0 .. 1000
    std::string label;
    Color colour = clBlack;
    bool hasResults = false;
    double mean = 0.0; // the mean ROE in percent, for the chart's description in words
};

class TSimChart {
public:
    static constexpr int ScenarioSlots = kScenarioCount;
    // The curves as they are at the moment of drawing.
    using CurveSource = std::function<std::vector<ChartCurve>()>;

    // The chart reads the ROE profiles (profileB) of `results`, which must outlive it: one curve
    // per scenario slot, "Scenario 1" .. "Scenario 6".
    explicit TSimChart(const ScenarioResults& results);
    // The chart of other distributions (the curves the source gives when the chart is drawn).
    explicit TSimChart(CurveSource curves);

    // Draws the chart filling a picture of width x height pixels whose surface is `picture`,
    // through a print object of its own in canvas mode.
    void DrawOnImage(Canvas& picture, int width, int height);

    // Draws the chart into the box through PrintObject, which the caller has started.
    void DrawChart(float left, float top, float width, float height);

    // The curves as the chart draws them now.
    std::vector<ChartCurve> Curves() const;

    // SetFontSize(max(7, n x box width / 9)): font sizes grow with the chart.
    void ScaledFontSize(int n);

    // The value axis step for a plot `plotWidth` inches wide showing `range` ROE percent, when
    // a label is `labelWidth` inches wide: at least 1, one significant digit.
    static double AxisStep(double plotWidth, double labelWidth, double range);

    double XMin = 0.0;
    double XMax = 0.0;
    double YMin = 0.0;
    double YMax = 0.0;
    // Not owned. DrawOnImage sets it for the time it draws.
    TKpPrintObject* PrintObject = nullptr;
    // Separators of the axis labels.
    FormatSettings Format;

private:
    struct PlotArea {
        double left, top, width, height, bottom;
    };

    void DrawCurves(const PlotArea& plot);
    void DrawValueAxis(const PlotArea& plot);
    void DrawProbabilityAxis(const PlotArea& plot);
    void DottedGridPen();

    CurveSource curves_;
    double boxWidth_ = 0.0;
};

} // namespace korva
