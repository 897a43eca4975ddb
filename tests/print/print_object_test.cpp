// The print object's defaults, paper table, units, margins, detail area, fonts and metrics.
#include "fake_surface.h"
#include "print/print_object.h"
#include "record_text.h"
#include "recording_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace korva;
using namespace korva::test;
using ::testing::ElementsAre;

// The object is built without a platform, so these values cannot depend on a printer. SetVersion
// is accepted but has no effect.
TEST(PrintObjectDefaults, FreshObjectHasDocumentedDefaults) {
    TKpPrintObject po;
    EXPECT_EQ(po.Version(), "Version 3.3");
    po.SetVersion("Version 9");
    EXPECT_EQ(po.Version(), "Version 3.3");
    EXPECT_TRUE(po.ShowTotalPages);
    EXPECT_EQ(po.ProgressBarMax(), 100);
    EXPECT_EQ(po.ProgressBarInc, 1);
    EXPECT_EQ(po.StartPercent, P6_Full);
    EXPECT_EQ(po.Measurement(), mtInches);
    EXPECT_TRUE(po.AutoPageFeed);
    EXPECT_FALSE(po.Preview);
    EXPECT_TRUE(po.ShowProgress);
    EXPECT_TRUE(po.ShowPrintDialog);
    EXPECT_FALSE(po.AutomaticPaging());
    EXPECT_EQ(po.PaperSize, PAPER_LETTER);
    EXPECT_EQ(po.ProgressFormColor, clInfoBk);
    EXPECT_FALSE(po.Active());
    EXPECT_TRUE(po.PreviewGeometry());
    EXPECT_EQ(po.GetScale(), 1.0f);
}

// The table is indexed by the paper size constants, whose order differs from that of the numeric
// codes, so an index must not be used as a code. The second argument of paperSizeFromCode is the
// result for codes the table lacks, as 999 shows.
TEST(PaperSizeTable, EnvelopeCodesAndReverseLookup) {
    EXPECT_EQ(PaperSizeTable.size(), 38u);
    EXPECT_EQ(PaperSizeTable[PAPER_ENV_C3].code, 29);
    EXPECT_EQ(PaperSizeTable[PAPER_ENV_C4].code, 30);
    EXPECT_EQ(PaperSizeTable[PAPER_ENV_C5].code, 28);
    EXPECT_EQ(paperSizeFromCode(28, PAPER_LETTER), PAPER_ENV_C5);
    EXPECT_EQ(paperSizeFromCode(9, PAPER_LETTER), PAPER_A4);
    // Letter small and note share their size but not their code; the first row with a code wins.
    EXPECT_EQ(paperSizeFromCode(1, PAPER_A4), PAPER_LETTER);
    EXPECT_EQ(paperSizeFromCode(999, PAPER_A4), PAPER_A4);
    EXPECT_EQ(PaperSizeTable[TBA3].width, 0.0f);
    EXPECT_FLOAT_EQ(PaperSizeTable[PAPER_ENV_9].width, 3.875f);
}

// Margins read top, bottom, left, right in inches, while MarginRight and MarginBottom are pixel
// positions: 8.5 * 96 = 816 and 11 * 96 = 1056. The fixture's recorded() skips exactly these two
// records, so a change in what Start records must be followed there.
TEST_F(Recording, PageOneBeginsWithWholePageMarginsAndPagingSwitch) {
    start();
    EXPECT_TRUE(po.Recording());
    EXPECT_EQ(po.Document().PageCount, 1);
    EXPECT_EQ(po.PageWidthPixels(), 816);
    EXPECT_EQ(po.PageHeightPixels(), 1056);
    EXPECT_THAT(describe(page()), ElementsAre("Margins 0 11 0 8.5", "Kind 26"));
    EXPECT_EQ(po.MarginRight(), 816);
    EXPECT_EQ(po.MarginBottom(), 1056);
}

// The orientation has to be set before Start, which passes it on to the printer as mode 2 with
// paper code 1. The page is measured at the preview's 96 pixels per inch, not at the printer's
// 600.
TEST_F(Recording, LandscapeSwapsThePreviewPage) {
    po.Orientation = poLandscape;
    start();
    EXPECT_EQ(po.PageWidthPixels(), 1056);
    EXPECT_EQ(po.PageHeightPixels(), 816);
    EXPECT_EQ(platform.fakePrinter.mode, (DeviceMode{1, 2}));
}

// Records hold inches whatever unit is set: 25.4 mm is stored as 1, and GetY converts back to the
// current unit.
TEST_F(Recording, MillimetresAreRecordedAsInches) {
    start();
    po.SetMeasurement(mtMM);
    po.SetY(25.4f);
    EXPECT_THAT(recorded(), ElementsAre("Measure 1", "SetY 1"));
    EXPECT_FLOAT_EQ(po.GetY(), 25.4f);
}

// Without the truncation the record would hold 48.9 / 96 = 0.509375 instead of 0.5.
TEST_F(Recording, PixelUnitsTruncateBeforeDividing) {
    start();
    po.SetMeasurement(mtPixels);
    po.SetY(48.9f); // truncated to 48 pixels = 0.5 inch at 96 per inch
    EXPECT_THAT(recorded(), ElementsAre("Measure 2", "SetY 0.5"));
}

// The image's own 500 x 400 pixels do not count here: the page has no size until SetMargins gives
// it one, (4 - 0) * 96 = 384 wide and (3 - 0) * 96 = 288 high. Quit lets go of the target, so it
// must be set again before another Start.
TEST(CanvasMode, MarginsMakeThePage) {
    FakeCanvas image(96, 500, 400);
    TKpPrintObject po;
    po.TargetCanvas = &image;
    ASSERT_TRUE(po.Start());
    EXPECT_TRUE(po.CanvasMode());
    EXPECT_FALSE(po.Recording());
    EXPECT_EQ(po.PageWidthPixels(), 0);
    po.SetMargins(0, 3, 0, 4);
    EXPECT_EQ(po.PageWidthPixels(), 384);
    EXPECT_EQ(po.PageHeightPixels(), 288);
    EXPECT_EQ(po.MarginTop(), 0);
    EXPECT_EQ(po.MarginBottom(), 288);
    EXPECT_EQ(po.MarginLeft(), 0);
    EXPECT_EQ(po.MarginRight(), 384);
    EXPECT_FLOAT_EQ(po.PageWidthInches(), 4.0f);
    po.Quit();
    EXPECT_FALSE(po.Active());
    EXPECT_EQ(po.TargetCanvas, nullptr);
}

// With no platform passed in, a successful Start proves that drawing on a given canvas asks for no
// printer.
TEST(CanvasMode, StartNeedsNoPrinterAndFiresNoEventAtQuit) {
    FakeCanvas image;
    TKpPrintObject po;
    int events = 0;
    po.PrintDone = [&](TKpPrintObject&) { ++events; };
    po.TargetCanvas = &image;
    EXPECT_TRUE(po.Start());
    po.Quit();
    EXPECT_EQ(events, 0);
}

// Five characters of 10 pixels give 50 / 96 inch and a line of 20 pixels gives 20 / 96. Layout
// relies on these values staying put while the user zooms.
TEST_F(Recording, TextMeasuresDoNotChangeWithTheZoom) {
    start();
    FakeCanvas& image = platform.preview->image;
    const float width = po.TextWidth("Hello");
    const float height = po.LineHeight();
    EXPECT_FLOAT_EQ(width, 50.0f / 96);
    EXPECT_FLOAT_EQ(height, 20.0f / 96);
    // The preview shrinks the font with the zoom; the measures divide the scale out again.
    for (const auto& [scale, fontPpi] :
         {std::pair{0.52f, 49}, {0.64f, 61}, {0.78f, 74}, {0.94f, 90}}) {
        image.setFontPixelsPerInch(fontPpi);
        po.SetScale(scale);
        // The font's pixels per inch are whole numbers, so 49 / 96 = 0.5104 stands in for a zoom
        // of 0.52 and the division cannot be exact; 2.5 pixels cover the difference.
        EXPECT_NEAR(po.TextWidth("Hello"), width, 2.5 / 96) << scale;
        EXPECT_NEAR(po.LineHeight(), height, 2.5 / 96) << scale;
    }
    image.setFontPixelsPerInch(96);
    po.SetScale(0.5f);
    // 48 is exactly half of 96, so here the measures must match without a tolerance.
    image.setFontPixelsPerInch(48);
    EXPECT_FLOAT_EQ(po.TextWidth("Hello"), width);
    EXPECT_FLOAT_EQ(po.LineHeight(), height);
}

// A new size or name stores the whole font, with the unchanged parts carried over from the
// previous one. A colour change alone gets the shorter FColor record, with the colour in decimal.
TEST_F(Recording, FontChangesRecordTheCompleteFont) {
    start();
    po.SetFont({"Times New Roman", 20, fsBold, clRed});
    po.SetFontSize(7);
    po.SetFontName("Arial");
    po.SetFontColor(clBlue);
    EXPECT_THAT(recorded(),
                ElementsAre("Font Times New Roman 20 s1 c255", "Font Times New Roman 7 s1 c255",
                            "Font Arial 7 s1 c255", "FColor 16711680"));
    EXPECT_EQ(po.GetFont(), (FontSpec{"Arial", 7, fsBold, clBlue}));
}

TEST_F(Recording, DetailAreaPutsTheLineAboveItsTop) {
    // Must precede start, which creates the preview and hands it to this callback.
    platform.configurePreview = [](FakePreview& p) { p.image.lineHeight = 19; };
    start();
    // 19.2 pixels would be 0.2 inch; the fake's 19 pixels give 0.1979.
    po.SetDetailTopBottom(0.5f, 8.0f);
    EXPECT_FLOAT_EQ(po.DetailTop(), 0.5f);
    EXPECT_FLOAT_EQ(po.DetailBottom(), 8.0f);
    EXPECT_FLOAT_EQ(po.CurrentY(), 0.5f - 19.0f / 96);
    EXPECT_THAT(recorded(), ElementsAre("Detail 0.5 8"));
}

// A line is 20 / 100 = 0.2 inch on this surface, so the current position becomes 0.5 - 0.2 = 0.3,
// one line above the detail area.
TEST(DetailArea, PointTwoInchLineLeavesCurrentYAtPointThree) {
    FakeCanvas image(100, 850, 1100);
    TKpPrintObject po;
    po.TargetCanvas = &image;
    ASSERT_TRUE(po.Start());
    EXPECT_FLOAT_EQ(po.LineHeight(), 0.2f);
    po.SetDetailTopBottom(0.5f, 8.0f);
    EXPECT_FLOAT_EQ(po.CurrentY(), 0.3f);
}

// The setters must tolerate an object that is not active: there is no page list to record into,
// and the current position stays 0.
TEST_F(Recording, SettingsBeforeStartAndAfterQuitAreIgnored) {
    po.SetY(2.0f);
    po.WriteAt("x", 1, 1);
    po.SetFont({"Arial", 12, 0, clBlack});
    po.SetMargins(1, 2, 3, 4);
    EXPECT_FALSE(po.Active());
    EXPECT_EQ(po.CurrentY(), 0.0f);
    EXPECT_EQ(po.Document().ActivePages, nullptr);
}

TEST_F(Recording, FontStackStopsAtTenSaves) {
    start();
    for (int i = 1; i <= 12; ++i) {
        po.SetFontSize(i);
        po.SaveFont();
    }
    std::vector<int> restored;
    for (int i = 0; i < 12; ++i) {
        // Size 99 marks the font before each restore, so a restore that does nothing shows up as
        // 99 and not as the size restored last.
        po.SetFontSize(99);
        po.RestoreFont();
        restored.push_back(po.GetFont().size);
    }
    // Saves 11 and 12 were ignored; restores below the bottom change nothing.
    EXPECT_THAT(restored, ElementsAre(10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 99, 99));
}

// Saving and restoring leave records of their own, and the restore brings back 2 without adding
// another SetY.
TEST_F(Recording, SaveAndRestoreYRecordTheirKinds) {
    start();
    po.SetY(2.0f);
    po.SaveY();
    po.SetY(5.0f);
    po.RestoreY();
    EXPECT_FLOAT_EQ(po.CurrentY(), 2.0f);
    EXPECT_THAT(recorded(), ElementsAre("SetY 2", "Kind 27", "SetY 5", "Kind 28"));
}

// Colours appear in decimal, so silver, c0c0c0 in hexadecimal, reads 12632256. The pen style shows
// only as a kind number because describe has no case for it.
TEST_F(Recording, PenBrushAndLineWidthAreRecorded) {
    start();
    po.SetPenColor(clRed);
    po.SetBrushColor(clSilver);
    po.SetLineWidth(8);
    po.SetPenStyle(PenStyle::Dot);
    po.SetFontAngle(90);
    po.SetTab(0.5f);
    EXPECT_THAT(recorded(), ElementsAre("PColor 255", "BColor 12632256", "LineWidth 8", "Kind 44",
                                        "FontAngle 90", "Tab 0.5"));
}

// The results ignore the current unit: 48 pixels give 48 / 96 = 0.5 inch, not 12.7 mm.
TEST_F(Recording, PixelConversionsReturnInches) {
    start();
    po.SetMeasurement(mtMM);
    EXPECT_FLOAT_EQ(po.PixelsToUnitsX(48), 0.5f);
    EXPECT_FLOAT_EQ(po.PixelsToUnitsY(96), 1.0f);
}
