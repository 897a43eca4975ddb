// The input summary's recorded page: frame, captions, the six scenario columns and the results.
#include "data/scenario_table.h"
#include "fake_print_platform.h"
#include "korva_version.h"
#include "recorded_page.h"
#include "reports/input_summary_report.h"

#include <gtest/gtest.h>
#include <string>

namespace korva {
namespace {

using test::Px;
using test::ShapePx;

// Shared setup for the input summary tests. A test fills the scenario table, prints through the
// fake platform and checks the one page read back. The platform keeps what the preview was shown,
// and the decor points at the fixture's own logo, so both must outlive each print.
class InputSummaryReportTest : public ::testing::Test {
protected:
    // Runs the report into a print object bound to the fake platform, whose preview moves the
    // recorded pages into platform.shown when it is shown modally. The page is then read from
    // there, so the result no longer depends on the print object, which ends with this function.
    test::RecordedPage print() {
        TKpPrintObject po(&platform);
        EXPECT_TRUE(PrintInputSummary(po, scenarios, decor));
        EXPECT_TRUE(platform.shown.pages);
        // The expectation above does not stop the function, so this return keeps the lines below
        // from dereferencing a null pointer. The test then goes on with an empty page.
        if (!platform.shown.pages) {
            return {};
        }
        EXPECT_EQ(platform.shown.pages->Count(), 1);
        return test::ReadPage(*platform.shown.pages->GetPage(1));
    }

    // Writes one field of scenario s, counted from 1, and posts it, so no edit is pending when the
    // report starts. The table's cursor stays on s.
    void set(int s, int field, const std::string& text) {
        scenarios.setRecNo(s);
        scenarios.field(field).setString(text);
        scenarios.post();
    }

    // The value of scenario s printed in a row (text ending 0.02 inside the column).
    std::string valueAt(const test::RecordedPage& page, int s, double y) {
        // Values are right-aligned, so a cell is found by where its text ends, not by where it
        // starts. The fallback text tells a cell where nothing was written from one where blanks
        // were written.
        const auto t = page.endingAt(Px(InputSummaryColumnRight(s) - 0.02f), y);
        return t ? t->text : "<nothing>";
    }

    test::FakePrintPlatform platform;
    RecordSet scenarios = CreateScenarioTable();
    test::FakePicture logo;
    ReportDecor decor{KORVA_VERSION_CAPTION, &logo, nullptr, 732453, "Summary of Input Data"};
};

TEST_F(InputSummaryReportTest, SixEmptyScenariosPrintTheirNumbersAndZeroResults) {
    ClearAllScenarios(scenarios);
    const test::RecordedPage page = print();

    EXPECT_EQ(platform.shown.orientation, poPortrait);
    EXPECT_EQ(platform.shown.previewWidth, 816);
    EXPECT_EQ(platform.shown.title, decor.title);
    EXPECT_TRUE(platform.shown.showPrintDialog);
    EXPECT_TRUE(platform.shown.showCancel);
    for (int s = 1; s <= 6; ++s) {
        SCOPED_TRACE("scenario " + std::to_string(s));
        EXPECT_EQ(valueAt(page, s, 1.16), std::to_string(s) + "  ");
        EXPECT_EQ(valueAt(page, s, 1.32), " "); // an empty description is one empty line
        // A second description line is not written at all when there is none, whereas the empty
        // value rows below still write two blanks.
        EXPECT_EQ(valueAt(page, s, 1.44), "<nothing>");
        for (int r = 2; r < kScenarioCaptionCount; ++r) {
            EXPECT_EQ(valueAt(page, s, InputSummaryRowY(r)), "  ") << "row " << r;
        }
        // A zero result prints without a digit before the point, and the two trailing blanks
        // belong to the expected text.
        EXPECT_EQ(valueAt(page, s, 9.64), ".00  ");
        EXPECT_EQ(valueAt(page, s, 9.80), ".00  ");
    }
    EXPECT_EQ(scenarios.recNo(), 6);
}

TEST_F(InputSummaryReportTest, FrameTitleLogoAndFooter) {
    const test::RecordedPage page = print();

    const auto title = page.find("Summary of Input Data");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->font, ReportFont("Times New Roman", 20));
    EXPECT_FLOAT_EQ(title->y, 0.65f);
    // The page is 816 pixels wide, so the title's centre must lie at pixel 408.
    EXPECT_NEAR(title->centre(), 816 / 2.0, 1e-3);

    // The bands, filled in their colours across the table.
    ASSERT_EQ(page.fills.size(), 3u);
    // The fills are compared in drawing order. Each band is 0.32 inch high, and the last two meet
    // at 9.62. The result rows at 9.64 and 9.80 lie on the last one.
    const Color bandColours[] = {clSilver, clMoneyGreen, clInfoBk};
    const double bandTops[] = {7.22, 9.30, 9.62};
    const double bandBottoms[] = {7.54, 9.62, 9.94};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(page.fills[i].colour, bandColours[i]);
        EXPECT_FLOAT_EQ(page.fills[i].left, ShapePx(0.55));
        EXPECT_FLOAT_EQ(page.fills[i].right, ShapePx(7.76));
        EXPECT_FLOAT_EQ(page.fills[i].top, ShapePx(bandTops[i]));
        EXPECT_FLOAT_EQ(page.fills[i].bottom, ShapePx(bandBottoms[i]));
    }

    // Three outlined bands and six nested boxes whose right sides separate the columns.
    ASSERT_EQ(page.boxLines.size(), 36u);
    for (int s = 1; s <= 6; ++s) {
        // Each box is recorded as four lines, so the three bands take entries 0 to 11 and the
        // scenario boxes follow. The right side is the second line of a box: entry 13 for scenario
        // 1 and entry 33 for scenario 6.
        const test::PageBoxLine& right = page.boxLines[12 + 4 * (s - 1) + 1];
        EXPECT_FLOAT_EQ(right.x1, InputSummaryColumnRight(s));
        EXPECT_FLOAT_EQ(right.x2, InputSummaryColumnRight(s));
        EXPECT_FLOAT_EQ(right.y1, 1.14f);
        EXPECT_FLOAT_EQ(right.y2, 9.94f);
        EXPECT_EQ(right.width, 2);
    }

    // Eighteen rules across the table and the one between captions and values.
    const double ruleYs[] = {1.30, 1.62, 2.10, 2.58, 2.90, 3.38, 3.86, 4.34, 4.82,
                             5.30, 5.78, 6.26, 6.74, 7.86, 8.18, 8.50, 8.82, 9.78};
    ASSERT_EQ(page.rules.size(), 19u);
    // The order of drawing matters here: entries 0 to 17 are the horizontal rules from top to
    // bottom, and entry 18 is the vertical one. The band edges at 7.22, 7.54, 9.30 and 9.62 are
    // not among the rules.
    for (int i = 0; i < 18; ++i) {
        EXPECT_FLOAT_EQ(page.rules[i].y1, ShapePx(ruleYs[i]));
        EXPECT_FLOAT_EQ(page.rules[i].y2, ShapePx(ruleYs[i]));
        EXPECT_FLOAT_EQ(page.rules[i].x1, ShapePx(0.55));
        EXPECT_FLOAT_EQ(page.rules[i].x2, ShapePx(7.76));
    }
    EXPECT_FLOAT_EQ(page.rules[18].x1, ShapePx(2.48));
    EXPECT_FLOAT_EQ(page.rules[18].x2, ShapePx(2.48));
    EXPECT_FLOAT_EQ(page.rules[18].y1, ShapePx(1.14));
    EXPECT_FLOAT_EQ(page.rules[18].y2, ShapePx(9.94));

    ASSERT_EQ(page.graphics.size(), 1u);
    EXPECT_FLOAT_EQ(page.graphics[0].x, 6.75f);
    EXPECT_FLOAT_EQ(page.graphics[0].y, 0.35f);
    EXPECT_FLOAT_EQ(page.graphics[0].width, 1.0f);
    EXPECT_FLOAT_EQ(page.graphics[0].height, 0.4f);
    EXPECT_TRUE(page.graphics[0].hasPicture);

    const auto company = page.find("Korvalis ");
    ASSERT_TRUE(company);
    EXPECT_EQ(company->rightPixels(), Px(7.5));
    EXPECT_FLOAT_EQ(company->y, 10.2f);
    const auto notice = page.textsAt(10.35);
    ASSERT_EQ(notice.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // notice begins with the word.
    EXPECT_EQ(notice[0].text.rfind("KORVA", 0), 0u);
    EXPECT_NE(notice[0].text.find("May 22, 2006"), std::string::npos);
    EXPECT_EQ(notice[0].rightPixels(), Px(7.5));
}

TEST_F(InputSummaryReportTest, CaptionsAreWrittenOnTheirBands) {
    const test::RecordedPage page = print();
    struct Case {
        int row;
        Color brush;
    };
    const Case cases[] = {{scenario::InWt, clWhite},        {scenario::InterestRate, clSilver},
                          {scenario::Equity, clSilver},     {scenario::BkgYardage, clWhite},
                          {scenario::BkgRat, clMoneyGreen}, {scenario::FinishRat, clMoneyGreen}};
    // The background colour is checked on every text of the row, because a text written with
    // another brush would show as a patch on its band. The caption itself must also turn up,
    // starting at 1.65 inches, or a row without texts would pass.
    for (const Case& c : cases) {
        const ScenarioCaption caption = ScenarioCaptionAt(c.row);
        bool found = false;
        for (const test::PageText& t : page.textsAt(InputSummaryRowY(c.row))) {
            if (t.text == caption.item && t.startsAt(1.65)) {
                found = true;
                EXPECT_EQ(t.brush, c.brush) << "row " << c.row;
                EXPECT_EQ(t.font, ReportFont("Arial", 7));
            }
            // Values of that row lie on the same band.
            EXPECT_EQ(t.brush, c.brush) << "row " << c.row << ": " << t.text;
        }
        EXPECT_TRUE(found) << "row " << c.row;
    }
    for (const char* label : {"Breakeven ($/lb)", "ROE (%)"}) {
        const auto t = page.find(label);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->brush, clInfoBk);
        EXPECT_EQ(t->centrePixels(), Px(1.05));
    }
}

TEST_F(InputSummaryReportTest, DescriptionsPrintAtMostTwoLines) {
    set(2, scenario::Description, "Steers bought in the fall and sold as finished");
    set(3, scenario::Description, "Short one");
    // The fake surface gives every character half an em, so the line breaks expected below do not
    // depend on the fonts installed.
    const test::RecordedPage page = print();

    EXPECT_EQ(valueAt(page, 2, 1.32), "Steers bought in ");
    EXPECT_EQ(valueAt(page, 2, 1.44), "the fall and ");
    // The word would come after the two lines that fit, so it must appear nowhere on the page, not
    // just be missing from the column.
    for (const test::PageText& t : page.texts) {
        EXPECT_EQ(t.text.find("finished"), std::string::npos) << "third line printed";
    }
    EXPECT_EQ(valueAt(page, 3, 1.32), "Short one ");
    EXPECT_EQ(valueAt(page, 3, 1.44), "<nothing>");
}

// A description line is written on a white cell that ends 0.02 inside its column's right line;
// wrapped to fit the column, the cell never reaches over the column's left line and so never
// erases it.
TEST_F(InputSummaryReportTest, DescriptionLinesStayInsideTheirColumn) {
    const char* descriptions[] = {"Calves, 50% equity and a long tail",
                                  "Backgrounded feeders bought in May",
                                  "Calves, Canadian price",
                                  "Steers bought in the fall and sold as finished",
                                  "abcdefghijklmnop qrstuvwxyz",
                                  "x"};
    for (int s = 1; s <= 6; ++s) {
        set(s, scenario::Description, descriptions[s - 1]);
    }
    const test::RecordedPage page = print();
    for (int s = 1; s <= 6; ++s) {
        // Left edge in pixels, for a column 0.88 inch wide at 96 pixels per inch.
        const double columnLeft = 96.0 * (InputSummaryColumnRight(s) - 0.88);
        int lines = 0;
        for (double y : {1.32, 1.44}) {
            for (const test::PageText& t : page.textsAt(y)) {
                // A line is assigned to the column by its right end alone. One that reached over
                // the left line would still be picked here and then fail the check on its left
                // end.
                if (t.right() > columnLeft && t.right() <= 96.0 * InputSummaryColumnRight(s)) {
                    ++lines;
                    EXPECT_GT(t.left(), columnLeft + 1.0) << s << " '" << t.text << "'";
                }
            }
        }
        // Without this count a column with no description text would pass, since the check above
        // would never run.
        EXPECT_GE(lines, 1) << s;
    }
}

TEST_F(InputSummaryReportTest, PriceModeBlanksTheRowsOfTheOtherMode) {
    // Both scenarios get the same four prices and differ only in the mode field, so a blank row
    // can come only from the mode. The value 1 selects futures mode and 0 the Canadian price,
    // whatever the field's name suggests.
    for (int s : {1, 2}) {
        set(s, scenario::CanadianPrice, s == 1 ? "1" : "0");
        set(s, scenario::FPriceM, "95.5");
        set(s, scenario::BasisM, "-4");
        set(s, scenario::CurrencyM, "0.87");
        set(s, scenario::CPriceM, "120");
    }
    const test::RecordedPage page = print();
    const auto row = [](int field) { return InputSummaryRowY(field); };

    // Futures mode: futures, basis and currency print; the Canadian price does not.
    EXPECT_EQ(valueAt(page, 1, row(scenario::FPriceM)), "95.5000  ");
    // Prices print with four decimals and keep their sign, so -4 becomes -4.0000.
    EXPECT_EQ(valueAt(page, 1, row(scenario::BasisM)), "-4.0000  ");
    EXPECT_EQ(valueAt(page, 1, row(scenario::CurrencyM)), "0.8700  ");
    EXPECT_EQ(valueAt(page, 1, row(scenario::CPriceM)), "  ");
    // Canadian-price mode: the reverse.
    EXPECT_EQ(valueAt(page, 2, row(scenario::FPriceM)), "  ");
    EXPECT_EQ(valueAt(page, 2, row(scenario::BasisM)), "  ");
    EXPECT_EQ(valueAt(page, 2, row(scenario::CurrencyM)), "  ");
    EXPECT_EQ(valueAt(page, 2, row(scenario::CPriceM)), "120.0000  ");
}

TEST_F(InputSummaryReportTest, ValuesFollowTheGridFormats) {
    set(4, scenario::InterestRate, "-12.6");
    set(4, scenario::Equity, "8.5");
    set(4, scenario::InWt, "-550.4");
    set(4, scenario::BreakEven, "-0.855");
    set(4, scenario::ROE, "12.3456");
    set(5, scenario::BreakEven, "0.85");
    const test::RecordedPage page = print();

    // Interest rate and weight print as whole numbers without a sign: -12.6 becomes 13 and -550.4
    // becomes 550.
    EXPECT_EQ(valueAt(page, 4, InputSummaryRowY(scenario::InterestRate)), "13  ");
    EXPECT_EQ(valueAt(page, 4, InputSummaryRowY(scenario::Equity)), "8.50  ");
    EXPECT_EQ(valueAt(page, 4, InputSummaryRowY(scenario::InWt)), "550  ");
    // The breakeven keeps its sign but has no digit before the point, so -0.855 prints as -.86.
    EXPECT_EQ(valueAt(page, 4, 9.64), "-.86  ");
    EXPECT_EQ(valueAt(page, 4, 9.80), "12.35  ");
    EXPECT_EQ(valueAt(page, 5, 9.64), ".85  ");
}

TEST_F(InputSummaryReportTest, PendingEditIsPostedAndPrinted) {
    scenarios.setRecNo(3);
    scenarios.field(scenario::Description).setString("Edited");
    // Confirms that the edit is still open before printing; otherwise the test would not show that
    // the report posts it.
    ASSERT_EQ(scenarios.state(), RecordSet::State::Edit);
    const test::RecordedPage page = print();

    EXPECT_EQ(valueAt(page, 3, 1.32), "Edited ");
    // Printing moves the table's cursor from record 3 to the last one and does not restore it, so
    // callers must not count on their position afterwards.
    EXPECT_EQ(scenarios.recNo(), 6);
    EXPECT_EQ(scenarios.state(), RecordSet::State::Browse);
    // The cursor has left record 3, so the posted text is read by record number.
    EXPECT_EQ(scenarios.fieldAt(3, scenario::Description).asString(), "Edited");
}

TEST_F(InputSummaryReportTest, NoLogoPictureDrawsNoGraphic) {
    decor.makerLogo = nullptr;
    const test::RecordedPage page = print();
    EXPECT_TRUE(page.graphics.empty());
    // An empty page would also have no graphics, so finding the title shows that the rest was
    // printed.
    EXPECT_TRUE(page.find("Summary of Input Data"));
}

} // namespace
} // namespace korva
