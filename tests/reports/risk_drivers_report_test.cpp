// The risk drivers report's recorded pages: per scenario its heading, seed line, purchase prices,
// table of prices and tornado chart, two scenarios to a page, everything inside the margins.
#include "report_pages_fixture.h"
#include "reports/risk_drivers_report.h"
#include "support/sample_drivers.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace korva {
namespace {

using test::Px;

// Prints a list of simulated scenarios as the risk drivers report and checks the recorded pages. A
// test queues scenarios with Add(), and print() hands the whole list to the report and returns its
// pages as values. Expected heights are offsets from RiskDriversBlockTop(k), where k is the
// block's place on its page, 0 or 1, and not the scenario's number. Texts are compared in inches,
// while the chart's filled bars and the rules are in pixels and are compared through Px().
class RiskDriversReportTest : public test::ReportPagesFixture {
protected:
    // The fixture uses this string for both titles of the decor, which is why the tests expect it
    // as the heading on the page.
    RiskDriversReportTest() : ReportPagesFixture("Risk Drivers") {}

    // Reads `views` when called, so scenarios have to be added first. Without a preview the result
    // is empty and a failure is recorded, so the tests assert the number of pages before indexing.
    std::vector<test::RecordedPage> print() {
        return printedPages(
            [this](TKpPrintObject& po) { return PrintRiskDrivers(po, views, decor, format); });
    }

    // Scenarios print in the order they are added. Leaving out `price` stands for no search
    // result, and `problem` is the text printed in the note line.
    void Add(const ScenarioDrivers& drivers, std::optional<AffordablePrice> price = {},
             std::string problem = {}) {
        views.push_back({drivers, price, std::move(problem)});
    }

    // The position in this list decides the place on paper: entry 2, the third, is block 0 of the
    // second page. Some tests also index it to get the text expected for a block.
    std::vector<ScenarioDriversView> views;
};

TEST_F(RiskDriversReportTest, AScenariosHeadingPricesTableAndChart) {
    Add(test::FuturesDrivers(2), test::Affordable(AffordableOutcome::Found, 1.184));
    const std::vector<test::RecordedPage> pages = print();
    ASSERT_EQ(pages.size(), 1u);
    const test::RecordedPage& page = pages[0];
    EXPECT_EQ(platform.shown.orientation, poPortrait);

    const auto title = page.find("Risk Drivers");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->font, ReportFont("Times New Roman", 18));
    // Scenario 2 is the only one added, so it stands in block 0 in spite of its number.
    const double top = RiskDriversBlockTop(0);
    // Row() returns all texts at that height, so a surplus text fails the comparison as well as a
    // wrong one.
    EXPECT_EQ(Row(page, top), (std::vector<std::string>{"Scenario 2: Steers, spring"}));
    EXPECT_EQ(page.find("Scenario 2: Steers, spring")->font, ReportFont("Arial", 10, fsBold));
    EXPECT_EQ(Row(page, top + 0.22),
              (std::vector<std::string>{"Seed 4242,  10,000 iterations,  mean ROE 12.50%"}));
    // The whole line is one text. The price given to Affordable() above, 1.184, appears in it with
    // three decimals.
    EXPECT_EQ(Row(page, top + 0.37),
              (std::vector<std::string>{"Purchase price today: $1.250/lb     Affordable at a 10 "
                                        "% chance of a loss: $1.184/lb (a loss in 9.95 % of the "
                                        "iterations)"}));

    // The heading row and one row per price, in the drivers' order, numbers right-aligned.
    const double tableTop = top + 0.78;
    EXPECT_EQ(Row(page, tableTop),
              (std::vector<std::string>{"Price", "Lowest", "Most Likely", "Highest",
                                        "Mean ROE, lowest tenth", "Mean ROE, highest tenth"}));
    // Listed in the drivers' own order, with barley first. The chart further down sorts the same
    // four prices differently.
    const std::vector<std::vector<std::string>> rows = {
        {"Barley Price", "2.00", "2.65", "4.00", "18.25%", "4.75%"},
        {"Future Price", "80.00", "90.00", "100.00", "-20.50%", "44.13%"},
        {"Basis", "-6.00", "-3.00", "0.00", "9.00%", "16.00%"},
        {"Currency", "0.85", "0.90", "0.95", "14.00%", "11.00%"},
    };
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // The heading takes the first line of the table, so price r stands r + 1 steps of 0.17
        // inch below it: 0.17 for the first and 0.68 for the fourth.
        const double y = tableTop + 0.17 * static_cast<double>(r + 1);
        EXPECT_EQ(Row(page, y), rows[r]) << "row " << r;
        const auto cells = page.textsAt(y);
        ASSERT_EQ(cells.size(), 6u);
        // The numbers differ in width, from "4.00" to "100.00", but have to end on the same pixel:
        // 4.8 inches are 460.8, cut to 460.
        EXPECT_EQ(cells[3].rightPixels(), Px(4.8)) << "highest";
        EXPECT_EQ(cells[5].rightPixels(), Px(7.7)) << "highest tenth";
    }

    // The chart in its box, widest bar first, with the range's ends at the bars' ends.
    const ReportBox box = RiskDriversChartBox(0);
    int bars = 0;
    for (const test::PageFill& fill : page.fills) {
        // Picks the tornado's fills by their two colours; a fill in another colour is neither
        // counted nor held to the box.
        if (fill.colour == kTornadoLowColour || fill.colour == kTornadoHighColour) {
            ++bars;
            EXPECT_GE(fill.left, Px(box.left));
            EXPECT_LE(fill.right, Px(box.left + box.width));
            EXPECT_GE(fill.top, Px(box.top));
            EXPECT_LE(fill.bottom, Px(box.top + box.height));
        }
    }
    EXPECT_EQ(bars, 2 * 4 + 2) << "two halves a bar and the legend's two squares";
    std::vector<test::PageText> chartNames;
    for (const test::PageText& t : page.texts) {
        // The same names stand in the table above, so the height condition keeps the chart's own.
        // They are collected in the order they were written.
        if (t.y > box.top && (t.text == "Future Price" || t.text == "Barley Price" ||
                              t.text == "Basis" || t.text == "Currency")) {
            chartNames.push_back(t);
        }
    }
    ASSERT_EQ(chartNames.size(), 4u);
    // The order follows the distance between the two mean ROEs of a price: 64.63 points for the
    // future price, 13.50 for barley, 7.00 for the basis and 3.00 for the currency.
    EXPECT_EQ(chartNames[0].text, "Future Price");
    EXPECT_EQ(chartNames[1].text, "Barley Price");
    EXPECT_EQ(chartNames[2].text, "Basis");
    EXPECT_EQ(chartNames[3].text, "Currency");
    EXPECT_TRUE(page.find("80.00") && page.find("100.00"));
    // The chart gives the mean with one decimal, the seed line above the table with two.
    EXPECT_TRUE(page.find("Mean ROE 12.5%"));

    const auto footer = page.textsAt(10.35);
    ASSERT_EQ(footer.size(), 1u);
    EXPECT_NE(footer[0].text.find("May 22, 2006"), std::string::npos);
    ASSERT_EQ(page.graphics.size(), 1u);
}

// A scenario changed since its run prints that run with the mark and the note, and no price
// searched on the newer inputs.
TEST_F(RiskDriversReportTest, AScenarioChangedSinceItsRunIsMarked) {
    // The same sample as in the test above with one flag set, so differences in the heading and
    // price lines come from the mark and the missing price.
    ScenarioDrivers changed = test::FuturesDrivers(2);
    changed.inputsChanged = true;
    Add(changed, std::nullopt, kInputsChangedNote);
    const std::vector<test::RecordedPage> pages = print();
    ASSERT_EQ(pages.size(), 1u);
    const double top = RiskDriversBlockTop(0);
    EXPECT_EQ(Row(pages[0], top), (std::vector<std::string>{"Scenario 2 (inputs changed since "
                                                            "this run): Steers, spring"}));
    // Comparing the whole row also proves that the part about an affordable price is gone.
    EXPECT_EQ(Row(pages[0], top + 0.37),
              (std::vector<std::string>{"Purchase price of this run: $1.250/lb"}));
    EXPECT_EQ(Row(pages[0], top + 0.52),
              (std::vector<std::string>{"The inputs of this scenario changed since this run: run "
                                        "the scenario again to update."}));
}

TEST_F(RiskDriversReportTest, TwoScenariosToAPageEverythingInsideTheMargins) {
    // The three cases of the price search: a price found, a search that ends without one, and no
    // search result but a problem text.
    Add(test::FuturesDrivers(1), test::Affordable(AffordableOutcome::Found, 1.2));
    Add(test::CanadianDrivers(3), test::Affordable(AffordableOutcome::None, 0.0));
    Add(test::FuturesDrivers(5), std::nullopt, "The purchase date is missing.");
    const std::vector<test::RecordedPage> pages = print();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(pages[0].find("Scenario 1: Steers, spring"));
    // The equals sign and the quotes in the name have to reach the page unchanged.
    EXPECT_TRUE(pages[0].find("Scenario 3: =Heifers, \"fall\""));
    EXPECT_TRUE(pages[1].find("Scenario 5: Steers, spring"));
    EXPECT_FALSE(pages[1].find("Scenario 1: Steers, spring"));

    for (const test::RecordedPage& page : pages) {
        EXPECT_TRUE(page.find("Risk Drivers"));
        for (const test::PageText& t : page.texts) {
            // Px(0.5) is 48 and Px(8.0) is 768, which leaves half an inch on both sides of a page
            // 8.5 inches wide.
            EXPECT_GE(t.left(), Px(0.5)) << t.text;
            EXPECT_LE(t.right(), Px(8.0)) << t.text;
            EXPECT_GE(t.y, 0.3f) << t.text;
            // Font sizes are points, 72 to the inch, so a 10-point text reaches about 0.14 inch
            // below its y.
            EXPECT_LE(t.y + t.font.size / 72.0, 10.6) << t.text;
        }
        for (const test::PageRule& r : page.rules) {
            // A rule may be drawn in either direction, so the smaller and the larger end are
            // picked before comparing.
            EXPECT_GE(std::min(r.x1, r.x2), Px(0.5));
            EXPECT_LE(std::max(r.x1, r.x2), Px(8.0));
            EXPECT_LE(std::max(r.y1, r.y2), Px(10.6));
        }
        // Each block's texts stay above the next block, the last one's above the footer.
        for (int k = 0; k < 2; ++k) {
            const ReportBox box = RiskDriversChartBox(k);
            // The first chart has to end above the second block; the second has to end above 10.2,
            // clear of the footer at 10.35.
            const double bottom = k == 0 ? RiskDriversBlockTop(1) : 10.2;
            EXPECT_LT(box.top + box.height, bottom);
        }
    }
    // The answers that are not a price say why.
    const auto none = pages[0].textsAt(RiskDriversBlockTop(1) + 0.37);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_NE(none[0].text.find("chance of a loss: none"), std::string::npos);
    const auto noneNote = pages[0].textsAt(RiskDriversBlockTop(1) + 0.52);
    ASSERT_EQ(noneNote.size(), 1u);
    // views[1] is scenario 3, the second one added and so the lower block of the first page.
    EXPECT_EQ(noneNote[0].text, AffordablePriceNote(views[1])) << "the whole note, not cut";
    const auto problem = pages[1].textsAt(RiskDriversBlockTop(0) + 0.52);
    ASSERT_EQ(problem.size(), 1u);
    EXPECT_EQ(problem[0].text, "The purchase date is missing.");
    // A mean without iterations prints as a dash.
    EXPECT_EQ(Row(pages[0], RiskDriversBlockTop(1) + 0.78 + 2 * 0.17),
              (std::vector<std::string>{"Canadian Price", "0.95", "0.97", "1.02", "-30.00%", "-"}));
}

// An empty list still gives one page, with a sentence in place of the blocks and without a filled
// shape, so no chart is drawn.
TEST_F(RiskDriversReportTest, WithoutSimulatedScenariosOnePageSaysSo) {
    const std::vector<test::RecordedPage> pages = print();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].find("No scenario has been simulated yet."));
    EXPECT_TRUE(pages[0].fills.empty());
}

} // namespace
} // namespace korva
