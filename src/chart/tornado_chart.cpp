// TornadoChart: the risk drivers' bars, drawn through the print object.
#include "chart/tornado_chart.h"

#include "data/number_format.h"
#include "print/picture_drawing.h"
#include "print/print_object.h"
#include "print/utf8_text.h"

#include <algorithm>
#include <cmath>

namespace korva {

namespace {

constexpr double kPad = 0.08;      // inches between the frame and what lies inside it
constexpr double kLabelGap = 0.05; // between a bar's end and its label
constexpr double kMaxBarHeight = 0.28;
constexpr int kMaxTicks = 200; // a guard against a range no label step could cover
// On screen a grid line's dots are as large as the strokes of the text and a label's cell ends
// where its glyphs do, so a grid line running past a label seems to strike it through: there the
// line stops this far short of the label. Paper's hairlines are drawn whole.
constexpr double kGridGap = 0.04;

float f(double value) {
    return static_cast<float>(value);
}

FontSpec ChartFont(int points, FontStyles style = 0) {
    FontSpec font;
    font.name = "Arial";
    font.size = points;
    font.style = style;
    return font;
}

// The text cut short with "..." where it is wider than `width` inches.
std::string FittedText(TKpPrintObject& po, const std::string& text, double width) {
    if (po.TextWidth(text) <= width) {
        return text;
    }
    const std::size_t length = decodeUtf8(text).size();
    for (std::size_t keep = length; keep-- > 0;) {
        std::string cut = leftChars(text, keep) + "...";
        if (po.TextWidth(cut) <= width) {
            return cut;
        }
    }
    return {};
}

double Swing(const TornadoBar& bar) {
    // A bar missing an end sorts below every whole bar.
    return std::isfinite(bar.low) && std::isfinite(bar.high) ? std::abs(bar.high - bar.low) : -1.0;
}

} // namespace

TornadoChart::TornadoChart(const TornadoData& data) : data_(data) {}

std::vector<std::size_t> TornadoChart::BarOrder(const TornadoData& data) {
    std::vector<std::size_t> order(data.bars.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return Swing(data.bars[a]) > Swing(data.bars[b]);
    });
    return order;
}

void TornadoChart::DrawOnImage(Canvas& picture, int width, int height) {
    DrawWhitePicture(picture, width, height, [this](TKpPrintObject& po, float w, float h) {
        DrawChart(po, 0.0f, 0.0f, w, h);
    });
}

double TornadoChart::X(const Plot& plot, double roe) const {
    return plot.left + (roe - AxisMin) / (AxisMax - AxisMin) * (plot.right - plot.left);
}

std::string TornadoChart::Percent(double value, int decimals) const {
    std::string pattern = "#,##0";
    if (decimals > 0) {
        pattern += '.';
        pattern.append(static_cast<std::size_t>(decimals), '0');
    }
    return FormatFloat(pattern + "%", value, Format.decimalSeparator, Format.thousandSeparator);
}

void TornadoChart::DrawChart(TKpPrintObject& po, float left, float top, float width, float height) {
    const double L = left;
    const double T = top;
    const double R = L + width;
    const double B = T + height;
    AxisMin = AxisMax = 0.0;

    po.SetBrushStyle(BrushStyle::Solid);
    po.SetBrushColor(clWhite);
    po.FillRect(left, top, f(R), f(B));

    po.SetFont(ChartFont(9, fsBold));
    po.WriteCenteredAt(FittedText(po, data_.title, width - 2 * kPad), f(L + width / 2.0),
                       f(T + kPad));
    const double titleBottom = T + kPad + po.LineHeight();
    po.SetFont(ChartFont(8));
    const double line = po.LineHeight();

    const std::vector<std::size_t> order = BarOrder(data_);
    double nameWidth = 0.0;
    double endLabelWidth = 0.0;
    double lowest = data_.mean;
    double highest = data_.mean;
    bool anyEnd = false;
    for (const TornadoBar& bar : data_.bars) {
        nameWidth = std::max(nameWidth, static_cast<double>(po.TextWidth(bar.name)));
        for (const double end : {bar.low, bar.high}) {
            if (std::isfinite(end)) {
                lowest = std::min(lowest, end);
                highest = std::max(highest, end);
                anyEnd = true;
            }
        }
        endLabelWidth = std::max({endLabelWidth, static_cast<double>(po.TextWidth(bar.lowLabel)),
                                  static_cast<double>(po.TextWidth(bar.highLabel))});
    }

    const double nameRight = L + kPad + nameWidth;
    const Plot plot{nameRight + 0.1, titleBottom + line + 0.06, R - kPad,
                    B - kPad - 2 * line - 0.13};
    const bool room = plot.right - plot.left > 0.5 && plot.bottom - plot.top > 0.2;
    if (anyEnd && room && std::isfinite(data_.mean)) {
        if (highest - lowest < 1e-9) {
            lowest -= 1.0;
            highest += 1.0;
        }
        // The end labels are written beyond the bars' ends: the plot keeps room for them on
        // both sides, but at least half its width for the bars.
        const double plotWidth = plot.right - plot.left;
        const double side = std::min(endLabelWidth + 2 * kLabelGap, plotWidth / 4);
        const double perPercent = (plotWidth - 2 * side) / (highest - lowest);
        AxisMin = lowest - side / perPercent;
        AxisMax = highest + side / perPercent;

        const RowLabels labels = EndLabels(po, plot, order);
        DrawAxis(po, plot, L, R, labels);
        DrawBars(po, plot, order, nameRight, labels);

        // The mean as a vertical line over the bars, named above the plot.
        const double meanX = X(plot, data_.mean);
        po.SetPenStyle(PenStyle::Solid);
        po.SetPenColor(clBlack);
        po.SetLineWidth(po.CanvasMode() ? 1 : 6);
        po.MoveTo(f(meanX), f(plot.top));
        po.LineTo(f(meanX), f(plot.bottom));
        po.SetLineWidth(1);
        const std::string meanText = "Mean ROE " + Percent(data_.mean, 1);
        const double half = po.TextWidth(meanText) / 2.0;
        po.WriteCenteredAt(meanText, f(std::clamp(meanX, L + kPad + half, R - kPad - half)),
                           f(titleBottom + 0.03));
        DrawLegend(po, L + width / 2.0, B - kPad - line);
    }

    // Frames: on paper widths are printer pixels, so they are drawn four times as wide.
    po.SetPenStyle(PenStyle::Solid);
    po.SetPenColor(clBlack);
    const int b = po.CanvasMode() ? 1 : 4;
    if (room) {
        po.DrawBox(b, f(plot.left), f(plot.top), f(plot.right), f(plot.bottom));
    }
    po.DrawBox(2 * b, left, top, f(R), f(B));
    po.SetLineWidth(1);
}

void TornadoChart::DrawAxis(TKpPrintObject& po, const Plot& plot, double boxLeft, double boxRight,
                            const RowLabels& labels) {
    const double perPercent = (plot.right - plot.left) / (AxisMax - AxisMin);
    const AxisStep axis = ChooseAxisStep(AxisMax - AxisMin, perPercent, [&](int decimals) {
        return std::max(po.TextWidth(Percent(AxisMin, decimals)),
                        po.TextWidth(Percent(AxisMax, decimals)));
    });
    const double first = std::ceil(AxisMin / axis.step);
    const double last = std::floor(AxisMax / axis.step);
    po.SetLineWidth(1);
    // Counted in whole ticks: at ROE values too large for a step to change them, adding one to
    // the tick's number would never reach the last.
    for (int i = 0; i < kMaxTicks && first + i <= last; ++i) {
        const double value = (first + i) * axis.step;
        const double x = X(plot, value);
        po.SetPenColor(clGray);
        po.SetPenStyle(PenStyle::Dot);
        DrawGridLine(po, plot, x, labels);
        po.SetPenColor(clBlack);
        po.SetPenStyle(PenStyle::Solid);
        po.MoveTo(f(x), f(plot.bottom));
        po.LineTo(f(x), f(plot.bottom + 0.05));
        // A label that would cross the frame is left out; the step keeps the others apart.
        const std::string text = Percent(value == 0.0 ? 0.0 : value, axis.decimals);
        const double half = po.TextWidth(text) / 2.0;
        if (x - half >= boxLeft + 0.02 && x + half <= boxRight - 0.02) {
            po.WriteCenteredAt(text, f(x), f(plot.bottom + 0.07));
        }
    }
}

void TornadoChart::DrawGridLine(TKpPrintObject& po, const Plot& plot, double x,
                                const RowLabels& labels) {
    double from = plot.top;
    if (po.CanvasMode()) {
        for (const std::vector<EndLabel>& row : labels) {
            for (const EndLabel& label : row) {
                if (x < label.left - kGridGap || x > label.right + kGridGap) {
                    continue;
                }
                if (label.top - kGridGap > from) {
                    po.MoveTo(f(x), f(from));
                    po.LineTo(f(x), f(label.top - kGridGap));
                }
                from = std::max(from, label.bottom + kGridGap);
            }
        }
    }
    if (from < plot.bottom) {
        po.MoveTo(f(x), f(from));
        po.LineTo(f(x), f(plot.bottom));
    }
}

TornadoChart::RowLabels TornadoChart::EndLabels(TKpPrintObject& po, const Plot& plot,
                                                const std::vector<std::size_t>& order) const {
    const double line = po.LineHeight();
    const double rowHeight = (plot.bottom - plot.top) / static_cast<double>(order.size());
    RowLabels rows;
    for (std::size_t row = 0; row < order.size(); ++row) {
        const TornadoBar& bar = data_.bars[order[row]];
        const double centre = plot.top + (static_cast<double>(row) + 0.5) * rowHeight;
        const double textY = centre - line / 2;
        const bool hasLow = std::isfinite(bar.low);
        const bool hasHigh = std::isfinite(bar.high);
        // Each end's label lies outside the bar, on the side away from the other end; where the
        // plot is too narrow for it there, it is moved in over the bar rather than out of it.
        const auto place = [&](double end, double other, const std::string& text) {
            const double x = X(plot, end);
            const double width = po.TextWidth(text);
            const double start = end <= other ? x - kLabelGap - width : x + kLabelGap;
            const double inside =
                std::max(plot.left + 0.02, std::min(start, plot.right - 0.02 - width));
            return EndLabel{text, inside, textY, inside + width, textY + line};
        };
        std::vector<EndLabel>& labels = rows.emplace_back();
        if (hasLow) {
            labels.push_back(place(bar.low, hasHigh ? bar.high : data_.mean, bar.lowLabel));
        }
        if (hasHigh) {
            labels.push_back(place(bar.high, hasLow ? bar.low : data_.mean, bar.highLabel));
        }
    }
    return rows;
}

void TornadoChart::DrawBars(TKpPrintObject& po, const Plot& plot,
                            const std::vector<std::size_t>& order, double nameRight,
                            const RowLabels& labels) {
    const double line = po.LineHeight();
    const double rowHeight = (plot.bottom - plot.top) / static_cast<double>(order.size());
    const double barHeight = std::min(0.6 * rowHeight, kMaxBarHeight);
    const auto fill = [&](double from, double to, double top, Color colour) {
        po.SetBrushColor(colour);
        po.FillRect(f(std::min(from, to)), f(top), f(std::max(from, to)), f(top + barHeight));
    };
    for (std::size_t row = 0; row < order.size(); ++row) {
        const TornadoBar& bar = data_.bars[order[row]];
        const double centre = plot.top + (static_cast<double>(row) + 0.5) * rowHeight;
        const double top = centre - barHeight / 2;
        const bool hasLow = std::isfinite(bar.low);
        const bool hasHigh = std::isfinite(bar.high);
        // The two colours meet at the mean, or at the end nearer to it when the whole bar lies
        // on one side of it.
        double split = data_.mean;
        if (hasLow && hasHigh) {
            split = std::clamp(split, std::min(bar.low, bar.high), std::max(bar.low, bar.high));
        }
        if (hasLow) {
            fill(X(plot, bar.low), X(plot, split), top, kTornadoLowColour);
        }
        if (hasHigh) {
            fill(X(plot, split), X(plot, bar.high), top, kTornadoHighColour);
        }
        po.SetBrushColor(clWhite);

        po.WriteRightAt(bar.name, f(nameRight), f(centre - line / 2));
        for (const EndLabel& label : labels[row]) {
            po.WriteAt(label.text, f(label.left), f(label.top));
        }
    }
}

void TornadoChart::DrawLegend(TKpPrintObject& po, double centre, double y) {
    const double line = po.LineHeight();
    const double square = 0.8 * line;
    const std::string lowText = "Price in its lowest tenth";
    const std::string highText = "Price in its highest tenth";
    const double gap = 0.25;
    const double total = 2 * (square + 0.05) + po.TextWidth(lowText) + gap + po.TextWidth(highText);
    double x = centre - total / 2;
    for (const auto& [colour, text] :
         {std::pair{kTornadoLowColour, lowText}, std::pair{kTornadoHighColour, highText}}) {
        po.SetBrushColor(colour);
        po.FillRect(f(x), f(y + 0.1 * line), f(x + square), f(y + 0.1 * line + square));
        po.SetBrushColor(clWhite);
        x += square + 0.05;
        po.WriteAt(text, f(x), f(y));
        x += po.TextWidth(text) + gap;
    }
}

} // namespace korva
