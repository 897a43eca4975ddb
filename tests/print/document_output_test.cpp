// Starting and finishing documents, printing ranges, cancelling, events and the printer's paper.
#include "fake_surface.h"
#include "print/page_number_format.h"
#include "print/print_object.h"
#include "record_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace korva;
using namespace korva::test;
using ::testing::ElementsAre;

namespace {

// Runs a print object against a fake platform. The tests follow one pattern: set the switches,
// call Start, lay out pages, call Quit, then compare the recorded events and the logs of the
// fakes, mostly as whole sequences, so that a missing, extra or misplaced step fails.
class Document : public ::testing::Test {
protected:
    // Declared before po, which keeps a pointer to it: members are destroyed in reverse order, so
    // the platform outlives the print object.
    FakePlatform platform;
    TKpPrintObject po{&platform};
    std::vector<std::string> events;

    void SetUp() override {
        const auto note = [this](const char* name) {
            // Only the pointer to the name is captured, which is enough because the names are
            // string literals.
            return [this, name](TKpPrintObject&) { events.emplace_back(name); };
        };
        po.OnNewPage = note("OnNewPage");
        po.AfterNewPage = note("AfterNewPage");
        po.OnCancel = note("OnCancel");
        po.BeforePrint = note("BeforePrint");
        po.OnFirstPage = note("OnFirstPage");
        po.OnLastPage = note("OnLastPage");
        po.AfterPrint = note("AfterPrint");
        po.PrintDone = note("PrintDone");
    }

    // A document of `pages` pages, each saying "page n".
    void layout(int pages) {
        for (int i = 1; i <= pages; ++i) {
            po.WriteAt("page " + std::to_string(i), 1, 1);
            // The last page gets no NewPage, because Quit completes it; a call here would add an
            // empty page.
            if (i < pages) {
                po.NewPage();
            }
        }
    }
    std::vector<std::string> printedTexts() const {
        // Without a printer page the list is empty, so tests that expect no output can use it as
        // well.
        return platform.fakePrinter.page ? platform.fakePrinter.page->callsStartingWith("textOut")
                                         : std::vector<std::string>{};
    }
};

} // namespace

TEST_F(Document, NoPrinterRefusesToStart) {
    platform.fakePrinter.count = 0;
    EXPECT_FALSE(po.Start());
    EXPECT_FALSE(po.Active());
    ASSERT_EQ(platform.collected.messages.size(), 1u);
    EXPECT_EQ(platform.collected.messages[0].text, "There are no printers installed.");
    // After a refused Start, drawing and Quit must still be callable. Quit raises PrintDone even
    // so, and no page event comes.
    po.WriteAt("ignored", 1, 1);
    po.Quit();
    EXPECT_THAT(events, ElementsAre("PrintDone"));
}

TEST_F(Document, PageCountFollowsNewPages) {
    po.ShowProgress = false;
    po.Preview = true;
    ASSERT_TRUE(po.Start());
    // Start opens page 1 itself, so layout(3), which calls NewPage twice, ends at 3.
    EXPECT_EQ(po.Document().PageCount, 1);
    layout(3);
    EXPECT_EQ(po.Document().PageCount, 3);
    po.StartPercent = P3_Seventy;
    po.Quit();
    EXPECT_EQ(platform.previewsShown, 1);
}

TEST_F(Document, PreviewShowsOnceAtTheStartZoomWithTheWholeRange) {
    po.ShowProgress = false;
    po.Preview = true;
    po.StartPercent = P3_Seventy;
    int shown = 0;
    // Runs inside Quit while the preview is open. The counter shown proves afterwards that the
    // expectations in here were reached exactly once.
    platform.onShow = [&](FakePreview& preview) {
        ++shown;
        EXPECT_EQ(preview.startZoom, P3_Seventy);
        EXPECT_EQ(po.Document().ActivePages->PrintFrom, 1);
        EXPECT_EQ(po.Document().ActivePages->PrintTo, 2);
        EXPECT_FALSE(po.Recording());
        // The caller's millimetres are set aside while the preview is open and must be back after
        // Quit.
        EXPECT_EQ(po.Measurement(), mtInches);
    };
    ASSERT_TRUE(po.Start());
    po.SetMeasurement(mtMM);
    layout(2);
    po.Quit();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(po.Measurement(), mtMM);
    EXPECT_TRUE(printedTexts().empty());
    // Each of the two pages raises OnNewPage when it ends, the second one from Quit. AfterNewPage
    // comes once, as no page follows the last.
    EXPECT_THAT(events, ElementsAre("OnNewPage", "AfterNewPage", "OnNewPage", "PrintDone"));
    EXPECT_EQ(po.Document().ActivePages, nullptr);
}

TEST_F(Document, PrintsTheChosenRangeWithProgress) {
    // This hook also sets the answers of the print dialog: here the user picks pages 2 to 3 of 5.
    platform.configurePreview = [](FakePreview& p) {
        p.chooseFrom = 2;
        p.chooseTo = 3;
    };
    po.Title = "Summary";
    ASSERT_TRUE(po.Start());
    layout(5);
    // Clears what Start and layout left behind, so the lists below hold only the effects of Quit.
    // Their first OnNewPage belongs to page 5.
    events.clear();
    platform.progressLog.clear();
    po.Quit(); // no preview: prints at once, through the print dialog
    // beginDoc provides the first sheet, so two printed pages need a single newPage between them.
    EXPECT_THAT(platform.fakePrinter.log,
                ElementsAre("title Summary", "beginDoc", "newPage", "endDoc"));
    EXPECT_THAT(printedTexts(), ElementsAre("textOut 600 600 page 2 solid ffffff",
                                            "textOut 600 600 page 3 solid ffffff"));
    // The first close ends the preparing window, before the printing window opens. With two pages
    // in the range, each moves the bar by 100 / 2 = 50.
    EXPECT_THAT(platform.progressLog,
                ElementsAre("close", "open printing Printing Report.......", "bar 0", "bar 50",
                            "bar 100", "bar 100", "close"));
    EXPECT_THAT(events, ElementsAre("OnNewPage", "BeforePrint", "OnFirstPage", "OnLastPage",
                                    "AfterPrint", "PrintDone"));
}

// Margins are set once, on page 1, as positions on the paper. Printing a range that leaves page 1
// out must still place margin-relative text by them, in printer pixels.
TEST_F(Document, PrintingFromPageTwoKeepsTheMarginsOfPageOne) {
    platform.configurePreview = [](FakePreview& p) {
        p.chooseFrom = 2;
        p.chooseTo = 3;
    };
    po.ShowProgress = false;
    ASSERT_TRUE(po.Start());
    // The third value is the left margin. The call comes before any text, and pages 2 and 3 depend
    // on it although only they are printed.
    po.SetMargins(1.0f, 10.0f, 1.5f, 7.0f);
    for (int i = 1; i <= 3; ++i) {
        po.WriteAt("margin " + std::to_string(i), -5, 2); // -5: at the left margin
        if (i < 3) {
            po.NewPage();
        }
    }
    po.Quit();
    // 1.5 inches at 600 pixels per inch, not the 144 pixels of the 96-per-inch preview page.
    EXPECT_THAT(printedTexts(), ElementsAre("textOut 900 1200 margin 2 solid ffffff",
                                            "textOut 900 1200 margin 3 solid ffffff"));
}

TEST_F(Document, CancelledPrintDialogPrintsNothing) {
    // Stands for Cancel in the print dialog. The printer must not even receive a title.
    platform.configurePreview = [](FakePreview& p) { p.chooseResult = false; };
    po.ShowProgress = false;
    ASSERT_TRUE(po.Start());
    layout(2);
    po.Quit();
    EXPECT_TRUE(platform.fakePrinter.log.empty());
    EXPECT_EQ(events.back(), "PrintDone");
}

TEST_F(Document, JobThatCannotBeginPrintsNothing) {
    platform.fakePrinter.beginResult = false;
    po.ShowProgress = false;
    po.ShowPrintDialog = false;
    ASSERT_TRUE(po.Start());
    layout(1);
    po.Quit();
    // The title is set and beginDoc is tried, but a job that never began gets no endDoc.
    EXPECT_THAT(platform.fakePrinter.log, ElementsAre("title ", "beginDoc"));
    // BeforePrint comes ahead of the attempt to begin. OnFirstPage, OnLastPage and AfterPrint need
    // a job that has begun, while PrintDone is raised in either case.
    EXPECT_THAT(events, ElementsAre("OnNewPage", "BeforePrint", "PrintDone"));
}

TEST_F(Document, CancelWhilePreparingDiscardsTheDocument) {
    po.ShowCancelBtn = true;
    platform.collected.answer = Answer::Yes;
    ASSERT_TRUE(po.Start());
    po.WriteAt("first", 1, 1);
    // With the answer Yes the document is dropped at once. The calls that follow meet an inactive
    // object and must leave no trace except PrintDone.
    po.ConfirmCancel(); // the Cancel button of the progress window
    EXPECT_FALSE(po.Active());
    po.WriteAt("second", 1, 2);
    po.NewPage();
    po.Quit();
    EXPECT_TRUE(platform.fakePrinter.log.empty());
    EXPECT_EQ(platform.previewsShown, 0);
    EXPECT_THAT(events, ElementsAre("OnCancel", "PrintDone"));
    // The progress window is hidden and shown again around the question, and closes only after
    // that.
    EXPECT_THAT(platform.progressLog, ElementsAre("open preparing Preparing Report....... cancel",
                                                  "bar 0", "hide", "show", "close"));
    EXPECT_EQ(platform.collected.messages.back().text, "Abort printing?");
}

TEST_F(Document, AnsweringNoContinuesAsIfNothingHappened) {
    platform.collected.answer = Answer::No;
    po.ShowPrintDialog = false;
    ASSERT_TRUE(po.Start());
    // The answer No leaves the document active, so the page laid out after the question prints as
    // usual.
    po.ConfirmCancel();
    EXPECT_TRUE(po.Active());
    layout(1);
    po.Quit();
    EXPECT_THAT(printedTexts(), ElementsAre("textOut 600 600 page 1 solid ffffff"));
    EXPECT_EQ(std::count(events.begin(), events.end(), "OnCancel"), 0);
}

TEST_F(Document, CancelWhilePrintingEndsAfterTheCurrentPage) {
    platform.collected.answer = Answer::Yes;
    po.ShowPrintDialog = false;
    ASSERT_TRUE(po.Start());
    layout(3);
    bool asked = false;
    // Plays the part of a click that arrives while pages are printing. The flag asks only once,
    // however often events are processed.
    platform.onProcessEvents = [&] {
        if (!asked) {
            asked = true;
            po.ConfirmCancel();
        }
    };
    po.Quit();
    EXPECT_THAT(printedTexts(), ElementsAre("textOut 600 600 page 1 solid ffffff"));
    // No empty sheet follows the last page printed.
    EXPECT_THAT(platform.fakePrinter.log, ElementsAre("title ", "beginDoc", "endDoc"));
    // Unlike a cancel while preparing, a cancel while printing does not raise OnCancel.
    EXPECT_EQ(std::count(events.begin(), events.end(), "OnCancel"), 0);
    EXPECT_EQ(events.back(), "PrintDone");
}

TEST_F(Document, CancelledPrintingFromThePreviewKeepsThePreviewWorking) {
    platform.collected.answer = Answer::Yes;
    po.Preview = true;
    po.ShowPrintDialog = false;
    std::vector<std::string> afterwards;
    platform.onShow = [&](FakePreview& preview) {
        // Cancels whenever events are processed during this print, and is removed right after it
        // so that later event processing cannot ask again.
        platform.onProcessEvents = [&] { po.ConfirmCancel(); };
        po.PrintRecordedPages();
        platform.onProcessEvents = nullptr;
        // Cancelling here ends only the print job. The document and its pages must survive, since
        // the open preview still draws from them.
        EXPECT_TRUE(po.Active());
        preview.image.calls.clear();
        // Sends the output to the preview image again before page 2 is replayed. One inch is 96
        // pixels there, against 600 on the printer.
        po.SetTargetImage(&preview.image);
        po.ReplayPage(po.Document().ActivePages->GetPage(2), 2);
        afterwards = preview.image.callsStartingWith("textOut");
    };
    ASSERT_TRUE(po.Start());
    layout(2);
    po.Quit();
    EXPECT_THAT(afterwards, ElementsAre("textOut 96 96 page 2 solid ffffff"));
}

TEST_F(Document, PrinterPaperIsRestoredAfterTheDocument) {
    platform.fakePrinter.mode = {9, 1}; // A4 portrait
    po.Orientation = poLandscape;
    po.PaperSize = PAPER_LEGAL;
    po.ShowPrintDialog = false;
    po.ShowProgress = false;
    DeviceMode during;
    // Replaces the recorder of the fixture with a probe that reads the printer's mode while the
    // job is running.
    po.OnFirstPage = [&](TKpPrintObject&) { during = platform.fakePrinter.mode; };
    ASSERT_TRUE(po.Start());
    // The first number is the paper and the second the orientation. Start itself applies both, not
    // the later printing.
    EXPECT_EQ(platform.fakePrinter.mode, (DeviceMode{5, 2}));
    // The paper size is given unturned, 8.5 by 14. The turn shows only in the page width: 14 x 96
    // = 1344.
    EXPECT_FLOAT_EQ(po.Document().PaperWidthInches, 8.5f);
    EXPECT_FLOAT_EQ(po.Document().PaperHeightInches, 14.0f);
    EXPECT_EQ(po.PageWidthPixels(), 1344); // landscape legal at 96 per inch
    layout(1);
    po.Quit();
    EXPECT_EQ(during, (DeviceMode{5, 2}));
    EXPECT_EQ(platform.fakePrinter.mode, (DeviceMode{9, 1}));
}

TEST_F(Document, CanvasModeLeavesThePrinterAsStartSetIt) {
    platform.fakePrinter.mode = {9, 2};
    FakeCanvas image;
    po.TargetCanvas = &image;
    ASSERT_TRUE(po.Start());
    po.Quit();
    // With a target canvas, Quit does not bring back the earlier {9, 2}, in contrast to the test
    // above, and no event is raised, not even PrintDone.
    EXPECT_EQ(platform.fakePrinter.mode, (DeviceMode{1, 1}));
    EXPECT_TRUE(events.empty());
}

TEST_F(Document, PageNumbersPrintWithTheTotal) {
    po.PrintPageNumbers = true;
    po.ShowPrintDialog = false;
    po.ShowProgress = false;
    ASSERT_TRUE(po.Start());
    po.SetPageNumbers("Page %d", 2, 10.5f, true, {"Arial", 8, 0, clBlack});
    layout(3);
    po.Quit();
    const auto texts = printedTexts();
    // Each page gives its body text and then its number, 3 x 2 = 6 texts, so the numbers stand at
    // the odd indexes. Page 1 already says "of 3", so the total cannot be fixed when page 1 ends.
    // The height is 10.5 x 600 = 6300.
    ASSERT_EQ(texts.size(), 6u);
    // Right-aligned on the preview page while recording: 8.5 inches less 110 pixels at 96 per
    // inch is 7.354 inches, which the printer places at Trunc(600 x 7.354) = 4412.
    EXPECT_EQ(texts[1], "textOut 4412 6300 Page 1 of 3 solid ffffff");
    EXPECT_EQ(texts[3], "textOut 4412 6300 Page 2 of 3 solid ffffff");
    EXPECT_EQ(texts[5], "textOut 4412 6300 Page 3 of 3 solid ffffff");
}

TEST_F(Document, StageFailuresAreReportedAndQuitGoesOn) {
    po.ShowPrintDialog = false;
    po.ShowProgress = false;
    // A single page involves no NewPage call, so this handler first throws inside Quit. The
    // exception must not leave Quit, and the page must still print.
    po.OnNewPage = [](TKpPrintObject&) { throw std::runtime_error("handler failed"); };
    ASSERT_TRUE(po.Start());
    layout(1);
    po.Quit();
    ASSERT_FALSE(platform.collected.messages.empty());
    EXPECT_EQ(platform.collected.messages[0].text, "Error in completing last page.");
    EXPECT_THAT(printedTexts(), ElementsAre("textOut 600 600 page 1 solid ffffff"));
    EXPECT_EQ(events.back(), "PrintDone");
}

TEST_F(Document, ProgressBarStopsAtItsMaximum) {
    po.SetProgressBarMax(20); // before Start: only stored
    EXPECT_EQ(po.ProgressBarMax(), 20);
    ASSERT_TRUE(po.Start());
    EXPECT_EQ(po.ProgressWindow()->BarMax(), 20);
    po.SetProgressBarMax(100); // now also the open bar
    po.UpdateProgress(98);
    // 98 + 5 would be 103, so the bar stops at 100. The next update changes nothing but is still
    // logged, hence "bar 100" twice.
    po.UpdateProgress(5);
    po.UpdateProgress(5);
    EXPECT_EQ(po.ProgressWindow()->BarPosition(), 100);
    EXPECT_THAT(platform.progressLog, ElementsAre("open preparing Preparing Report.......", "bar 0",
                                                  "max 100", "bar 98", "bar 100", "bar 100"));
    po.ShowPrintDialog = false;
    po.Quit();
}

TEST(PageNumberFormat, AcceptsOneIntegerPlaceholder) {
    EXPECT_EQ(FormatPageNumber("%d", 2), "2");
    EXPECT_EQ(FormatPageNumber("Page %d", 12), "Page 12");
    EXPECT_EQ(FormatPageNumber("%3d", 7), "  7");
    EXPECT_EQ(FormatPageNumber("%-3d|", 7), "7  |");
    EXPECT_EQ(FormatPageNumber("%.3d", 7), "007");
    EXPECT_EQ(FormatPageNumber("%x", 255), "FF");
    EXPECT_EQ(FormatPageNumber("100%% - %d", 1), "100% - 1");
    EXPECT_EQ(FormatPageNumber("no number", 1), "no number");
    // A second placeholder has no value to print, %s asks for a string, and the last two break off
    // before a conversion letter. Text without a placeholder is allowed, as shown above.
    for (const char* bad : {"%d of %d", "%s", "%", "%5"}) {
        EXPECT_THROW(FormatPageNumber(bad, 1), std::invalid_argument) << bad;
    }
}

TEST_F(Document, BadPageNumberFormatIsReportedAndThePageGetsNoNumber) {
    po.PrintPageNumbers = true;
    po.ShowProgress = false;
    po.ShowPrintDialog = false;
    ASSERT_TRUE(po.Start());
    // The format is refused for its string placeholder, which costs the page only its number: the
    // body text must still be printed.
    po.SetPageNumbers("%s", 0, 10.5f, false, {});
    layout(1);
    po.Quit();
    ASSERT_FALSE(platform.collected.messages.empty());
    EXPECT_EQ(platform.collected.messages[0].text, "Error in page number formatting.");
    EXPECT_THAT(printedTexts(), ElementsAre("textOut 600 600 page 1 solid ffffff"));
}

TEST_F(Document, HeaderAndFooterAreDrawnAtEveryPageEnd) {
    po.ShowProgress = false;
    po.Preview = true;
    ASSERT_TRUE(po.Start());
    const FontSpec small{"Arial", 8, 0, clBlack};
    // The four sizes are left, top, right and bottom in inches. Times 96 they give the rectangle
    // expected below: 96, 48, 720, 96.
    po.SetHeaderBox(true, 2, 1, 0.5f, 7.5f, 1, clSilver);
    po.SetHeaderLine(1, "Head", 0.6f, 1, small);
    po.SetFooterBox(true, 2, 1, 10, 7.5f, 10.5f, clBlack);
    po.SetFooterLine(1, "Foot", 10.1f, 2, small);
    // A line number outside the accepted range is dropped without an error, which the last
    // expectation checks.
    po.SetHeaderLine(11, "ignored", 0.6f, 0, small);
    po.WriteAt("body", 1, 2);
    // Header and footer are recorded when the page ends, so the records of page 1 can be read only
    // after this call.
    po.NewPage();
    const auto records = describe(*po.Document().ActivePages->GetPage(1));
    const auto has = [&](const std::string& r) {
        return std::find(records.begin(), records.end(), r) != records.end();
    };
    // Shaded header box, centred header line: 4 characters of 10 pixels around 4.25 inches.
    EXPECT_TRUE(has("FillRect 96 48 720 96"));
    EXPECT_TRUE(has("Text 4.04167 0.6 Head c16777215"));
    // Black footer box as a frame, right-aligned footer line.
    EXPECT_TRUE(has("Line 1 10 7.5 10 w2"));
    // "Foot" is 4 x 10 / 96 = 0.41667 inches wide, and 7.5 - 0.41667 = 7.08333. The centred "Head"
    // starts half that width before 4.25, at 4.04167.
    EXPECT_TRUE(has("Text 7.08333 10.1 Foot c16777215"));
    EXPECT_FALSE(has("Text 0 0.6 ignored c16777215"));
    po.Quit();
}
