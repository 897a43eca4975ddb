#pragma once
// TornadoChart: how far the mean return on equity moves with each uncertain price, one
// horizontal bar per price from the mean ROE of the iterations in which the price lay in its
// lowest tenth to the mean of those in which it lay in its highest tenth, around a vertical line
// at the scenario's mean ROE. The widest bar is drawn on top, so the price that drives the risk
// most is read first.
//
// Like the ROE chart it draws only through a TKpPrintObject, so the Risk Drivers window's
// picture (canvas mode) and the report page (recording) show the same drawing. It knows nothing
// of prices: the caller names the bars and labels their ends. Positions are inches.

#include "data/format_settings.h"
#include "print/canvas.h"
#include "print/color.h"

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

namespace korva {

class TKpPrintObject;

struct TornadoBar {
    std::string name;      // written left of the plot, level with the bar
    std::string lowLabel;  // written beyond the end at `low`
    std::string highLabel; // written beyond the end at `high`
    // ROE in percent at the bar's two ends; a value that is not a number has no segment.
    double low = std::numeric_limits<double>::quiet_NaN();
    double high = std::numeric_limits<double>::quiet_NaN();
};

struct TornadoData {
    std::string title;
    double mean = 0.0; // ROE percent, where the vertical line stands
    std::vector<TornadoBar> bars;
};

// The colours of the part of a bar towards its low-tenth end and towards its high-tenth end.
inline constexpr Color kTornadoLowColour = rgbColor(0x44, 0x72, 0xC4);
inline constexpr Color kTornadoHighColour = rgbColor(0xED, 0x7D, 0x31);

class TornadoChart {
public:
    // The chart reads `data`, which must outlive it.
    explicit TornadoChart(const TornadoData& data);

    // Draws the chart filling a picture of width x height pixels whose surface is `picture`,
    // through a print object of its own in canvas mode.
    void DrawOnImage(Canvas& picture, int width, int height);

    // Draws the chart into the box through `po`, which the caller has started.
    void DrawChart(TKpPrintObject& po, float left, float top, float width, float height);

    // The bars' indices, widest first. A bar missing an end counts as narrower than every whole
    // one; bars of equal width keep their order.
    static std::vector<std::size_t> BarOrder(const TornadoData& data);

    // The distance of two axis ticks for a plot on which one percent of ROE is `inchesPerPercent`
    // wide, when a label with `decimals` decimals is `labelWidth(decimals)` inches wide: the
    // smallest 1, 2 or 5 times a power of ten at which neighbouring labels keep a gap.
    struct AxisStep {
        double step = 1.0;
        int decimals = 0;
    };
    template <typename LabelWidth>
    static AxisStep ChooseAxisStep(double range, double inchesPerPercent, LabelWidth labelWidth);

    // Separators of the axis labels and the mean's label.
    FormatSettings Format;
    // The ROE range of the plot's left and right edges after drawing; equal when nothing was
    // drawn.
    double AxisMin = 0.0;
    double AxisMax = 0.0;

private:
    struct Plot {
        double left, top, right, bottom;
    };
    // A bar's end label: its text and its cell, in inches.
    struct EndLabel {
        std::string text;
        double left, top, right, bottom;
    };
    // The end labels of each row of `order` (top row first), where DrawBars writes them.
    using RowLabels = std::vector<std::vector<EndLabel>>;
    double X(const Plot& plot, double roe) const;
    std::string Percent(double value, int decimals) const;
    RowLabels EndLabels(TKpPrintObject& po, const Plot& plot,
                        const std::vector<std::size_t>& order) const;
    void DrawBars(TKpPrintObject& po, const Plot& plot, const std::vector<std::size_t>& order,
                  double nameRight, const RowLabels& labels);
    void DrawAxis(TKpPrintObject& po, const Plot& plot, double boxLeft, double boxRight,
                  const RowLabels& labels);
    void DrawGridLine(TKpPrintObject& po, const Plot& plot, double x, const RowLabels& labels);
    void DrawLegend(TKpPrintObject& po, double centre, double y);

    const TornadoData& data_;
};

template <typename LabelWidth>
TornadoChart::AxisStep TornadoChart::ChooseAxisStep(double range, double inchesPerPercent,
                                                    LabelWidth labelWidth) {
    constexpr double kGap = 0.12; // inches between neighbouring labels
    constexpr int kMultipliers[] = {1, 2, 5};
    // From a thousandth of the range upwards; a step of the whole range always fits one label.
    int exponent = -6;
    double power = 1e-6;
    while (power * 10 <= range / 1000) {
        power *= 10;
        ++exponent;
    }
    for (; exponent <= 12; ++exponent, power *= 10) {
        for (const int m : kMultipliers) {
            const double step = m * power;
            const int decimals = exponent < 0 ? -exponent : 0;
            if (step * inchesPerPercent >= labelWidth(decimals) + kGap) {
                return {step, decimals};
            }
        }
    }
    return {power, 0};
}

} // namespace korva
