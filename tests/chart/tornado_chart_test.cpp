// The risk drivers' tornado chart, checked through what it draws on a recording surface: the order
// of the bars, where their ends and the mean line fall, and that every label stays inside the
// frame without touching its neighbours.
#include "chart/recording_canvas.h"
#include "chart/tornado_chart.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace korva {
namespace {

using test::DrawOp;
using test::RecordingCanvas;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TornadoBar Bar(const std::string& name, double low, double high) {
    return {name, name + " low", name + " high", low, high};
}

// Width of a recorded text in pixels with the recording surface's metrics.
double TextWidth(const DrawOp& op) {
    return static_cast<double>(op.text.size()) * op.font.size * 96 / 144;
}
double TextHeight(const DrawOp& op) {
    return op.font.size * 96.0 / 72.0;
}

class TornadoChartTest : public ::testing::Test {
protected:
    void Draw(int width = 640, int height = 300) {
        canvas.ops.clear();
        chart.DrawOnImage(canvas, width, height);
    }
    std::vector<DrawOp> Ops(DrawOp::Kind kind) const {
        std::vector<DrawOp> found;
        std::copy_if(canvas.ops.begin(), canvas.ops.end(), std::back_inserter(found),
                     [&](const DrawOp& op) { return op.kind == kind; });
        return found;
    }
    const DrawOp* Text(const std::string& text) const {
        for (const DrawOp& op : canvas.ops) {
            if (op.kind == DrawOp::Text && op.text == text) {
                return &op;
            }
        }
        return nullptr;
    }
    // The filled segments of the bar whose name is written level with them.
    std::vector<DrawOp> Segments(const std::string& name) const {
        const DrawOp* label = Text(name);
        std::vector<DrawOp> found;
        if (label == nullptr) {
            return found;
        }
        const double centre = label->y + TextHeight(*label) / 2;
        for (const DrawOp& op : Ops(DrawOp::FillRect)) {
            if ((op.brushColor == kTornadoLowColour || op.brushColor == kTornadoHighColour) &&
                op.y <= centre && op.y2 >= centre) {
                found.push_back(op);
            }
        }
        return found;
    }
    // The axis labels: the texts below the plot ending in a percent sign.
    std::vector<DrawOp> AxisLabels() const {
        std::vector<DrawOp> labels;
        for (const DrawOp& op : Ops(DrawOp::Text)) {
            if (!op.text.empty() && op.text.back() == '%' && op.text.rfind("Mean", 0) != 0) {
                labels.push_back(op);
            }
        }
        std::sort(labels.begin(), labels.end(),
                  [](const DrawOp& a, const DrawOp& b) { return a.x < b.x; });
        return labels;
    }
    // The solid vertical line drawn over the bars: the first long one, as the frames come last
    // and the ticks are short.
    const DrawOp* MeanLine() const {
        for (const DrawOp& op : canvas.ops) {
            if (op.kind == DrawOp::LineTo && op.x == op.x2 && op.penStyle == PenStyle::Solid &&
                op.y2 - op.y > 50) {
                return &op;
            }
        }
        return nullptr;
    }

    TornadoData data;
    TornadoChart chart{data};
    RecordingCanvas canvas;
};

TEST(TornadoChartOrder, WidestBarFirstMissingEndsLastTiesKeepTheirOrder) {
    struct Case {
        std::vector<TornadoBar> bars;
        std::vector<std::size_t> order;
    };
    const Case cases[] = {
        {{Bar("a", 9, 11), Bar("b", -5, 25), Bar("c", 14, 6)}, {1, 2, 0}},
        // Widths count whichever end is higher.
        {{Bar("a", 30, 0), Bar("b", 0, 20)}, {0, 1}},
        {{Bar("a", kNaN, 3), Bar("b", 1, 1), Bar("c", 0, 2)}, {2, 1, 0}},
        {{Bar("a", 1, 3), Bar("b", 5, 3), Bar("c", 2, 4)}, {0, 1, 2}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        TornadoData data;
        data.bars = c.bars;
        EXPECT_EQ(TornadoChart::BarOrder(data), c.order);
    }
}

TEST_F(TornadoChartTest, BarsRunBetweenTheirMeansWidestOnTopAroundTheMeanLine) {
    data.title = "Scenario 1";
    data.mean = 10.0;
    data.bars = {Bar("Basis", 8, 13), Bar("Futures", -5, 25), Bar("Feed", 14, 6)};
    Draw();

    const DrawOp* futures = Text("Futures");
    const DrawOp* feed = Text("Feed");
    const DrawOp* basis = Text("Basis");
    ASSERT_TRUE(futures && feed && basis);
    EXPECT_LT(futures->y, feed->y);
    EXPECT_LT(feed->y, basis->y);

    // The widest bar gives the scale; the others and the mean line must follow it.
    const std::vector<DrawOp> wide = Segments("Futures");
    ASSERT_EQ(wide.size(), 2u);
    const double x0 = std::min(wide[0].x, wide[1].x);
    const double x1 = std::max(wide[0].x2, wide[1].x2);
    const auto pixel = [&](double roe) { return x0 + (roe + 5.0) / 30.0 * (x1 - x0); };

    const DrawOp* mean = MeanLine();
    ASSERT_NE(mean, nullptr);
    EXPECT_NEAR(mean->x, pixel(10.0), 1.5);

    struct Expected {
        const char* name;
        double low, high;
    };
    for (const Expected& e :
         {Expected{"Futures", -5, 25}, Expected{"Feed", 14, 6}, Expected{"Basis", 8, 13}}) {
        const std::vector<DrawOp> segments = Segments(e.name);
        ASSERT_EQ(segments.size(), 2u) << e.name;
        for (const DrawOp& s : segments) {
            // Each colour runs from its own end to the mean.
            const double end = s.brushColor == kTornadoLowColour ? e.low : e.high;
            EXPECT_NEAR(std::min(s.x, s.x2), pixel(std::min(end, 10.0)), 1.5) << e.name;
            EXPECT_NEAR(std::max(s.x, s.x2), pixel(std::max(end, 10.0)), 1.5) << e.name;
        }
        // The end labels lie beyond the ends, never on the bar.
        const DrawOp* lowLabel = Text(std::string(e.name) + " low");
        const DrawOp* highLabel = Text(std::string(e.name) + " high");
        ASSERT_TRUE(lowLabel && highLabel) << e.name;
        if (e.low < e.high) {
            EXPECT_LE(lowLabel->x + TextWidth(*lowLabel), pixel(e.low)) << e.name;
            EXPECT_GE(highLabel->x, pixel(e.high)) << e.name;
        } else {
            EXPECT_GE(lowLabel->x, pixel(e.low)) << e.name;
            EXPECT_LE(highLabel->x + TextWidth(*highLabel), pixel(e.high)) << e.name;
        }
    }
    EXPECT_NE(Text("Mean ROE 10.0%"), nullptr);
    EXPECT_NE(Text("Scenario 1"), nullptr);
}

// Over ranges wide and narrow, positive and negative, and boxes large and small: every text lies
// inside the frame, the axis has labels, and no two of them touch.
TEST_F(TornadoChartTest, LabelsStayInsideTheFrameAndApart) {
    struct Case {
        double mean;
        std::vector<TornadoBar> bars;
        int width, height;
    };
    const Case cases[] = {
        {10.0, {Bar("Barley Price", 14, 6), Bar("Future Price", -5, 25)}, 640, 300},
        {80.0, {Bar("Future Price", -300, 520), Bar("Basis", 60, 95)}, 640, 300},
        {10.0, {Bar("Currency", 9.99, 10.01)}, 640, 300},
        {-42.0, {Bar("Canadian Price", -80, -10), Bar("Barley Price", -45, -40)}, 420, 220},
        {5.0, {Bar("Basis", 5, 5)}, 640, 300},
        {1234.5, {Bar("Future Price", -9876.5, 12345.6), Bar("Basis", 1000, 1500)}, 420, 260},
    };
    for (const Case& c : cases) {
        data.mean = c.mean;
        data.bars = c.bars;
        // A title wider than the box is cut short rather than cross the frame.
        data.title = "What drives the return on equity of scenario 4 of the herd bought in May";
        Draw(c.width, c.height);
        const std::string what = "range around " + std::to_string(c.mean);

        for (const DrawOp& op : Ops(DrawOp::Text)) {
            EXPECT_GE(op.x, 0) << op.text << ", " << what;
            EXPECT_LE(op.x + TextWidth(op), c.width) << op.text << ", " << what;
            EXPECT_GE(op.y, 0) << op.text << ", " << what;
            EXPECT_LE(op.y + TextHeight(op), c.height) << op.text << ", " << what;
        }
        const std::vector<DrawOp> labels = AxisLabels();
        ASSERT_GE(labels.size(), 2u) << what;
        for (std::size_t i = 1; i < labels.size(); ++i) {
            EXPECT_GT(labels[i].x, labels[i - 1].x + TextWidth(labels[i - 1]))
                << labels[i - 1].text << " and " << labels[i].text << ", " << what;
            EXPECT_EQ(labels[i].y, labels[0].y);
        }
        EXPECT_LT(chart.AxisMin, chart.AxisMax) << what;
        for (const TornadoBar& bar : c.bars) {
            EXPECT_LE(chart.AxisMin, std::min(bar.low, bar.high)) << what;
            EXPECT_GE(chart.AxisMax, std::max(bar.low, bar.high)) << what;
        }
    }
}

// On screen a dotted grid line that passes an end label stops short of the label's cell, so the
// number stays readable rather than seeming to be struck through.
TEST_F(TornadoChartTest, GridLinesStopShortOfTheEndLabelsOnScreen) {
    struct Case {
        double mean;
        std::vector<TornadoBar> bars;
        int width;
    };
    const Case cases[] = {
        {210.41,
         {{"Future Price", "0.94", "1.15", 149.03, 257.67},
          {"Basis", "0.05", "0.25", 169.98, 244.0},
          {"Currency", "0.85", "0.95", 233.04, 187.82}},
         350},
        {369.39,
         {{"Future Price", "0.92", "1.14", 301.5, 431.0},
          {"Basis", "0.05", "0.25", 330.2, 402.0},
          {"Barley Price", "2.00", "4.00", 375.0, 362.0}},
         420},
    };
    for (const Case& c : cases) {
        data.mean = c.mean;
        data.bars = c.bars;
        Draw(c.width, 250);
        std::vector<DrawOp> grid;
        for (const DrawOp& line : Ops(DrawOp::LineTo)) {
            if (line.penStyle == PenStyle::Dot && line.x == line.x2) {
                grid.push_back(line);
            }
        }
        ASSERT_FALSE(grid.empty()) << c.mean;
        int passed = 0; // end labels a grid line runs past
        for (const TornadoBar& bar : c.bars) {
            for (const std::string& text : {bar.lowLabel, bar.highLabel}) {
                const DrawOp* label = Text(text);
                ASSERT_NE(label, nullptr) << text;
                const double left = label->x, right = label->x + TextWidth(*label);
                const double top = label->y, bottom = label->y + TextHeight(*label);
                for (const DrawOp& line : grid) {
                    if (line.x < left || line.x > right) {
                        continue;
                    }
                    ++passed;
                    const double from = std::min(line.y, line.y2), to = std::max(line.y, line.y2);
                    EXPECT_TRUE(to < top - 1 || from > bottom + 1)
                        << "grid at x " << line.x << " from " << from << " to " << to << " crosses "
                        << text << " (" << top << " to " << bottom << ")";
                }
            }
        }
        EXPECT_GT(passed, 0) << "no grid line passes a label at " << c.mean;
    }
}

// ROE values so large that a tick step no longer changes them still give a finished drawing.
TEST_F(TornadoChartTest, HugeValuesWithATinySpreadFinish) {
    // 2048 apart: the spacing of neighbouring doubles at 1e19.
    data.mean = 1e19;
    data.bars = {Bar("Basis", 1e19, 1e19 + 2048), Bar("Currency", 1e19 - 2048, 1e19)};
    Draw();
    EXPECT_LT(chart.AxisMin, chart.AxisMax);
    EXPECT_NE(Text("Basis"), nullptr);
}

TEST_F(TornadoChartTest, AMissingEndDrawsOnlyTheOtherHalf) {
    data.mean = 10.0;
    data.bars = {Bar("Futures", -5, 25), Bar("Basis", 4, kNaN)};
    Draw();
    const std::vector<DrawOp> segments = Segments("Basis");
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].brushColor, kTornadoLowColour);
    EXPECT_NE(Text("Basis low"), nullptr);
    EXPECT_EQ(Text("Basis high"), nullptr);
    // The whole bar ranks first although its swing is narrower than nothing.
    EXPECT_LT(Text("Futures")->y, Text("Basis")->y);
}

TEST_F(TornadoChartTest, WithoutBarsOnlyTheTitleAndFramesAreDrawn) {
    data.title = "Scenario 2";
    for (const auto& bars : {std::vector<TornadoBar>{}, {Bar("Basis", kNaN, kNaN)}}) {
        data.bars = bars;
        Draw();
        std::vector<std::string> texts;
        for (const DrawOp& op : Ops(DrawOp::Text)) {
            texts.push_back(op.text);
        }
        EXPECT_EQ(texts, (std::vector<std::string>{"Scenario 2"}));
        EXPECT_EQ(chart.AxisMin, chart.AxisMax);
        for (const DrawOp& fill : Ops(DrawOp::FillRect)) {
            EXPECT_EQ(fill.brushColor, clWhite);
        }
    }
}

TEST(TornadoChartAxis, StepIsTheSmallestNiceStepThatKeepsLabelsApart) {
    struct Case {
        double range, perPercent, labelWidth;
        double step;
        int decimals;
    };
    const Case cases[] = {
        {30.0, 0.2, 0.3, 5.0, 0}, // 2 % would be 0.4 in: too close for 0.3 + 0.12
        {30.0, 0.5, 0.3, 1.0, 0}, // 1 % is 0.5 in
        {820.0, 0.006, 0.3, 100.0, 0}, {0.02, 200.0, 0.4, 0.005, 3}, {2.0, 2.0, 0.3, 0.5, 1},
    };
    for (const Case& c : cases) {
        const TornadoChart::AxisStep step =
            TornadoChart::ChooseAxisStep(c.range, c.perPercent, [&](int) { return c.labelWidth; });
        EXPECT_DOUBLE_EQ(step.step, c.step) << c.range;
        EXPECT_EQ(step.decimals, c.decimals) << c.range;
    }
}

} // namespace
} // namespace korva
