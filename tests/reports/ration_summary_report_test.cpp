// The ration summary's recorded page: table frame, ingredient rows, headings, notes and footer.
#include "data/ration_table.h"
#include "fake_print_platform.h"
#include "recorded_page.h"
#include "reports/ration_summary_report.h"

#include <gtest/gtest.h>
#include <string>

namespace korva {
namespace {

using test::Px;
using test::ShapePx;

// Prints the ration summary onto a fake platform and checks what was recorded on its single page.
// A test may first change the notes in `rations`; print() then lays the report out, and ReadPage()
// turns the recorded commands into texts, lines and pictures that the test looks up by wording or
// by position. Table numbers are looked up by where they end, because they are right-aligned.
// gtest builds the fixture anew for each test, so changed notes don't reach the next one.
class RationSummaryReportTest : public ::testing::Test {
protected:
    // The page is returned as copied values, so it stays usable after the local print object is
    // gone.
    test::RecordedPage print() {
        TKpPrintObject po(&platform);
        EXPECT_TRUE(PrintRationSummary(po, rations, decor));
        EXPECT_TRUE(platform.shown.pages);
        // The EXPECT above records a failure and goes on, and gtest's ASSERT macros can't be used
        // in a function that returns a value. This check keeps a missing page list from being
        // dereferenced; the caller then gets an empty page.
        if (!platform.shown.pages) {
            return {};
        }
        EXPECT_EQ(platform.shown.pages->Count(), 1);
        return test::ReadPage(*platform.shown.pages->GetPage(1));
    }

    // Has to run before print(), which lays the page out from `rations` as it stands at that
    // moment.
    void setNotes(const std::string& text) {
        rations.field(kRationNotesField).setString(text);
        rations.post();
    }

    // The text of table column k (2-11) in row n (0-8).
    std::optional<test::PageText> cell(const test::RecordedPage& page, int k, int n) {
        // Both sides are cut to whole pixels, so a number ending in a neighbouring pixel isn't
        // found and the result is empty.
        return page.endingAt(Px(RationSummaryColumnEdge(k) - 0.02f),
                             RationSummaryRowBase(n) + 0.105);
    }

    test::FakePrintPlatform platform;
    RecordSet rations = CreateRationTable();
    test::FakePicture logo;
    // Takes the address of `logo`, which is therefore declared first: it is built earlier and
    // destroyed later than the decor.
    ReportDecor decor{"Ration Table", &logo, nullptr, 732453, "Summary of Ration"};
};

TEST_F(RationSummaryReportTest, DefaultTableRowsInTheirColumnsAndColours) {
    const test::RecordedPage page = print();
    EXPECT_EQ(platform.shown.orientation, poLandscape);
    // The long side of a landscape letter page: 11 inches at 96 pixels an inch.
    EXPECT_EQ(platform.shown.previewWidth, 1056);
    EXPECT_EQ(platform.shown.startZoom, P6_Full);
    EXPECT_EQ(platform.shown.title, "Ration Table");
    EXPECT_EQ(platform.progressMax, 1);
    EXPECT_EQ(platform.progressPosition, 1);

    // Barley: its price is null and prints as 0.00.
    const char* barley[] = {"0.00  ", "85.00  ", "15.00  ", "0.00  ",  "27.00  ",
                            "0.00  ", "80.00  ", "39.90  ", "45.10  ", "42.50  "};
    // Table columns count from 2 and the array from 0: column 4 is barley[2], "15.00  ", in blue.
    // The trailing blanks are part of the compared text and of its measured width.
    for (int k = 2; k <= 11; ++k) {
        const auto t = cell(page, k, 1);
        ASSERT_TRUE(t) << "column " << k;
        EXPECT_EQ(t->text, barley[k - 2]);
        const Color colour = k <= 3 ? clRed : (k <= 7 ? clBlue : clGreen);
        EXPECT_EQ(t->font, ReportFont("Times New Roman", 9, 0, colour));
    }
    // Every ingredient row has its name and ten numbers; no totals are printed.
    for (int n = 1; n <= 8; ++n) {
        // 2.65 inches are 254.4 pixels, cut to 254, just left of the column line at 2.7.
        const auto name = page.endingAt(Px(2.65), RationSummaryRowBase(n) + 0.105);
        ASSERT_TRUE(name) << "ingredient " << n;
        EXPECT_EQ(name->text, rations.field(IngredientNameField(n)).asString() + " ");
        EXPECT_EQ(name->font, ReportFont("Times New Roman", 9, 0, clTeal));
        // The lookups by right end would overlook a surplus text in the row; this count doesn't.
        EXPECT_EQ(page.textsAt(RationSummaryRowBase(n) + 0.105).size(), 11u);
    }
    // Barley's null price shows as 0.00, so another row has to prove that a real price reaches
    // column 2.
    EXPECT_EQ(cell(page, 2, 3)->text, "950.00  ");
    EXPECT_EQ(cell(page, 3, 3)->text, "94.40  ");
    EXPECT_TRUE(page.textsAt(RationSummaryRowBase(9) + 0.105).empty());

    const auto unitNote = page.find("** All feed units are in metric Tonnes ");
    ASSERT_TRUE(unitNote);
    EXPECT_EQ(unitNote->rightPixels(), Px(5.5));
    EXPECT_FLOAT_EQ(unitNote->y, 4.95f);
    EXPECT_EQ(unitNote->font.color, clTeal);
}

TEST_F(RationSummaryReportTest, HeadingsTitleFrameAndFooter) {
    const test::RecordedPage page = print();

    const auto title = page.find("Summary of Ration");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->font, ReportFont("Times New Roman", 20));
    // Compared in fractions of a pixel, not whole pixels: the middle of the 1056-pixel page is
    // 528.
    EXPECT_NEAR(title->centre(), 1056 / 2.0, 1e-3);

    struct Heading {
        const char* text;
        double right, y;
        Color colour;
    };
    // find() matches the whole string, so spelling and trailing blanks count. The right ends are
    // cut to pixels: 4.4925 inches are 431.28, compared as 431.
    const Heading headings[] = {
        {"Price ($/Tonne)", 3.75, 1.755, clRed},
        {"% DM  ", 4.4925, 1.755, clRed},
        {"Backround (%) ", 6.35, 1.35, clBlue},
        {"Finishing (%) ", 9.05, 1.35, clGreen},
    };
    for (const Heading& h : headings) {
        const auto t = page.find(h.text);
        ASSERT_TRUE(t) << h.text;
        EXPECT_EQ(t->rightPixels(), Px(h.right)) << h.text;
        EXPECT_NEAR(t->y, h.y, 1e-5) << h.text;
        EXPECT_EQ(t->font, ReportFont("Times New Roman", 10, fsBold, h.colour));
    }
    // Row 0 numbers the rations 1 to 4 twice, once per stage. For r = 5 the cell is column 9, its
    // text is "2   " and its colour green.
    for (int r = 0; r < 8; ++r) {
        const auto t = cell(page, r + 4, 0);
        ASSERT_TRUE(t) << "ration " << r;
        EXPECT_EQ(t->text, std::to_string(r % 4 + 1) + "   ");
        EXPECT_EQ(t->font.color, r < 4 ? clBlue : clGreen);
        EXPECT_EQ(t->font.style, fsBold);
    }

    // Eleven nested boxes from the name column's edge to column H, and nine rules.
    ASSERT_EQ(page.boxLines.size(), 44u);
    EXPECT_FLOAT_EQ(page.boxLines[1].x1, 2.7f);
    for (int k = 2; k <= 11; ++k) {
        // A box is recorded as four lines and its right side is the second of them. Box k
        // therefore has its right side at index 4 * (k - 1) + 1: 5 for k = 2 and 41 for k = 11.
        const test::PageBoxLine& right = page.boxLines[4 * (k - 1) + 1];
        EXPECT_FLOAT_EQ(right.x1, RationSummaryColumnEdge(k));
        EXPECT_FLOAT_EQ(right.y1, 1.63f);
        EXPECT_FLOAT_EQ(right.y2, 4.78f);
        EXPECT_EQ(right.width, 2);
    }
    ASSERT_EQ(page.rules.size(), 9u);
    for (int k = 1; k <= 9; ++k) {
        const test::PageRule& rule = page.rules[k - 1];
        // Rules are recorded in pixels with their fraction, so the expected places go through
        // ShapePx() and not Px(), which would cut 86.4 to 86.
        EXPECT_FLOAT_EQ(rule.y1, ShapePx(RationSummaryRowBase(k) - 0.02f));
        EXPECT_FLOAT_EQ(rule.x1, ShapePx(0.9));
        EXPECT_FLOAT_EQ(rule.x2, ShapePx(10.0125));
    }

    ASSERT_EQ(page.graphics.size(), 1u);
    EXPECT_FLOAT_EQ(page.graphics[0].x, 9.0f);
    EXPECT_FLOAT_EQ(page.graphics[0].y, 0.45f);

    const auto company = page.find("Korvalis ");
    ASSERT_TRUE(company);
    EXPECT_EQ(company->rightPixels(), Px(10));
    EXPECT_FLOAT_EQ(company->y, 7.85f);
    EXPECT_EQ(company->font, ReportFont("Arial", 7));
    const auto notice = page.textsAt(8.0);
    ASSERT_EQ(notice.size(), 1u);
    // Searches for a part of the notice, so the rest of its wording may change without failing
    // here.
    EXPECT_NE(notice[0].text.find("May 22, 2006"), std::string::npos);
    EXPECT_EQ(notice[0].rightPixels(), Px(10));
}

// Empty notes still take up the first note line, and nothing follows at the next line's height,
// 5.7425.
TEST_F(RationSummaryReportTest, EmptyNotesPrintTheNotePrefixAlone) {
    setNotes("");
    const test::RecordedPage page = print();
    const auto note = page.textsAt(5.55);
    ASSERT_EQ(note.size(), 1u);
    EXPECT_EQ(note[0].text, "Note: ");
    EXPECT_TRUE(note[0].startsAt(1.2));
    EXPECT_EQ(note[0].font, ReportFont("Arial", 10));
    EXPECT_TRUE(page.textsAt(5.55 + 0.1925).empty());
}

TEST_F(RationSummaryReportTest, FourteenNoteLinesPrintEleven) {
    std::string notes;
    for (int i = 1; i <= 14; ++i) {
        // The last line gets no line break, so the text has exactly fourteen lines and no empty
        // one after them.
        notes += "line " + std::to_string(i) + (i < 14 ? "\r\n" : "");
    }
    setNotes(notes);
    const test::RecordedPage page = print();
    for (int i = 0; i < 14; ++i) {
        const auto line = page.textsAt(5.55 + i * 0.1925);
        if (i > 10) {
            EXPECT_TRUE(line.empty()) << "line " << i + 1;
            continue;
        }
        ASSERT_EQ(line.size(), 1u) << "line " << i + 1;
        const std::string prefix = i == 0 ? "Note: " : "         ";
        EXPECT_EQ(line[0].text, prefix + "line " + std::to_string(i + 1));
        EXPECT_TRUE(line[0].startsAt(1.2));
    }
}

TEST_F(RationSummaryReportTest, LongNotesWrapAtEightInches) {
    // Arial 10 with the test metrics: 6.66 pixels a character, so 8.15 inches hold 117.
    const std::string word(50, 'w');
    // The first line holds 6 + 50 + 1 + 50 = 107 characters. The third word would make it 158,
    // over the 117 that fit, so it moves to the next line behind the blanks.
    setNotes(word + " " + word + " " + word);
    const test::RecordedPage page = print();
    EXPECT_EQ(page.textsAt(5.55)[0].text, "Note: " + word + " " + word);
    EXPECT_EQ(page.textsAt(5.55 + 0.1925)[0].text, "         " + word);
}

} // namespace
} // namespace korva
