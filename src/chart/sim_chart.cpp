// TSimChart: the ROE distribution chart, drawn through the print object.
#include "chart/sim_chart.h"

#include "data/number_format.h"
#include "evaluation/feedlot_batch_model.h"
#include "print/picture_drawing.h"
#include "print/print_object.h"
#include "risk/scenario_results.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace korva {

namespace {

constexpr int kPoints = ProfilePointCount;

// Width over height beyond which the fonts stop growing with the width.
constexpr double kWidestFontAspect = 1.86;

float f(double value) {
    return static_cast<float>(value);
}

} // namespace

TSimChart::TSimChart(const ScenarioResults& results)
    : curves_([&results] {
          std::vector<ChartCurve> curves;
          for (int s = 1; s <= ScenarioSlots; ++s) {
              // A slot the store does not have reads as an empty result: all points 0.
              const SimulationResult& slot = results.slot(s);
              // The mean the analysis table shows, from the same sum.
              const double mean =
                  slot.outputMean.size() > RoeOutput ? slot.outputMean[RoeOutput] : slot.meanB;
              curves.push_back({slot.profileB.data(), "Scenario " + std::to_string(s),
                                ScenarioColours[static_cast<std::size_t>(s)], slot.iterations > 0,
                                mean});
          }
          return curves;
      }) {}

TSimChart::TSimChart(CurveSource curves) : curves_(std::move(curves)) {}

std::vector<ChartCurve> TSimChart::Curves() const {
    return curves_ ? curves_() : std::vector<ChartCurve>();
}

void TSimChart::DrawOnImage(Canvas& picture, int width, int height) {
    TKpPrintObject* const previous = PrintObject;
    DrawWhitePicture(picture, width, height, [this](TKpPrintObject& po, float w, float h) {
        PrintObject = &po;
        DrawChart(0.0f, 0.0f, w, h);
    });
    PrintObject = previous;
}

void TSimChart::ScaledFontSize(int n) {
    PrintObject->SetFontSize(std::max(7, static_cast<int>(std::trunc(n * boxWidth_ / 9.0))));
}

double TSimChart::AxisStep(double plotWidth, double labelWidth, double range) {
    // n labels fit side by side; the step covers the range in about n steps.
    const double n = labelWidth > 0.0 ? plotWidth / labelWidth : 0.0;
    double raw = n > 0.0 ? range / n : plotWidth;
    double magnitude = 1.0;
    while (raw > 10.0) {
        raw /= 10.0;
        magnitude *= 10.0;
    }
    return (std::trunc(raw) + 1.0) * magnitude;
}

void TSimChart::DrawChart(float left, float top, float width, float height) {
    if (PrintObject == nullptr) {
        return;
    }
    TKpPrintObject& po = *PrintObject;
    const double L = left;
    const double T = top;
    const double W = width;
    const double H = height;
    // The fonts grow with the chart's width, the rows of text below the plot with its height: a
    // chart wider than the reports' (6.75 x 3.66 and 5 x 2.7 inches) takes its fonts from the
    // width that height would have, so the axis title stays clear of the value labels.
    boxWidth_ = std::min(W, kWidestFontAspect * H);

    po.FillRect(left, top, f(L + W), f(T + H));

    // The two horizontal titles keep the font name the caller has chosen.
    ScaledFontSize(20);
    po.WriteCenteredAt("Annualized Return on Equity (ROE)", f(L + W / 2), f(T + 0.02 * H));
    ScaledFontSize(18);
    po.WriteCenteredAt("% Return on Equity", f(L + W / 2), f(T + H - 1.1 * po.LineHeight()));

    const std::string probability = "Probability";
    po.SetFontAngle(90);
    po.SetFontName("Arial");
    ScaledFontSize(14);
    const double t = po.TextWidth(probability);
    po.WriteCenteredAt(probability, f(L + 0.02 * W + t / 2), f(T + H / 2 + t / 2));
    po.SetFontAngle(0);

    const PlotArea plot{L + 0.18 * W, T + 0.1 * H, 0.8 * W, 0.78 * H, T + 0.1 * H + 0.78 * H};
    DrawCurves(plot);

    // Frames: on paper widths are printer pixels, so they are drawn four times as wide.
    po.SetFontName("Arial");
    ScaledFontSize(10);
    po.SetPenStyle(PenStyle::Solid);
    po.SetPenColor(clBlack);
    const int b = po.CanvasMode() ? 1 : 4;
    po.DrawBox(b, f(plot.left), f(plot.top), f(plot.left + plot.width), f(plot.bottom));
    po.DrawBox(2 * b, left, top, f(L + W), f(T + H));
    po.SetLineWidth(1);
}

void TSimChart::DrawCurves(const PlotArea& plot) {
    TKpPrintObject& po = *PrintObject;
    const std::vector<ChartCurve> curves = curves_ ? curves_() : std::vector<ChartCurve>();
    if (curves.empty()) {
        return;
    }
    // Every curve counts towards the range, an empty one with its points at 0.
    XMin = curves[0].profile[1];
    XMax = curves[0].profile[kPoints];
    for (const ChartCurve& curve : curves) {
        XMin = std::min(XMin, curve.profile[1]);
        XMax = std::max(XMax, curve.profile[kPoints]);
    }
    // Without results (or with results that are not numbers) there is nothing to scale.
    if (XMin == XMax || !std::isfinite(XMax - XMin)) {
        return;
    }
    YMin = 0.0;
    YMax = 100.0;

    DrawValueAxis(plot);
    DrawProbabilityAxis(plot);

    po.SetPenStyle(PenStyle::Solid);
    if (!po.CanvasMode()) {
        po.SetLineWidth(8);
    }

    const double lineHeight = po.LineHeight();
    // The legend's column is as wide as its widest entry, and never narrower than "Scenario 8".
    double legendWidth = po.TextWidth("Scenario 8");
    for (const ChartCurve& curve : curves) {
        legendWidth = std::max<double>(legendWidth, po.TextWidth(curve.label));
    }
    const double lx = plot.left + plot.width - legendWidth - 0.01 * plot.width;
    double ly = plot.bottom - static_cast<double>(curves.size()) * lineHeight - 0.01 * plot.height;
    for (const ChartCurve& curve : curves) {
        if (XMax - XMin == 0.0 || YMax - YMin == 0.0) {
            continue;
        }
        po.SetPenColor(curve.colour);
        const double* profile = curve.profile;
        // A curve without results has only its legend entry: drawn as a vertical line at ROE 0
        // it would claim an ROE of 0 for certain, and where 0 is the plot's edge it showed
        // beside the frame on paper (the curves are wider there) but not on screen.
        for (int i = 1; i <= kPoints && curve.hasResults; ++i) {
            // A point that is not a number is drawn at the left edge rather than anywhere.
            const double value = std::isfinite(profile[i]) ? profile[i] : XMin;
            const double x = plot.left + (value - XMin) * plot.width / (XMax - XMin);
            const double y = plot.bottom - (i / 10.0 - YMin) * plot.height / (YMax - YMin);
            if (i == 1) {
                po.MoveTo(f(x), f(y));
            } else {
                po.LineTo(f(x), f(y));
            }
        }
        po.MoveTo(f(lx - 0.01 * plot.width), f(ly + lineHeight / 2));
        po.LineTo(f(lx - 0.05 * plot.width), f(ly + lineHeight / 2));
        po.WriteAt(curve.label, f(lx), f(ly));
        ly += lineHeight;
    }
}

void TSimChart::DottedGridPen() {
    TKpPrintObject& po = *PrintObject;
    ScaledFontSize(12);
    po.SetFontName("Arial");
    po.SetLineWidth(1);
    po.SetPenColor(clBlack);
    po.SetPenStyle(PenStyle::Dot);
}

void TSimChart::DrawValueAxis(const PlotArea& plot) {
    TKpPrintObject& po = *PrintObject;
    DottedGridPen();
    const double range = XMax - XMin;
    const auto label = [this](double value) {
        return FormatFloat("#,##0", value, Format.decimalSeparator, Format.thousandSeparator);
    };
    // Every label lies between XMin and XMax, so the wider of the two ends is the widest label;
    // measured with its percent sign, which keeps a gap between neighbouring labels.
    const auto percent = [this](double value) {
        return FormatFloat("#,##0%", value, Format.decimalSeparator, Format.thousandSeparator);
    };
    const double widest = std::max(po.TextWidth(percent(XMin)), po.TextWidth(percent(XMax)));
    const double step = AxisStep(plot.width, widest, range);

    // z is where ROE 0 lies and d the distance of two ticks. Ticks sit where the curves place
    // their values: when every curve lies above 0 the upward ticks begin at the first multiple
    // of the step inside the plot, when every curve lies below 0 the downward ones at the last.
    const double z = plot.left + (0.0 - XMin) / range * plot.width;
    const double d = step / range * plot.width;
    const double first = XMin > 0.0 ? std::ceil(XMin / step) : 0.0;
    const double last = XMax < 0.0 ? std::floor(XMax / step) : 0.0;

    // Labels stay inside the chart's box: one that would cross its frame is moved inwards, and
    // left out when it would then touch the label of the next tick.
    const double boxLeft = plot.left - 0.18 / 0.8 * plot.width;
    const double boxRight = plot.left + plot.width + 0.02 / 0.8 * plot.width;
    const double inset = 0.01 / 0.8 * plot.width;
    const auto tick = [&](double k) {
        const double x = z + k * d;
        po.MoveTo(f(x), f(plot.top));
        po.LineTo(f(x), f(plot.bottom + 0.02 * plot.height));
        const std::string text = label(k * step);
        const double half = po.TextWidth(text) / 2;
        const double centre = std::clamp(x, boxLeft + inset + half, boxRight - inset - half);
        if (centre != x) {
            const double neighbour = centre < x ? x - d : x + d;
            const double neighbourHalf =
                po.TextWidth(label((centre < x ? k - 1 : k + 1) * step)) / 2;
            if (std::abs(centre - neighbour) < half + neighbourHalf + po.TextWidth(" ")) {
                return;
            }
        }
        po.WriteCenteredAt(text, f(centre), f(plot.bottom + 0.025 * plot.height));
    };

    // Upwards from 0 (or the first tick inside); the zero line is drawn again by the downward
    // loop when the range spans 0.
    double v = first * step;
    for (int j = 0; v < XMax; ++j) {
        tick(first + j);
        v += step;
    }
    // Downwards from 0 (or the last tick inside) while the labels lie above XMin.
    v = XMin;
    for (int j = 0; v < last * step; ++j) {
        tick(last - j);
        v += step;
    }
}

void TSimChart::DrawProbabilityAxis(const PlotArea& plot) {
    TKpPrintObject& po = *PrintObject;
    DottedGridPen();
    for (int j = 0; j <= 10; ++j) {
        const double y = plot.bottom - j * plot.height / 10;
        po.MoveTo(f(plot.left - 0.02 * plot.width), f(y));
        po.LineTo(f(plot.left + plot.width), f(y));
        po.WriteRightAt(
            FormatFloat("0%", 10.0 * j, Format.decimalSeparator, Format.thousandSeparator),
            f(plot.left - 0.01 * plot.width), f(y - po.LineHeight() / 2));
    }
}

} // namespace korva
