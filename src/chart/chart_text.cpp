/*
 * Puts chart data into sentences: each public function walks its curves or bars, has Percent()
 * write the figures and joins the parts with AppendSentence(). Curves without results are left
 * out.
 */
#include "chart/chart_text.h"

#include "data/number_format.h"
#include "evaluation/analysis_table.h"

#include <cmath>

namespace korva {

namespace {

// NaN and infinity become words, so a sentence stays readable when a figure is missing.
std::string Percent(double value, const FormatSettings& format) {
    if (!std::isfinite(value)) {
        return "no value";
    }
    return FormatFloat("#,##0.00%", value, format.decimalSeparator, format.thousandSeparator);
}

// The space goes only between sentences, so the first one starts clean, as when a tornado chart
// has no title.
void AppendSentence(std::string& text, const std::string& sentence) {
    if (!text.empty()) {
        text += ' ';
    }
    text += sentence;
}

} // namespace

std::string RoeChartDescription(const std::vector<ChartCurve>& curves,
                                const FormatSettings& format) {
    std::string text;
    for (const ChartCurve& curve : curves) {
        // The null test guards the LevelAt() calls below. If every curve is skipped, `text` stays
        // empty and the fallback sentence is returned.
        if (!curve.hasResults || curve.profile == nullptr) {
            continue;
        }
        AppendSentence(text, curve.label + ": mean ROE " + Percent(curve.mean, format) +
                                 "; 10% chance of an ROE below " +
                                 Percent(LevelAt(curve.profile, 10.0), format) +
                                 ", 90% chance below " +
                                 Percent(LevelAt(curve.profile, 90.0), format) + ".");
    }
    return text.empty() ? std::string("No results to show yet.") : text;
}

std::string TornadoDescription(const TornadoData& data, const FormatSettings& format) {
    std::string text = data.title.empty() ? std::string() : data.title + ".";
    AppendSentence(text, "Mean ROE " + Percent(data.mean, format) + ".");
    // BarOrder() yields indices into data.bars, so the bars themselves stay unsorted.
    for (const std::size_t i : TornadoChart::BarOrder(data)) {
        const TornadoBar& bar = data.bars[i];
        AppendSentence(text, bar.name + ": mean ROE " + Percent(bar.low, format) +
                                 " in its lowest tenth, " + Percent(bar.high, format) +
                                 " in its highest tenth.");
    }
    return text;
}

} // namespace korva
