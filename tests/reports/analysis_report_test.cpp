// The scenario analysis report's recorded page: header, descriptions, table rows with their
// sentences, rules, the chart, logos and footer.
#include "fake_print_platform.h"
#include "ports/clock.h"
#include "recorded_page.h"
#include "reports/analysis_report.h"
#include "risk/risk_simulation.h"

#include <gtest/gtest.h>
#include <string>

namespace korva {
namespace {

using test::Px;
using test::ShapePx;

class FixedClock : public Clock {
public:
    std::uint32_t tickCount() override { return 0; }
    std::int64_t performanceCounter() override { return 1; }
    // Day 732453 is May 22, 2006, counting January 1 of year 1 as day 1; the footer test expects
    // that date.
    std::int32_t today() override { return 732453; }
};

class AnalysisReportTest : public ::testing::Test {
protected:
    // The print object lives only for this call, so the chart must have let go of it by the end,
    // or it would keep a pointer to a dead object.
    test::RecordedPage print() {
        TKpPrintObject po(&platform);
        EXPECT_TRUE(PrintScenarioAnalysis(po, table, chart, decor, format));
        EXPECT_EQ(chart.PrintObject, nullptr);
        EXPECT_TRUE(platform.shown.pages);
        // EXPECT lets the function go on, and ASSERT cannot be used in a function that returns a
        // value, so this check keeps the null pages from being read. The caller then gets an empty
        // page.
        if (!platform.shown.pages) {
            return {};
        }
        EXPECT_EQ(platform.shown.pages->Count(), 1);
        return test::ReadPage(*platform.shown.pages->GetPage(1));
    }

    // Labels are told from the row's other texts by their start at 1.05 inches. The marker for a
    // missing label differs from an empty string, which is a possible label.
    std::string labelAt(const test::RecordedPage& page, int row) {
        for (const test::PageText& t : page.textsAt(AnalysisReportRowY(row))) {
            if (t.startsAt(1.05)) {
                return t.text;
            }
        }
        return "<nothing>";
    }

    test::FakePrintPlatform platform;
    FixedClock clock;
    // Members are built in order of declaration, so the results must stay above the chart that is
    // constructed from them. A result stored later by a test reaches the chart through this
    // object.
    ScenarioResults results{6};
    TSimChart chart{results};
    AnalysisTable table;
    FormatSettings format;
    test::FakePicture maker, feed;
    ReportDecor decor{"Scenario Analysis", &maker, &feed, 732453, "Scenario Analysis"};
};

TEST_F(AnalysisReportTest, BeforeAnySimulationPrintsLabelsSentencesAndAnEmptyGrid) {
    const test::RecordedPage page = print();
    EXPECT_EQ(platform.shown.orientation, poLandscape);
    // Landscape letter paper is 11 inches wide, which is 1056 pixels at 96 per inch.
    EXPECT_EQ(platform.shown.previewWidth, 1056);

    const auto title = page.find("Scenario Analysis");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->font, ReportFont("Times New Roman", 18));
    EXPECT_FLOAT_EQ(title->y, 0.7f);

    for (int n = 1; n <= 6; ++n) {
        const auto header = page.find("Scenario # " + std::to_string(n));
        ASSERT_TRUE(header) << n;
        EXPECT_EQ(header->centrePixels(), Px(AnalysisReportColumnLeft(n) + 0.375f));
        EXPECT_FLOAT_EQ(header->y, 1.2f);
        EXPECT_EQ(header->font, ReportFont("Arial", 7));
    }
    // Rows 3 to 12 print the table's own caption from column 0; rows 13 to 15 print sentences,
    // checked separately below.
    for (int r = 3; r <= 12; ++r) {
        EXPECT_EQ(labelAt(page, r), table.cell(0, r)) << "row " << r;
    }
    EXPECT_EQ(labelAt(page, 13), "This is a 10% chance of ROE below:");
    EXPECT_EQ(labelAt(page, 14), "The chance of failing to break even is:");
    EXPECT_EQ(labelAt(page, 15), "This chance of ROE below 20% is:");
    // Rows 0 to 2 of the window are not table rows of the report.
    EXPECT_FALSE(page.find("Description"));
    EXPECT_FALSE(page.find("Scenario 1"));

    // Each row: its label and six empty cells ending 0.15 inside their columns.
    for (int r = 3; r <= 15; ++r) {
        const auto row = page.textsAt(AnalysisReportRowY(r));
        // Entry 0 is the label and entries 1 to 6 are the scenario cells, empty ones included. The
        // check is fatal because the loop indexes up to 6.
        ASSERT_EQ(row.size(), 7u) << "row " << r;
        for (int c = 1; c <= 6; ++c) {
            EXPECT_EQ(row[c].text, "");
            // A column's right edge is the left edge of the next, so for scenario 6 this asks for
            // column 7, the table's right border.
            EXPECT_EQ(row[c].rightPixels(), Px(AnalysisReportColumnLeft(c + 1) - 0.15f));
        }
    }

    // 17 horizontal rules and 8 vertical ones; the chart without results draws no grid lines.
    ASSERT_EQ(page.rules.size(), 25u);
    const double ys[] = {1.17, 1.35, 1.89};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(page.rules[i].y1, ShapePx(ys[i]));
    }
    // Three rules come before the one for row 3, so here a table row and its rule share the same
    // number.
    for (int r = 3; r <= 15; ++r) {
        EXPECT_FLOAT_EQ(page.rules[r].y1, ShapePx(AnalysisReportRowY(r) - 0.03f)) << "row " << r;
        EXPECT_FLOAT_EQ(page.rules[r].x1, ShapePx(0.9));
        EXPECT_FLOAT_EQ(page.rules[r].x2, ShapePx(10.0));
    }
    EXPECT_FLOAT_EQ(page.rules[16].y1, ShapePx(4.23));
    // The label column runs from 0.9 to 3.25; six scenario columns of 1.125 inches follow and end
    // at 10.0.
    const double xs[] = {0.9, 3.25, 4.375, 5.5, 6.625, 7.75, 8.875, 10.0};
    for (int i = 0; i < 8; ++i) {
        const test::PageRule& v = page.rules[17 + i];
        EXPECT_FLOAT_EQ(v.x1, ShapePx(xs[i]));
        EXPECT_FLOAT_EQ(v.x2, ShapePx(xs[i]));
        EXPECT_FLOAT_EQ(v.y1, ShapePx(1.17));
        EXPECT_FLOAT_EQ(v.y2, ShapePx(4.23));
    }

    // The chart fills its box below the table, with its titles.
    ASSERT_EQ(page.fills.size(), 1u);
    // The chart starts 0.01 inch under the table's last rule at 4.23, spans the scenario columns,
    // and ends at 7.90.
    EXPECT_FLOAT_EQ(page.fills[0].left, ShapePx(3.25));
    EXPECT_FLOAT_EQ(page.fills[0].top, ShapePx(4.24));
    EXPECT_FLOAT_EQ(page.fills[0].right, ShapePx(10.0));
    EXPECT_FLOAT_EQ(page.fills[0].bottom, ShapePx(4.24 + 3.66));
    EXPECT_TRUE(page.find("Annualized Return on Equity (ROE)"));
    EXPECT_TRUE(page.find("% Return on Equity"));
}

TEST_F(AnalysisReportTest, LogosAndFooter) {
    const test::RecordedPage page = print();
    // The order is the drawing order. The first logo ends at 9.0 + 1.0 = 10.0, flush with the
    // table's right border; the second runs from 1.1 to 2.8, beside the chart and under the label
    // column.
    ASSERT_EQ(page.graphics.size(), 2u);
    EXPECT_FLOAT_EQ(page.graphics[0].x, 9.0f);
    EXPECT_FLOAT_EQ(page.graphics[0].y, 0.5f);
    EXPECT_FLOAT_EQ(page.graphics[0].width, 1.0f);
    EXPECT_FLOAT_EQ(page.graphics[0].height, 0.4f);
    EXPECT_FLOAT_EQ(page.graphics[1].x, 1.1f);
    EXPECT_FLOAT_EQ(page.graphics[1].y, 6.0f);
    EXPECT_FLOAT_EQ(page.graphics[1].width, 1.7f);
    EXPECT_FLOAT_EQ(page.graphics[1].height, 0.8f);
    const auto footer = page.textsAt(8.0);
    ASSERT_EQ(footer.size(), 1u);
    // rfind with position 0 can match only at the start, so this tests the footer's beginning.
    EXPECT_EQ(footer[0].text.rfind("KORVA", 0), 0u);
    EXPECT_NE(footer[0].text.find("May 22, 2006"), std::string::npos);
    EXPECT_EQ(footer[0].rightPixels(), Px(10.0));
}

TEST_F(AnalysisReportTest, SentencesAroundTheUsersNumbers) {
    struct Case {
        const char* probability;
        const char* level;
        const char* row13;
        const char* row15;
    };
    // Readable numbers are set into the sentence, and 20.0 loses its empty decimal there.
    // Unreadable input, the empty string included, replaces the whole sentence.
    const Case cases[] = {
        {"10", "20", "This is a 10% chance of ROE below:", "This chance of ROE below 20% is:"},
        // A number with decimals prints as typed, so the statement matches its levels.
        {"12.5", "-7", "This is a 12.5% chance of ROE below:", "This chance of ROE below -7% is:"},
        {"7.5", "0.4", "This is a 7.5% chance of ROE below:", "This chance of ROE below 0.4% is:"},
        {"0", "-2.25", "This is a 0% chance of ROE below:", "This chance of ROE below -2.25% is:"},
        {"100", "20.0", "This is a 100% chance of ROE below:", "This chance of ROE below 20% is:"},
        // Numbers that cannot be read print as typed; the report still completes.
        {"", "abc", "", "abc"},
    };
    for (const Case& c : cases) {
        // Column 0 of rows 13 and 15 holds the bare number as typed; the label function builds the
        // sentence from it.
        table.setCell(0, 13, c.probability);
        table.setCell(0, 15, c.level);
        EXPECT_EQ(AnalysisReportRowLabel(table, 13, format), c.row13);
        EXPECT_EQ(AnalysisReportRowLabel(table, 15, format), c.row15);
    }
    // Row 15 still holds abc from the last case, which the check on the printed page relies on.
    table.setCell(0, 13, "x");
    const test::RecordedPage page = print();
    EXPECT_EQ(labelAt(page, 13), "x");
    EXPECT_EQ(labelAt(page, 15), "abc");
}

TEST_F(AnalysisReportTest, DescriptionsPrintUpToFiveLinesOverTheFirstRows) {
    // Arial 7 with the test metrics: 4.67 pixels a character, so one inch holds 20.
    table.descriptions[2] = "one two three four five six seven eight nine ten eleven twelve "
                            "thirteen fourteen fifteen sixteen seventeen eighteen nineteen";
    table.descriptions[5] = "short";
    const test::RecordedPage page = print();

    const char* expected[] = {"one two three four", "five six seven eight", "nine ten eleven",
                              "twelve thirteen", "fourteen fifteen"};
    for (int j = 0; j < 5; ++j) {
        bool found = false;
        // Lines are 0.18 inches apart, from 1.38 to 2.10. Other texts may share a height, so a
        // line is picked by its start 0.05 inside column 2, and the flag reports one that never
        // turns up.
        for (const test::PageText& t : page.textsAt(1.38 + 0.18 * j)) {
            if (t.startsAt(AnalysisReportColumnLeft(2) + 0.05f)) {
                EXPECT_EQ(t.text, expected[j]) << "line " << j + 1;
                found = true;
            }
        }
        EXPECT_TRUE(found) << "line " << j + 1;
    }
    // These words would make the sixth line. The loop after it searches inside each text, so the
    // last word is also caught if it was joined to another line.
    EXPECT_FALSE(page.find("sixteen seventeen"));
    for (const test::PageText& t : page.texts) {
        EXPECT_EQ(t.text.find("nineteen"), std::string::npos);
    }
    const auto shortOne = page.find("short");
    ASSERT_TRUE(shortOne);
    EXPECT_TRUE(shortOne->startsAt(AnalysisReportColumnLeft(5) + 0.05f));
    EXPECT_FLOAT_EQ(shortOne->y, 1.38f);
}

TEST_F(AnalysisReportTest, CellsAndTheChartOfASimulatedScenario) {
    // The column comes first, then the row: both values belong to scenario 3.
    table.setCell(3, 3, "5/22/2006");
    table.setCell(3, 11, "12.34%");
    // Scenario 3's ROE profile from -40 % to 120 %.
    SimulationResult result;
    // The profile is filled from index 1. With 1000 points the first value is -40 + 0.16 = -39.84
    // and the last is exactly 120.
    for (int q = 1; q <= ProfilePointCount; ++q) {
        result.profileB[static_cast<std::size_t>(q)] = -40.0 + 160.0 * q / ProfilePointCount;
    }
    result.iterations = 10000;
    results.store(3, result);
    const test::RecordedPage page = print();

    // The right end of scenario 3's cells, measured from the left edge of column 4.
    const int right3 = Px(AnalysisReportColumnLeft(4) - 0.15f);
    EXPECT_TRUE(page.endingAt(right3, AnalysisReportRowY(3)));
    EXPECT_EQ(page.endingAt(right3, AnalysisReportRowY(3))->text, "5/22/2006");
    EXPECT_EQ(page.endingAt(right3, AnalysisReportRowY(11))->text, "12.34%");
    // The one scenario with results draws its curve of 1000 points; the grid, the legend and the
    // table's rules come besides.
    EXPECT_GT(page.rules.size(), 25u + 999u);
    EXPECT_LT(page.rules.size(), 25u + 2 * 999u);
    for (int n = 1; n <= 6; ++n) {
        // The legend names all six scenarios although only one has results. These names are absent
        // from the page printed before any simulation.
        EXPECT_TRUE(page.find("Scenario " + std::to_string(n))) << n;
    }
    for (const test::PageRule& r : page.rules) {
        // The table's last rule lies at 4.23, so this height picks out the chart's lines. They
        // must stay inside its box, with one pixel to spare at the bottom, 4.24 + 3.66 = 7.9.
        if (r.y1 > Px(4.24)) {
            EXPECT_LE(r.y2, Px(7.9) + 1);
            EXPECT_GE(r.x1, Px(3.25));
            EXPECT_LE(r.x2, Px(10.0));
        }
    }
}

} // namespace
} // namespace korva
