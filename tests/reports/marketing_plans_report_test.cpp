// The marketing plans report's recorded pages: per scenario its heading, run line, table of the
// unhedged run and its plans, and the chart of their distributions; scenarios one below the other
// as they fit, everything inside the margins.
#include "evaluation/run_inputs.h"
#include "report_pages_fixture.h"
#include "reports/marketing_plans_report.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace korva {
namespace {

using test::Px;

// Offsets below a scenario's heading, and the table's line.
constexpr double kRunLine = 0.18;
constexpr double kNote = 0.31;
constexpr double kLine = 0.12;
constexpr double kCaptionFoot = 0.47 + 2 * kLine; // the captions' last line
constexpr double kFirstRow = 0.47 + 3 * kLine + 0.05;
constexpr double kRowGap = 0.03;

// A line with round figures and an ROE profile rising evenly from `low` to `high`.
PlanOutcome Line(MarketingPlan plan, double meanProfit, double meanRoe, double low, double high) {
    PlanOutcome line;
    line.plan = plan;
    line.meanProfit = meanProfit;
    line.sdProfit = 90.0;
    line.meanRoe = meanRoe;
    line.sdRoe = 30.25;
    line.breakEvenFailurePercent = 25.5;
    line.belowPercent = 40.1;
    line.roeAtProbability = -20.75;
    for (std::size_t q = 0; q < line.roeProfile.size(); ++q) {
        line.roeProfile[q] = low + (high - low) * static_cast<double>(q) / 1000.0;
    }
    return line;
}

ScenarioPlans FuturesPlans(int scenario) {
    ScenarioPlans plans;
    plans.scenario = scenario;
    plans.description = "Steers, spring";
    plans.seed = 4242;
    plans.iterations = 10000;
    plans.questions = {10.0, 20.0};
    plans.lines = {Line({}, 38.5, 12.5, -40.0, 80.0),
                   Line({PlanKind::Hedge, 50, 1.02, 0}, 1234.567, 14.0, -20.0, 60.0),
                   Line({PlanKind::Put, 75, 0.98, 0.02}, -5.0, 9.875, -10.0, 70.0)};
    return plans;
}

ScenarioPlans CanadianPlans(int scenario) {
    ScenarioPlans plans = FuturesPlans(scenario);
    plans.description = "Heifers, fall";
    plans.canadianMode = true;
    plans.seed = 7;
    plans.iterations = 2000;
    plans.questions = {12.5, 30.0};
    plans.lines[1].plan = {PlanKind::Forward, 40, 1.35, 0};
    plans.lines[2].plan = {PlanKind::Floor, 100, 1.25, 0.02};
    return plans;
}

class MarketingPlansReportTest : public test::ReportPagesFixture {
protected:
    MarketingPlansReportTest() : ReportPagesFixture("Marketing Plans") {}

    std::vector<test::RecordedPage> print() {
        return printedPages(
            [this](TKpPrintObject& po) { return PrintMarketingPlans(po, plans, decor, format); });
    }

    // Everything on the page lies inside the margins and above the footer's lines.
    static void ExpectInsideTheMargins(const test::RecordedPage& page) {
        for (const test::PageText& t : page.texts) {
            EXPECT_GE(t.left(), Px(0.5)) << t.text;
            EXPECT_LE(t.right(), Px(8.0)) << t.text;
            EXPECT_GE(t.y, 0.3f) << t.text;
            EXPECT_LE(t.y + t.font.size / 72.0, 10.6) << t.text;
            if (t.text.rfind("KORVA Copyright", 0) != 0 && t.text != kReportFooterCompany) {
                EXPECT_LE(t.y + t.font.size / 72.0, 10.2) << "into the footer: " << t.text;
            }
        }
        for (const test::PageRule& r : page.rules) {
            EXPECT_GE(std::min(r.x1, r.x2), Px(0.5));
            EXPECT_LE(std::max(r.x1, r.x2), Px(8.0));
            EXPECT_GE(std::min(r.y1, r.y2), Px(0.3));
            EXPECT_LE(std::max(r.y1, r.y2), Px(10.2));
        }
        for (const test::PageBoxLine& l : page.boxLines) {
            EXPECT_GE(std::min(l.x1, l.x2), 0.5f);
            EXPECT_LE(std::max(l.x1, l.x2), 8.0f);
            EXPECT_LE(std::max(l.y1, l.y2), 10.2f);
        }
    }

    // No text touches a rule of the table: a rule lies above a text's top or at least 0.02 inch
    // below its line (a line is 1.15 times the font's size). (The chart's grid lines end in the
    // ticks its labels are centred on.)
    static void ExpectTextsClearOfRules(const test::RecordedPage& page) {
        for (const test::PageText& t : page.texts) {
            const double top = Px(t.y);
            const double bottom = Px(t.y + 1.15 * t.font.size / 72.0 + 0.02);
            for (const test::PageRule& r : page.rules) {
                if (std::min(r.x1, r.x2) > Px(0.76))
                    continue; // not a table rule, which spans the page from its margin
                const double y = std::min(r.y1, r.y2);
                const bool across =
                    std::min(r.x1, r.x2) < t.right() && std::max(r.x1, r.x2) > t.left();
                EXPECT_FALSE(across && y > top && y < bottom)
                    << "the rule at " << y / 96.0 << " in touches '" << t.text << "' at " << t.y;
            }
        }
    }

    // Where the chart's legend entries and its frame are: below `tableEnd`, in the chart's box.
    static void ExpectChartBelow(const test::RecordedPage& page, double tableEnd,
                                 const std::vector<std::string>& legend) {
        const auto title = page.find("Annualized Return on Equity (ROE)");
        ASSERT_TRUE(title);
        EXPECT_GT(title->y, tableEnd);
        const double boxTop = title->y - 0.02 * kPlansChartHeight;
        for (const std::string& label : legend) {
            bool found = false;
            for (const test::PageText& t : page.texts) {
                if (t.text == label && t.y > boxTop && t.y < boxTop + kPlansChartHeight) {
                    found = true;
                }
            }
            EXPECT_TRUE(found) << "legend entry " << label;
        }
        // The frame of the chart's box: its widest line spans the page between the margins.
        float left = 99.0f, right = 0.0f;
        for (const test::PageBoxLine& l : page.boxLines) {
            if (std::min(l.y1, l.y2) >= boxTop - 0.01) {
                left = std::min({left, l.x1, l.x2});
                right = std::max({right, l.x1, l.x2});
            }
        }
        EXPECT_FLOAT_EQ(left, kPlansChartLeft);
        EXPECT_FLOAT_EQ(right, kPlansChartLeft + kPlansChartWidth);
    }

    std::vector<ScenarioPlans> plans;
};

TEST_F(MarketingPlansReportTest, AScenariosHeadingRunLineTableAndChart) {
    plans.push_back(FuturesPlans(2));
    const std::vector<test::RecordedPage> pages = print();
    ASSERT_EQ(pages.size(), 1u);
    const test::RecordedPage& page = pages[0];
    EXPECT_EQ(platform.shown.orientation, poPortrait);
    const auto title = page.find("Marketing Plans");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->font, ReportFont("Times New Roman", 18));

    const double top = kPlansFirstTop;
    EXPECT_EQ(Row(page, top), (std::vector<std::string>{"Scenario 2: Steers, spring"}));
    EXPECT_EQ(page.find("Scenario 2: Steers, spring")->font, ReportFont("Arial", 10, fsBold));
    EXPECT_EQ(Row(page, top + kRunLine),
              (std::vector<std::string>{"Seed 4242, 10,000 iterations"}));
    EXPECT_TRUE(Row(page, top + kNote).empty()) << "no note for a run of today's inputs";

    // The captions end on one line, the long ones wrapped above it.
    EXPECT_EQ(Row(page, top + kCaptionFoot),
              (std::vector<std::string>{"Plan", "Parameters", "($/head)", "Mean ROE", "SD of ROE",
                                        "break even", "20 %", "probability"}));
    EXPECT_TRUE(page.find("Mean profit") && page.find("failing to") && page.find("ROE below") &&
                page.find("ROE at 10 %"));

    // One row per line, the unhedged run first; parameters that do not fit go on below.
    const double first = top + kFirstRow;
    const double second = first + kLine + kRowGap;
    const double third = second + kLine + kRowGap;
    const std::vector<std::pair<double, std::vector<std::string>>> rows = {
        {first, {"Unhedged run", "$38.50", "12.50%", "30.25%", "25.50%", "40.10%", "-20.75%"}},
        {second,
         {"Futures hedge", "50 % at US$1.0200/lb, commission US$0.0000/lb", "$1,234.57", "14.00%",
          "30.25%", "25.50%", "40.10%", "-20.75%"}},
        {third,
         {"Put option floor", "75 % with strike US$0.9800/lb, premium", "-$5.00", "9.88%", "30.25%",
          "25.50%", "40.10%", "-20.75%"}},
        {third + kLine, {"US$0.0200/lb"}},
    };
    for (const auto& [y, texts] : rows) {
        EXPECT_EQ(Row(page, y), texts) << "at " << y;
    }
    // The figures end at their columns' right edges, the first and the last column here.
    ASSERT_TRUE(page.endingAt(Px(4.91), second));
    EXPECT_EQ(page.endingAt(Px(4.91), second)->text, "$1,234.57");
    ASSERT_TRUE(page.endingAt(Px(7.70), third));
    EXPECT_EQ(page.endingAt(Px(7.70), third)->text, "-20.75%");
    EXPECT_TRUE(page.find("Futures hedge")->startsAt(0.8));
    EXPECT_TRUE(page.find("US$0.0200/lb")->startsAt(1.95));
    EXPECT_EQ(page.find("Futures hedge")->font, ReportFont("Arial", 7));

    ExpectChartBelow(page, third + kLine, {"Unhedged run", "Futures hedge", "Put option floor"});
    const auto footer = page.textsAt(10.35);
    ASSERT_EQ(footer.size(), 1u);
    EXPECT_NE(footer[0].text.find("May 22, 2006"), std::string::npos);
    ASSERT_EQ(page.graphics.size(), 1u);
    ExpectInsideTheMargins(page);
}

// A scenario changed since its run prints that run, marked, with the note saying what to do.
TEST_F(MarketingPlansReportTest, AScenarioChangedSinceItsRunIsMarked) {
    ScenarioPlans changed = CanadianPlans(3);
    changed.inputsChanged = true;
    plans.push_back(changed);
    const std::vector<test::RecordedPage> pages = print();
    ASSERT_EQ(pages.size(), 1u);
    ExpectTextsClearOfRules(pages[0]);
    EXPECT_EQ(Row(pages[0], kPlansFirstTop), (std::vector<std::string>{"Scenario 3 (inputs changed "
                                                                       "since this run): Heifers, "
                                                                       "fall"}));
    EXPECT_EQ(Row(pages[0], kPlansFirstTop + kNote),
              (std::vector<std::string>{kInputsChangedNote}));
    // The table makes room below the note.
    const double top = kPlansFirstTop + 0.1;
    // The Canadian plans and the questions of this scenario.
    EXPECT_EQ(Row(pages[0], top + kCaptionFoot)[6], "30 %");
    // A caption too long for two lines takes the header's three.
    const char* lastColumn[] = {"ROE at", "12.5 %", "probability"};
    for (int i = 0; i < 3; ++i) {
        const auto caption = pages[0].endingAt(Px(7.70), top + kCaptionFoot - (2 - i) * kLine);
        ASSERT_TRUE(caption) << i;
        EXPECT_EQ(caption->text, lastColumn[i]);
    }
    EXPECT_TRUE(pages[0].find("40 % at C$1.3500/lb"));
    EXPECT_TRUE(pages[0].find("100 % with floor C$1.2500/lb, premium C$0.0200/lb"));
    ExpectChartBelow(pages[0], top + kFirstRow,
                     {"Unhedged run", "Forward contract", "Price insurance floor"});
}

TEST_F(MarketingPlansReportTest, TwoScenariosToAPageEverythingInsideTheMargins) {
    plans = {FuturesPlans(1), CanadianPlans(3), FuturesPlans(5)};
    const std::vector<test::RecordedPage> pages = print();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(pages[0].find("Scenario 1: Steers, spring"));
    EXPECT_TRUE(pages[0].find("Scenario 3: Heifers, fall"));
    EXPECT_FALSE(pages[0].find("Scenario 5: Steers, spring"));
    const auto fifth = pages[1].find("Scenario 5: Steers, spring");
    ASSERT_TRUE(fifth);
    EXPECT_FLOAT_EQ(fifth->y, kPlansFirstTop);
    for (const test::RecordedPage& page : pages) {
        EXPECT_TRUE(page.find("Marketing Plans"));
        EXPECT_EQ(page.graphics.size(), 1u);
        ExpectInsideTheMargins(page);
        ExpectTextsClearOfRules(page);
    }
    // The second scenario's block lies below the first one's chart.
    const auto third = pages[0].find("Scenario 3: Heifers, fall");
    ASSERT_TRUE(third);
    double firstChartBottom = 0.0;
    for (const test::PageBoxLine& l : pages[0].boxLines) {
        if (l.y1 < third->y) {
            firstChartBottom = std::max<double>(firstChartBottom, std::max(l.y1, l.y2));
        }
    }
    EXPECT_GT(firstChartBottom, kPlansFirstTop + kFirstRow);
    EXPECT_GT(third->y, firstChartBottom);
}

// A table longer than a page goes on under its captions on the next page; nothing runs off.
TEST_F(MarketingPlansReportTest, ALongTableGoesOnOnTheNextPage) {
    ScenarioPlans many = FuturesPlans(1);
    for (int i = 0; i < 60; ++i) {
        many.lines.push_back(
            Line({PlanKind::Hedge, static_cast<double>(i + 1), 1.0, 0}, i, 10.0, 0.0, 20.0));
    }
    plans.push_back(many);
    const std::vector<test::RecordedPage> pages = print();
    ASSERT_GE(pages.size(), 2u);
    int hedges = 0;
    for (const test::RecordedPage& page : pages) {
        ExpectInsideTheMargins(page);
        hedges += static_cast<int>(
            std::count_if(page.texts.begin(), page.texts.end(), [](const test::PageText& t) {
                return t.text == "Futures hedge" && t.startsAt(0.8);
            }));
    }
    EXPECT_EQ(hedges, 61) << "every row once";
    // The chart draws as many curves as its legend has room for, and says so.
    EXPECT_TRUE(pages.back().find("The chart shows the unhedged run and the first 7 plans."));
    EXPECT_TRUE(pages[1].find("Parameters")) << "the captions again";
    EXPECT_TRUE(pages[1].find("Parameters")->y >= kPlansFirstTop);
}

TEST_F(MarketingPlansReportTest, WithoutSimulatedScenariosOnePageSaysSo) {
    const std::vector<test::RecordedPage> pages = print();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].find("No scenario has been simulated yet."));
    EXPECT_TRUE(pages[0].rules.empty());
}

} // namespace
} // namespace korva
