// The ROE chart, checked through what it draws on a recording surface (the window's picture)
// and what it records on a report page.
#include "chart/recording_canvas.h"
#include "chart/sim_chart.h"
#include "print/print_object.h"
#include "risk/scenario_results.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace korva {
namespace {

using test::DrawOp;
using test::RecordingCanvas;

constexpr int kPictureWidth = 481; // 5.01 inches at 96 pixels per inch
constexpr int kPictureHeight = 300;

class SimChartTest : public ::testing::Test {
protected:
    // Slot `slot` gets a profile rising evenly from `lowest` (point 1) to `highest` (point 1000).
    void FillSlot(int slot, double lowest, double highest) {
        SimulationResult result;
        for (int i = 1; i <= 1000; ++i) {
            result.profileB[static_cast<std::size_t>(i)] =
                lowest + (highest - lowest) * (i - 1) / 999.0;
        }
        result.iterations = 10000;
        results.store(slot, result);
    }

    void DrawOnPicture() { chart.DrawOnImage(canvas, kPictureWidth, kPictureHeight); }

    // Records the chart in the box (left, top, width, height inches) of a report page and
    // returns that page; null when the page could not be started.
    const TKpPageList* DrawOnReportPage(float left, float top, float width, float height) {
        if (!reportObject.Start()) {
            return nullptr;
        }
        chart.PrintObject = &reportObject;
        chart.DrawChart(left, top, width, height);
        return reportObject.Document().ActivePages->GetPage(1);
    }

    std::vector<DrawOp> Ops(DrawOp::Kind kind) const {
        std::vector<DrawOp> found;
        std::copy_if(canvas.ops.begin(), canvas.ops.end(), std::back_inserter(found),
                     [&](const DrawOp& op) { return op.kind == kind; });
        return found;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const DrawOp& op : Ops(DrawOp::Text)) {
            texts.push_back(op.text);
        }
        return texts;
    }
    const DrawOp& Text(const std::string& text) const {
        const auto it = std::find_if(canvas.ops.begin(), canvas.ops.end(), [&](const DrawOp& op) {
            return op.kind == DrawOp::Text && op.text == text;
        });
        EXPECT_NE(it, canvas.ops.end()) << text;
        return *it;
    }
    // The lines drawn with the dotted grid pen.
    std::vector<DrawOp> GridLines() const {
        std::vector<DrawOp> lines;
        for (const DrawOp& op : Ops(DrawOp::LineTo)) {
            if (op.penStyle == PenStyle::Dot) {
                lines.push_back(op);
            }
        }
        return lines;
    }
    // Pixel geometry of the plot area on the picture.
    struct Plot {
        double left, top, width, height, bottom;
    };
    static Plot PicturePlot() {
        const double w = kPictureWidth / 96.0;
        const double h = kPictureHeight / 96.0;
        return {96 * 0.18 * w, 96 * 0.1 * h, 96 * 0.8 * w, 96 * 0.78 * h,
                96 * (0.1 * h + 0.78 * h)};
    }

    ScenarioResults results{6};
    TSimChart chart{results};
    RecordingCanvas canvas;
    test::FakePrintPlatform reportPlatform;
    TKpPrintObject reportObject{&reportPlatform};
};

TEST_F(SimChartTest, WithoutResultsOnlyTheBoxTitlesAndFramesAreDrawn) {
    DrawOnPicture();

    EXPECT_EQ(chart.XMin, 0.0);
    EXPECT_EQ(chart.XMax, 0.0);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Annualized Return on Equity (ROE)",
                                                 "% Return on Equity", "Probability"}));
    EXPECT_EQ(Text("Probability").rotationTenths, 900);
    EXPECT_EQ(Text("% Return on Equity").rotationTenths, 0);

    // The picture is whitened, then the box filled with the same white brush.
    const std::vector<DrawOp> fills = Ops(DrawOp::FillRect);
    ASSERT_EQ(fills.size(), 2u);
    for (const DrawOp& fill : fills) {
        EXPECT_EQ(fill.brushColor, clWhite);
        EXPECT_EQ(fill.x, 0);
        EXPECT_EQ(fill.y, 0);
        EXPECT_NEAR(fill.x2, kPictureWidth, 1);
        EXPECT_NEAR(fill.y2, kPictureHeight, 1);
    }

    // Two frames of four solid black lines: the plot frame 1 pixel wide, the outer one 2.
    const std::vector<DrawOp> lines = Ops(DrawOp::LineTo);
    ASSERT_EQ(lines.size(), 8u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].penWidth, i < 4 ? 1 : 2);
        EXPECT_EQ(lines[i].penColor, clBlack);
        EXPECT_EQ(lines[i].penStyle, PenStyle::Solid);
    }
    const Plot plot = PicturePlot();
    EXPECT_NEAR(lines[0].x, plot.left, 1);
    EXPECT_NEAR(lines[0].y, plot.top, 1);
    EXPECT_NEAR(lines[1].x2, plot.left + plot.width, 1);
    EXPECT_NEAR(lines[1].y2, plot.bottom, 1);
    EXPECT_EQ(canvas.penWidth(), 1);
}

// Slots without results count with their zeros in the range and keep their legend entries, but
// draw no curve: a vertical line at ROE 0 would claim an ROE of 0 for certain.
TEST_F(SimChartTest, OneSlotWithResultsScalesTheAxisAndDrawsItsCurveAndAllSixLegendEntries) {
    FillSlot(3, -40.0, 120.0);
    DrawOnPicture();

    EXPECT_DOUBLE_EQ(chart.XMin, -40.0);
    EXPECT_DOUBLE_EQ(chart.XMax, 120.0);
    EXPECT_EQ(chart.YMin, 0.0);
    EXPECT_EQ(chart.YMax, 100.0);

    const Plot plot = PicturePlot();
    const double lineHeight = 7 * 96 / 72; // the legend's 7-point font on the fake surface

    std::vector<DrawOp> legend;
    for (const DrawOp& op : Ops(DrawOp::Text)) {
        if (op.text.rfind("Scenario ", 0) == 0) {
            legend.push_back(op);
        }
    }
    ASSERT_EQ(legend.size(), 6u);
    for (int s = 1; s <= 6; ++s) {
        const DrawOp& entry = legend[static_cast<std::size_t>(s - 1)];
        EXPECT_EQ(entry.text, "Scenario " + std::to_string(s));
        EXPECT_EQ(entry.y - legend[0].y, (s - 1) * static_cast<int>(lineHeight));
    }

    for (int s = 1; s <= 6; ++s) {
        std::vector<DrawOp> curve;
        for (const DrawOp& op : Ops(DrawOp::LineTo)) {
            if (op.penColor == ScenarioColours[static_cast<std::size_t>(s)] &&
                op.penStyle == PenStyle::Solid) {
                curve.push_back(op);
            }
        }
        if (s == 3) {
            // 999 segments of the curve, then the legend's short line.
            ASSERT_EQ(curve.size(), 1000u);
            const DrawOp& first = curve.front();
            const DrawOp& last = curve[998];
            EXPECT_NEAR(first.y, plot.bottom - 0.001 * plot.height, 1);
            EXPECT_NEAR(last.y2, plot.top, 1);
            EXPECT_NEAR(first.x, plot.left, 1);
            EXPECT_NEAR(last.x2, plot.left + plot.width, 1);
        } else {
            ASSERT_EQ(curve.size(), 1u) << "scenario " << s; // the legend's line only
        }
        // The legend line lies left of its entry, at half a line below its top.
        const DrawOp& mark = curve.back();
        const DrawOp& entry = legend[static_cast<std::size_t>(s - 1)];
        EXPECT_LT(mark.x2, mark.x);
        EXPECT_LT(mark.x, entry.x);
        EXPECT_NEAR(mark.y, entry.y + lineHeight / 2, 1);
    }
}

// A scenario that was run draws its curve even when every ROE is exactly 0 (a vertical line at
// 0); only slots that were never run go without one.
TEST_F(SimChartTest, ARunWhoseEveryROEIsZeroStillDrawsItsCurve) {
    FillSlot(1, -40.0, 120.0);
    FillSlot(2, 0.0, 0.0);
    DrawOnPicture();

    const Plot plot = PicturePlot();
    const double zero = plot.left + 40.0 / 160.0 * plot.width;
    std::vector<DrawOp> curve;
    for (const DrawOp& op : Ops(DrawOp::LineTo)) {
        if (op.penColor == ScenarioColours[2] && op.penStyle == PenStyle::Solid) {
            curve.push_back(op);
        }
    }
    ASSERT_EQ(curve.size(), 1000u); // 999 segments, then the legend's line
    EXPECT_NEAR(curve.front().x, zero, 1);
    EXPECT_NEAR(curve[998].x2, zero, 1);
}

TEST_F(SimChartTest, ValueAxisRunsDownFromZeroInStepsAndUpAgainFromZero) {
    // With the fake's 7-point labels "175%" is 18 pixels wide, so 21.4 labels fit the plot and
    // the range of 200 gives a raw step of 9.4: the step is 10.
    FillSlot(1, -25.0, 175.0);
    DrawOnPicture();

    const Plot plot = PicturePlot();
    const double zero = plot.left + 25.0 / 200.0 * plot.width;
    const double spacing = 10.0 / 200.0 * plot.width;

    // The vertical grid lines reach below the plot; the horizontal ones start left of it.
    std::vector<DrawOp> vertical;
    for (const DrawOp& line : GridLines()) {
        if (line.x == line.x2) {
            vertical.push_back(line);
        }
    }
    ASSERT_EQ(vertical.size(), 18u + 3u);
    // Upwards: 0, 10, ..., 170 (v < 175); downwards: 0, -10, -20 (v = -25, -15, -5).
    for (int j = 0; j < 18; ++j) {
        EXPECT_NEAR(vertical[static_cast<std::size_t>(j)].x, zero + j * spacing, 1) << j;
    }
    for (int j = 0; j < 3; ++j) {
        EXPECT_NEAR(vertical[static_cast<std::size_t>(18 + j)].x, zero - j * spacing, 1) << j;
    }
    for (const DrawOp& line : vertical) {
        EXPECT_NEAR(line.y, plot.top, 1);
        EXPECT_NEAR(line.y2, plot.bottom + 0.02 * plot.height, 1);
    }

    std::vector<std::string> labels;
    for (const DrawOp& op : Ops(DrawOp::Text)) {
        if (op.y > plot.bottom) {
            labels.push_back(op.text);
        }
    }
    labels.erase(labels.begin()); // the horizontal axis title
    EXPECT_EQ(labels, (std::vector<std::string>{"0",   "10",  "20",  "30",  "40",  "50",  "60",
                                                "70",  "80",  "90",  "100", "110", "120", "130",
                                                "140", "150", "160", "170", "0",   "-10", "-20"}));
    // "-20" is centred on its line.
    const DrawOp& minus20 = Text("-20");
    EXPECT_NEAR(minus20.x + 3 * 7 * 96 / 144 / 2.0, zero - 2 * spacing, 2);

    // Eleven probability lines 0 % .. 100 %, labels ending left of the plot.
    std::vector<DrawOp> horizontal;
    for (const DrawOp& line : GridLines()) {
        if (line.y == line.y2) {
            horizontal.push_back(line);
        }
    }
    ASSERT_EQ(horizontal.size(), 11u);
    EXPECT_NEAR(horizontal[0].y, plot.bottom, 1);
    EXPECT_NEAR(horizontal[10].y, plot.top, 1);
    EXPECT_NEAR(horizontal[5].x, plot.left - 0.02 * plot.width, 1);
    const DrawOp& fifty = Text("50%");
    EXPECT_NEAR(fifty.x + 3 * 7 * 96 / 144, plot.left - 0.01 * plot.width, 2);
}

TEST_F(SimChartTest, WhenEveryCurveStartsAboveZeroTicksSitAtTheirTruePositions) {
    for (int s = 1; s <= 6; ++s) {
        FillSlot(s, 12.0 + s, 60.0 + 10 * s);
    }
    DrawOnPicture();
    ASSERT_DOUBLE_EQ(chart.XMin, 13.0);
    ASSERT_DOUBLE_EQ(chart.XMax, 120.0);

    const Plot plot = PicturePlot();
    std::vector<DrawOp> vertical;
    for (const DrawOp& line : GridLines()) {
        if (line.x == line.x2) {
            vertical.push_back(line);
        }
    }
    ASSERT_FALSE(vertical.empty());
    for (const DrawOp& line : vertical) {
        EXPECT_GE(line.x, plot.left - 1);
        EXPECT_LE(line.x, plot.left + plot.width + 1);
    }
    // Every label stands under the place where the curves put its value.
    int checked = 0;
    for (const DrawOp& op : Ops(DrawOp::Text)) {
        if (op.y <= plot.bottom || op.text.find('%') != std::string::npos) {
            continue;
        }
        const double value = std::stod(op.text);
        EXPECT_GE(value, 13.0);
        const double x = plot.left + (value - 13.0) / 107.0 * plot.width;
        const double width = static_cast<double>(op.text.size()) * 7 * 96 / 144;
        EXPECT_NEAR(op.x + width / 2, x, 2) << op.text;
        ++checked;
    }
    EXPECT_GE(checked, 5);
}

// Whatever the range, the value axis's labels stand apart, inside the chart's box, and its grid
// lines inside the plot: all below 0, across 0 with a long negative tail (the step must follow
// the widest label, not XMax's), and wide ranges whose last label nears the frame.
TEST_F(SimChartTest, ValueLabelsNeverTouchAndStayInsideTheBox) {
    struct Case {
        double lowest, highest;
    };
    const Case cases[] = {{-520.0, -40.0}, {-520.0, 0.5},     {-25.0, 175.0},
                          {150.0, 4000.0}, {-9000.0, 9000.0}, {-3.0, -1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lowest) + " .. " + std::to_string(c.highest));
        canvas.ops.clear();
        for (int s = 1; s <= 6; ++s) {
            FillSlot(s, c.lowest, c.highest);
        }
        DrawOnPicture();
        const Plot plot = PicturePlot();

        std::vector<DrawOp> vertical;
        for (const DrawOp& line : GridLines()) {
            if (line.x == line.x2) {
                vertical.push_back(line);
            }
        }
        ASSERT_GE(vertical.size(), 2u);
        for (const DrawOp& line : vertical) {
            EXPECT_GE(line.x, plot.left - 1);
            EXPECT_LE(line.x, plot.left + plot.width + 1);
        }

        // The labels below the plot (the axis title aside), each drawn once, left to right.
        std::vector<std::pair<int, int>> spans;
        for (const DrawOp& op : Ops(DrawOp::Text)) {
            if (op.y <= plot.bottom || op.text == "% Return on Equity") {
                continue;
            }
            const int width = static_cast<int>(op.text.size()) * op.font.size * 96 / 144;
            const std::pair<int, int> span{op.x, op.x + width};
            if (std::find(spans.begin(), spans.end(), span) == spans.end()) {
                spans.push_back(span);
            }
        }
        ASSERT_GE(spans.size(), 2u);
        std::sort(spans.begin(), spans.end());
        for (std::size_t i = 0; i < spans.size(); ++i) {
            EXPECT_GT(spans[i].first, 0) << i;
            EXPECT_LT(spans[i].second, kPictureWidth - 2) << i; // inside the 2-pixel frame
            if (i > 0) {
                EXPECT_GT(spans[i].first, spans[i - 1].second) << i;
            }
        }
    }
}

// On the analysis report's page (box 3.25 .. 10 inches) the last label of a wide range ends
// inside the box's frame, as do all others.
TEST_F(SimChartTest, OnTheReportPageTheLastLabelEndsInsideTheFrame) {
    // The step comes out at 500, so a tick labelled "4,000" stands on the plot's right edge,
    // 0.135 inches from the box's, and its label is wider than twice that.
    for (int s = 1; s <= 6; ++s) {
        FillSlot(s, -2000.0, 4000.5);
    }
    const TKpPageList* page = DrawOnReportPage(3.25f, 4.24f, 6.75f, 3.66f);
    ASSERT_NE(page, nullptr);
    int size = 0;
    double rightmost = 0.0;
    for (int n = 1; n <= page->Count(); ++n) {
        const TKpPrintCommand* command = page->GetCommand(n);
        if (command->Kind == PrintKind::Font) {
            size = static_cast<const TKpFont*>(command)->Font.size;
        } else if (command->Kind == PrintKind::Text) {
            const auto* text = static_cast<const TKpText*>(command);
            if (text->Y > 4.24 + 0.88 * 3.66 && text->Text != "% Return on Equity") {
                const double width = static_cast<double>(text->Text.size()) * size / 144.0;
                rightmost = std::max(rightmost, text->X + width);
            }
        }
    }
    EXPECT_GT(rightmost, 9.0);
    EXPECT_LT(rightmost, 10.0 - 8.0 / 600);
}

// The boxes of the texts drawn, each once (the rotated axis title upwards from where it is
// written).
struct TextBox {
    std::string text;
    double left, top, right, bottom;
};
std::vector<TextBox> TextBoxes(const std::vector<DrawOp>& ops) {
    std::vector<TextBox> boxes;
    for (const DrawOp& op : ops) {
        if (op.kind != DrawOp::Text)
            continue;
        // The recording surface's metrics: half an em a byte, a line one em, in whole pixels.
        const double width = std::trunc(static_cast<double>(op.text.size()) * op.font.size / 1.5);
        const double height = std::trunc(op.font.size * 96.0 / 72.0);
        const auto same = [&](const TextBox& box) {
            return box.text == op.text && box.left == op.x &&
                   (box.top == op.y || box.bottom == op.y);
        };
        if (std::any_of(boxes.begin(), boxes.end(), same))
            continue;
        if (op.rotationTenths == 900)
            boxes.push_back({op.text, double(op.x), op.y - width, op.x + height, double(op.y)});
        else
            boxes.push_back({op.text, double(op.x), double(op.y), op.x + width, op.y + height});
    }
    return boxes;
}

// However wide or tall the window makes the chart, no text runs into another: the axis title
// stays below the value labels, the main title above the plot.
TEST_F(SimChartTest, NoTextTouchesAnotherAtAnySize) {
    for (int s = 1; s <= 6; ++s)
        FillSlot(s, -25.0 + 10 * s, 175.0 + 20 * s);
    const struct {
        int width, height;
    } sizes[] = {{481, 300},  {680, 300}, {860, 440},  {1400, 440},
                 {1880, 600}, {600, 600}, {1000, 380}, {400, 700}};
    for (const auto size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        canvas.ops.clear();
        chart.DrawOnImage(canvas, size.width, size.height);
        const std::vector<TextBox> boxes = TextBoxes(canvas.ops);
        ASSERT_GE(boxes.size(), 20u);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const TextBox& a = boxes[i];
            EXPECT_LE(a.bottom, size.height) << a.text;
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const TextBox& b = boxes[j];
                const bool apart = a.right <= b.left || b.right <= a.left || a.bottom <= b.top ||
                                   b.bottom <= a.top;
                EXPECT_TRUE(apart) << "'" << a.text << "' and '" << b.text << "'";
            }
        }
    }
}

TEST_F(SimChartTest, FontSizesFollowTheWidthOfTheChart) {
    FillSlot(2, -10.0, 30.0);
    DrawOnPicture();
    // 481 pixels are 5.01 inches: 20 x 5.01 / 9 = 11, 18 -> 10, 14 -> 7, and the 12-point
    // labels and the legend fall to the minimum of 7.
    EXPECT_EQ(Text("Annualized Return on Equity (ROE)").font.size, 11);
    EXPECT_EQ(Text("% Return on Equity").font.size, 10);
    EXPECT_EQ(Text("Probability").font.size, 7);
    EXPECT_EQ(Text("Probability").font.name, "Arial");
    EXPECT_EQ(Text("20").font.size, 7);
    EXPECT_EQ(Text("70%").font.size, 7);
    EXPECT_EQ(Text("Scenario 4").font.size, 7);
    EXPECT_EQ(canvas.font().size, 7);
}

TEST(SimChartAxisStep, OneSignificantDigitAtLeastOne) {
    struct Case {
        double plotWidth, labelWidth, range, step;
    };
    const Case cases[] = {
        {4.0, 0.2, 100.0, 6.0},                            // 20 labels, raw 5
        {4.0, 0.2, 190.0, 10.0},                           // raw 9.5
        {4.0, 0.2, 1000.0, 60.0},                          // raw 50 -> 5 x 10
        {4.0, 0.2, 25000.0, 2000.0}, {4.0, 0.2, 1.0, 1.0}, // raw 0.05
        {4.0, 0.0, 100.0, 5.0},                            // no label width: raw is the plot width
        {0.0, 0.2, 100.0, 1.0}, // no room: n is 0, raw is the plot width 0
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(TSimChart::AxisStep(c.plotWidth, c.labelWidth, c.range), c.step)
            << c.range;
    }
}

// On a report page the chart is recorded: frames 4 and 8 printer pixels, curves 8, and fonts
// scaled to the report's 6.75-inch box.
TEST_F(SimChartTest, OnAReportPageFramesAndCurvesAreDrawnInPrinterPixels) {
    FillSlot(1, -20.0, 80.0);
    const TKpPageList* page = DrawOnReportPage(0.875f, 4.0f, 6.75f, 4.5f);
    ASSERT_NE(page, nullptr);
    std::vector<int> boxWidths;
    std::vector<int> lineWidths;
    std::set<int> fontSizes;
    std::vector<std::string> texts;
    for (int n = 1; n <= page->Count(); ++n) {
        const TKpPrintCommand* command = page->GetCommand(n);
        if (command->Kind == PrintKind::Line) {
            boxWidths.push_back(static_cast<const TKpLine*>(command)->Width);
        } else if (command->Kind == PrintKind::LineWidth) {
            lineWidths.push_back(static_cast<const TKpLineWidth*>(command)->Width);
        } else if (command->Kind == PrintKind::Font) {
            fontSizes.insert(static_cast<const TKpFont*>(command)->Font.size);
        } else if (command->Kind == PrintKind::Text) {
            texts.push_back(static_cast<const TKpText*>(command)->Text);
        }
    }
    EXPECT_EQ(boxWidths, (std::vector<int>{4, 4, 4, 4, 8, 8, 8, 8}));
    // Grid pens 1 (value and probability axis), the curves 8, and back to 1 after the frames.
    EXPECT_EQ(lineWidths, (std::vector<int>{1, 1, 8, 1}));
    EXPECT_EQ(fontSizes, (std::set<int>{15, 13, 10, 9, 7}));
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Scenario 6"), 1);
    EXPECT_EQ(texts.front(), "Annualized Return on Equity (ROE)");

    // The frame of the box: the last four lines go round (0.875, 4) - (7.625, 8.5).
    const TKpLine* top = nullptr;
    for (int n = 1; n <= page->Count(); ++n) {
        const TKpPrintCommand* command = page->GetCommand(n);
        if (command->Kind == PrintKind::Line && static_cast<const TKpLine*>(command)->Width == 8) {
            top = static_cast<const TKpLine*>(command);
            break;
        }
    }
    ASSERT_NE(top, nullptr);
    EXPECT_FLOAT_EQ(top->X1, 0.875f);
    EXPECT_FLOAT_EQ(top->Y1, 4.0f);
    EXPECT_FLOAT_EQ(top->X2, 7.625f);
}

} // namespace
} // namespace korva
