// Replaying recorded pages: positions at a zoom, carried brush colour, page numbers, failures.
#include "fake_surface.h"
#include "print/page_store.h"
#include "print/print_object.h"
#include "record_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace korva;
using namespace korva::test;
using ::testing::ElementsAre;

namespace {

// Records a document with `layout`, then runs `inPreview` while the preview window is open, the
// way the preview replays pages onto its image.
class Replaying : public ::testing::Test {
protected:
    // Declared before `po`, which keeps a pointer to it: members are destroyed in reverse order,
    // so the platform outlives the print object.
    FakePlatform platform;
    TKpPrintObject po{&platform};

    // The preview callback runs after the layout is complete, while the pages can still be
    // replayed. It has to be stored before Start, because a preview copies it when created. A
    // failed ASSERT here leaves only this helper, not the test that called it.
    void run(const std::function<void()>& layout,
             const std::function<void(FakePreview&)>& inPreview) {
        po.Preview = true;
        po.ShowProgress = false;
        platform.onShow = inPreview;
        ASSERT_TRUE(po.Start());
        layout();
        po.Quit();
    }
    // What the preview does to show page n at a zoom.
    void show(FakePreview& preview, int n, float scale) {
        preview.image.calls.clear();
        // Shrinks the font along with the zoom, cut to a whole number: 96 * 0.5 = 48. Scale and
        // target image must both be in place before the page is replayed.
        preview.image.setFontPixelsPerInch(static_cast<int>(96 * scale));
        po.SetScale(scale);
        po.SetTargetImage(&preview.image);
        po.ReplayPage(po.Document().ActivePages->GetPage(n), n);
    }
};

} // namespace

// Positions are inches times 96 times the zoom: the text at 1, 2 lands on 96, 192 and then on 48,
// 96. Pen widths are the same at both zooms. The silver brush set before the text also fills the
// rectangle, which shows that the colour carries over between records.
TEST_F(Replaying, SamePageAtTwoZoomsIsTheSamePictureScaled) {
    std::vector<std::string> full;
    std::vector<std::string> half;
    run(
        [&] {
            po.SetBrushColor(clSilver);
            po.WriteAt("abc", 1, 2);
            po.FillRect(1, 3, 2, 4);
            po.DrawLine(2, 1, 5, 3, 5);
            po.MoveTo(1, 6);
            po.LineTo(4, 6);
        },
        [&](FakePreview& preview) {
            show(preview, 1, 1.0f);
            // Copied because the next show clears the list.
            full = preview.image.calls;
            show(preview, 1, 0.5f);
            half = preview.image.calls;
        });
    EXPECT_THAT(full, ElementsAre("textOut 96 192 abc solid c0c0c0",
                                  "fillRect 96 288 192 384 c0c0c0", "moveTo 96 480",
                                  "lineTo 288 480 w0", "moveTo 96 576", "lineTo 384 576 w1"));
    EXPECT_THAT(half, ElementsAre("textOut 48 96 abc solid c0c0c0", "fillRect 48 144 96 192 c0c0c0",
                                  "moveTo 48 240", "lineTo 144 240 w0", "moveTo 48 288",
                                  "lineTo 192 288 w1"));
}

// The page is built by hand, so its text colour is independent of the brush. The replay must paint
// the cell in the record's colour and then put the blue brush back, or later fills would take the
// colour of the last text.
TEST_F(Replaying, TextRecordWritesInItsColourAndLeavesTheBrushAlone) {
    std::vector<std::string> calls;
    run([] {},
        [&](FakePreview& preview) {
            TKpPageList page;
            page.Add(std::make_unique<TKpSetY>(2.0f));
            page.Add(std::make_unique<TKpText>(1.0f, 2.0f, "cell", clMoneyGreen));
            preview.image.calls.clear();
            po.SetBrushColor(clBlue);
            po.ReplayPage(&page, 1);
            calls = preview.image.calls;
            EXPECT_EQ(preview.image.brushColor(), clBlue);
        });
    EXPECT_THAT(calls, ElementsAre("textOut 96 192 cell solid c0dcc0"));
}

// The number is placed at 10.5 * 96 = 1008. The total is known only once all pages are laid out,
// so the text has to be made anew at replay.
TEST_F(Replaying, PageNumberIsRewrittenWithThePagesOwnNumber) {
    std::vector<std::string> third;
    po.PrintPageNumbers = true;
    run(
        [&] {
            po.SetPageNumbers("%d", 0, 10.5f, true, {"Arial", 8, 0, clBlack});
            for (int i = 1; i <= 4; ++i) {
                po.WriteAt("page " + std::to_string(i), 1, 1);
                // No page is started after the fourth; a fifth, empty page would turn the number
                // into "3 of 5".
                if (i < 4) {
                    po.NewPage();
                }
            }
        },
        [&](FakePreview& preview) {
            show(preview, 3, 1.0f);
            // Leaves out other calls, so the test depends only on the texts and their order.
            third = preview.image.callsStartingWith("textOut");
        });
    // Recorded while page 3 was laid out, the number read "1 of 3"; replay knows better.
    EXPECT_THAT(third, ElementsAre("textOut 96 96 page 3 solid ffffff",
                                   "textOut 0 1008 3 of 4 solid ffffff"));
}

// The marker is followed by a SetY where the replay looks for the number's text. It has to report
// this with a single message instead of treating the wrong record as text.
TEST_F(Replaying, MarkerWithoutTextIsReportedOnce) {
    run([] {},
        [&](FakePreview& preview) {
            TKpPageList page;
            page.Add(std::make_unique<TKpPrintCommand>(PrintKind::PageNumberMarker));
            page.Add(std::make_unique<TKpSetY>(2.0f));
            preview.image.calls.clear();
            po.ReplayPage(&page, 1);
        });
    ASSERT_EQ(platform.collected.messages.size(), 1u);
    EXPECT_EQ(platform.collected.messages[0].text, "Error writing page number information.");
}

// Stored positions are already inches, so a unit record must not convert them again: 1 still lands
// on pixel 96 and the object keeps its own unit.
TEST_F(Replaying, MeasureCommandChangesNothing) {
    std::vector<std::string> calls;
    run([] {},
        [&](FakePreview& preview) {
            TKpPageList page;
            page.Add(std::make_unique<TKpMeasure>(mtMM));
            page.Add(std::make_unique<TKpText>(1.0f, 1.0f, "x", clWhite));
            preview.image.calls.clear();
            po.ReplayPage(&page, 1);
            calls = preview.image.calls;
            EXPECT_EQ(po.Measurement(), mtInches);
        });
    EXPECT_THAT(calls, ElementsAre("textOut 96 96 x solid ffffff"));
}

// Each pass makes a different command fail. One broken record costs one message and its own
// drawing, and the records after it are still replayed.
TEST_F(Replaying, FailingCommandIsReportedAndTheRestOfThePageDrawn) {
    std::vector<std::string> calls;
    run(
        [&] {
            po.FillRect(1, 1, 2, 2);
            po.MoveTo(1, 1);
            po.WriteAt("after", 1, 3);
        },
        [&](FakePreview& preview) {
            preview.image.failOn = "fillRect";
            show(preview, 1, 1.0f);
            // Taken after the first pass, so the expected list lacks the fillRect that threw,
            // while the moveTo that fails later is still there.
            calls = preview.image.calls;
            preview.image.failOn = "moveTo";
            show(preview, 1, 1.0f);
        });
    EXPECT_THAT(calls, ElementsAre("moveTo 96 96", "textOut 96 288 after solid ffffff"));
    ASSERT_EQ(platform.collected.messages.size(), 2u);
    EXPECT_EQ(platform.collected.messages[0].text, "Error in FillRect command.");
    EXPECT_EQ(platform.collected.messages[1].text, "Error in MoveTo command.");
}

TEST_F(Replaying, EmptyPageReplaysAsNothing) {
    // The initial entry proves that the callback ran: had it not, the list would not be empty.
    std::vector<std::string> calls{"untouched"};
    run([] {},
        [&](FakePreview& preview) {
            TKpPageList page;
            preview.image.calls.clear();
            po.ReplayPage(&page, 1);
            calls = preview.image.calls;
        });
    EXPECT_TRUE(calls.empty());
}

// Records go to the page added last. NewPage opens a page and leaves no record itself, so page 1
// holds only its SetY. An index of 0 or one past the end gives null, for pages and records alike.
TEST(PageStore, PagesAndRecordsAreCountedFromOne) {
    TKpPages store;
    store.RecordSetY(1.0f); // no page yet: dropped
    EXPECT_EQ(store.Count(), 0);
    store.RecordCommand(PrintKind::NewPage);
    store.RecordSetY(2.0f);
    store.RecordCommand(PrintKind::NewPage);
    EXPECT_EQ(store.Count(), 2);
    EXPECT_EQ(store.GetPage(1)->Count(), 1);
    EXPECT_EQ(store.GetPage(2)->Count(), 0);
    EXPECT_EQ(store.GetPage(2), store.GetPage(store.Count()));
    EXPECT_EQ(store.GetPage(3), nullptr);
    EXPECT_EQ(store.GetPage(0), nullptr);
    EXPECT_EQ(store.GetPage(1)->GetCommand(2), nullptr);
    EXPECT_EQ(describe(*store.GetPage(1)->GetCommand(1)), "SetY 2");
}

// Records are read back in the order they were stored, from 1 to 4, and each cast must match the
// call that made the record.
TEST(PageStore, RecordsOwnTheirFontsAndPictures) {
    TKpPages store;
    store.AddPage();
    FontSpec font{"Arial", 10, fsItalic, clRed};
    FakePicture picture(PictureKind::Icon, 32, 32);
    store.RecordHeaderInf(1, 0.5f, "head", 1, font);
    store.RecordFooterInf(2, 10.5f, "foot", 2, font);
    store.RecordPageNumber(10.7f, "%d", 1, font, true);
    store.RecordGraphic(&picture, 1, 1, -1, -1);
    // The header must still report size 10, so the record needs its own copy of the font and not a
    // reference to this variable.
    font.size = 30; // later changes do not reach the records
    const auto& header = static_cast<const TKpLineInf&>(*store.GetPage(1)->GetCommand(1));
    const auto& number = static_cast<const TKpPageNumber&>(*store.GetPage(1)->GetCommand(3));
    const auto& graphic = static_cast<const TKpGraphic&>(*store.GetPage(1)->GetCommand(4));
    EXPECT_EQ(header.Kind, PrintKind::HeaderInf);
    EXPECT_EQ(header.Font.size, 10);
    EXPECT_EQ(number.ShowTotal, 1);
    ASSERT_NE(graphic.Picture, nullptr);
    // Checked through the record's own pointer, which shows that the kind of the picture is kept.
    EXPECT_EQ(graphic.Picture->kind(), PictureKind::Icon);
    // Headers and footers share one record type and differ only in Kind.
    EXPECT_EQ(static_cast<const TKpLineInf&>(*store.GetPage(1)->GetCommand(2)).Kind,
              PrintKind::FooterInf);
}

// Before Start and after Quit there is no surface: a page replayed then draws nothing, shows no
// message and does not bring the program down.
TEST(ReplayWithoutSurface, IsIgnoredBeforeStartAndAfterQuit) {
    // A mix of records that move, write and draw lines, so that an unguarded use of the surface
    // would show in more than one command.
    TKpPageList page;
    page.Add(std::make_unique<TKpSetY>(2.0f));
    page.Add(std::make_unique<TKpText>(1.0f, 2.0f, "cell", clMoneyGreen));
    page.Add(std::make_unique<TKpGraphicPoint>(PrintKind::MoveTo, 10.0f, 10.0f));
    page.Add(std::make_unique<TKpGraphicPoint>(PrintKind::LineTo, 90.0f, 10.0f));
    page.Add(std::make_unique<TKpLine>(1.0f, 1.0f, 2.0f, 1.0f, std::uint16_t{4}));

    FakePlatform platform;
    TKpPrintObject po(&platform);
    po.ReplayPage(&page, 1);

    po.ShowProgress = false;
    po.Preview = true;
    ASSERT_TRUE(po.Start());
    // With no onShow callback the preview window returns at once, so Quit finishes without any
    // replay of its own.
    po.Quit();
    // The page belongs to the test and not to the document, so it is still valid after Quit and
    // only the surface is gone.
    po.ReplayPage(&page, 1);
    EXPECT_TRUE(platform.collected.messages.empty());
    EXPECT_EQ(po.GetCanvas(), nullptr);
}
