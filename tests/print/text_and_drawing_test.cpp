// Writing, centring, right alignment, wrapping, automatic paging, lines, boxes, shapes, pictures.
#include "fake_surface.h"
#include "print/print_object.h"
#include "record_text.h"
#include "recording_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ostream>

using namespace korva;
using namespace korva::test;
using ::testing::ElementsAre;

namespace {

// A letter page drawn at once on a 96-pixel-per-inch image with whole-page margins.
class OnCanvas : public ::testing::Test {
protected:
    // 8.5 by 11 inches at 96 per inch, so one inch in a call is 96 in the expected strings.
    FakeCanvas image{96, 816, 1056};
    TKpPrintObject po;

    void SetUp() override {
        po.TargetCanvas = &image;
        ASSERT_TRUE(po.Start());
        // The order is top, bottom, left, right.
        po.SetMargins(0, 11, 0, 8.5f);
    }
};

} // namespace

// Recording leaves the image untouched but still moves the position. A character is 10 pixels wide
// on the fake image, so Hello runs from pixel 96 to 146.
TEST_F(Recording, WriteAtRecordsPositionAndBrushAndDrawsNothing) {
    start();
    po.SetBrushColor(clSilver);
    po.WriteAt("Hello", 1, 2);
    EXPECT_THAT(recorded(), ElementsAre("BColor 12632256", "SetY 2", "Text 1 2 Hello c12632256"));
    EXPECT_TRUE(platform.preview->image.callsStartingWith("textOut").empty());
    EXPECT_FLOAT_EQ(po.CurrentY(), 2.0f);
    EXPECT_FLOAT_EQ(po.CurrentX(), (50.0f + 96.0f) / 96.0f);
}

// Real positions are converted, 25.4 mm to 1 inch, but codes are not. An x code is recorded as it
// stands, while the y code -2, the same line, is already resolved to the last y.
TEST_F(Recording, CodesAreRecordedAsCodes) {
    start();
    po.SetMeasurement(mtMM);
    po.WriteAt("a", 25.4f, 50.8f);
    po.WriteAt("b", -1, -2);
    po.WriteAt("c", -5, 76.2f);
    EXPECT_THAT(recorded(),
                ElementsAre("Measure 1", "SetY 2", "Text 1 2 a c16777215", "SetY 2",
                            "Text -1 2 b c16777215", "SetY 3", "Text -5 3 c c16777215"));
}

// An x of -1 starts where the last text ended: abc is 30 wide, so de begins at 96 + 30 = 126. A y
// of -1 goes down one line height, from 192 to 216.
TEST_F(OnCanvas, ContinuesOnTheSameLineAfterTheLastText) {
    image.lineHeight = 24; // a quarter inch
    po.WriteAt("abc", 1, 2);
    po.WriteAt("de", -1, -2);
    po.WriteAt("f", -1, -1); // next line, after "de"
    EXPECT_THAT(image.callsStartingWith("textOut"),
                ElementsAre("textOut 96 192 abc solid ffffff", "textOut 126 192 de solid ffffff",
                            "textOut 146 216 f solid ffffff"));
}

// An x of -5 takes the left margin, 0.5 inch or pixel 48. The tab stop is added to a given x, 96 +
// 24 = 120.
TEST_F(OnCanvas, NegativeXWritesAtTheLeftMarginAndTabShifts) {
    po.SetMargins(0, 11, 0.5f, 8);
    po.WriteAt("m", -5, 3);
    po.SetTab(0.25f);
    po.WriteAt("t", 1, 3);
    po.Transparent = true;
    po.WriteAt("u", 1, 4);
    EXPECT_THAT(image.callsStartingWith("textOut"),
                ElementsAre("textOut 48 288 m solid ffffff", "textOut 120 288 t solid ffffff",
                            "textOut 120 384 u clear ffffff"));
    EXPECT_EQ(image.brushStyle(), BrushStyle::Solid);
}

// 12 inches would be pixel 1152; the text is moved up to 1056, not dropped.
TEST_F(OnCanvas, VerticalPositionIsClampedToThePage) {
    po.WriteAt("low", 1, 12);
    EXPECT_THAT(image.callsStartingWith("textOut"),
                ElementsAre("textOut 96 1056 low solid ffffff"));
}

// Degrees reach the canvas as tenths, 90 as 900, and the turned font is released after the write.
// The position stays where abc ended, at 96 + 30 = 126.
TEST_F(OnCanvas, RotatedTextUsesATurnedFontAndKeepsCurrentX) {
    po.WriteAt("abc", 1, 1);
    po.SetFontAngle(90);
    po.WriteAt("up", 2, 2);
    EXPECT_THAT(image.calls,
                ElementsAre("textOut 96 96 abc solid ffffff", "selectRotatedFont 900 20",
                            "textOut 192 192 up solid ffffff", "releaseRotatedFont"));
    EXPECT_FLOAT_EQ(po.CurrentX(), 126.0f / 96);
}

// The next line would be at 7.9 + 0.25 = 8.15, below the detail bottom of 8.0, so the page turns
// first. The text then lands one line under the new detail top, at 0.5 + 0.25 = 0.75.
TEST_F(Recording, AutomaticPagingBeginsANewPageBeforeTheBottom) {
    platform.configurePreview = [](FakePreview& p) { p.image.lineHeight = 24; }; // 0.25 inch
    start();
    po.SetDetailTopBottom(0.5f, 8.0f);
    po.SetAutomaticPaging(true);
    po.SetY(7.9f);
    po.WriteAt("next", 1, -1);
    EXPECT_EQ(po.Document().PageCount, 2);
    EXPECT_EQ(po.Document().ActivePages->Count(), 2);
    EXPECT_FLOAT_EQ(po.CurrentY(), 0.75f);
    // The new page begins with what NewPage records: paging switches, top of page, the font.
    EXPECT_THAT(describe(page(2)),
                ElementsAre("Kind 26", "Kind 25", "Kind 17", "Font Arial 8 s0 c0", "SetY 0.75",
                            "Text 1 0.75 next c16777215"));
}

TEST_F(Recording, WithoutAutomaticPagingTextNeverBreaksThePage) {
    start();
    po.SetDetailTopBottom(0.5f, 8.0f);
    for (int i = 0; i < 200; ++i) {
        po.WriteAt("line", 1, -1);
    }
    EXPECT_EQ(po.Document().PageCount, 1);
}

// Text 50 wide centred on pixel 528 starts at 503, or 5.23958 inches. The tab stop would shift it,
// so it is recorded as 0 before the text and put back after.
TEST_F(Recording, WriteCenteredCentresBetweenTheMargins) {
    po.Orientation = poLandscape;
    start();
    po.SetTab(0.3f);
    po.WriteCentered("Title", 0.65f); // 50 pixels wide on a page 1056 wide
    EXPECT_THAT(recorded(), ElementsAre("Tab 0.3", "Tab 0", "SetY 0.65",
                                        "Text 5.23958 0.65 Title c16777215", "Tab 0.3"));
    const float centre = 5.23958f + 25.0f / 96;
    EXPECT_NEAR(centre, 5.5f, 1e-4);
}

// 100.5 goes to 100 and 101.5 to 102, the even neighbours. "Text" is 40 wide, so it starts at 60
// and 62, recorded as 60 / 96 = 0.625 and 62 / 96 = 0.645833 inches.
TEST_F(Recording, CentredAndRightAlignedTextRoundHalvesToEven) {
    start();
    po.SetMeasurement(mtPixels);
    po.WriteRightAt("Text", 100.5f, 0);    // ends at 100
    po.WriteRightAt("Text", 101.5f, 0);    // ends at 102
    po.WriteCenteredAt("abc", 96.0f, 0);   // 30 wide: starts 15 left of 96
    po.WriteCenteredAt("abcde", 97.0f, 0); // 50 wide
    const auto texts = [&] {
        std::vector<std::string> out;
        for (const auto& r : recorded()) {
            if (r.rfind("Text", 0) == 0) {
                out.push_back(r);
            }
        }
        return out;
    }();
    EXPECT_THAT(texts, ElementsAre("Text 0.625 0 Text c16777215", "Text 0.645833 0 Text c16777215",
                                   "Text 0.84375 0 abc c16777215", "Text 0.75 0 abcde c16777215"));
}

// The aligning operations write with the tab stop off and put it back as it was: one inch stays
// one inch in millimetres and pixels too, and the next text is shifted by it.
TEST_F(Recording, AlignedTextPutsTheTabStopBackInEveryUnit) {
    start();
    struct Case {
        MeasureType unit;
        float oneInch;
    };
    // Tab() answers in inches whatever the unit. The inch case alone could not show a mix-up:
    // putting 1 back as millimetres would leave about 0.04 inch.
    for (const Case& c : {Case{mtInches, 1.0f}, Case{mtMM, 25.4f}, Case{mtPixels, 96.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.unit));
        po.SetMeasurement(c.unit);
        po.SetTab(c.oneInch);
        po.WriteCenteredAt("abc", 2 * c.oneInch, c.oneInch);
        EXPECT_FLOAT_EQ(po.Tab(), 1.0f);
        po.WriteRightAt("abc", 2 * c.oneInch, c.oneInch);
        EXPECT_FLOAT_EQ(po.Tab(), 1.0f);
        po.WriteCentered("abc", c.oneInch);
        EXPECT_FLOAT_EQ(po.Tab(), 1.0f);
        EXPECT_EQ(recorded().back(), "Tab 1");
    }
}

TEST_F(OnCanvas, RightAlignedTextEndsAtX) {
    po.WriteRightAt("abcd", 2.0f, 1.0f);
    // Centred on pixel 384, the text starts at 374 = 3.8958 inches, although the nearest single
    // lies a hair below that and positions truncate.
    po.WriteCenteredAt("ab", 4.0f, 1.0f);
    EXPECT_THAT(image.callsStartingWith("textOut"),
                ElementsAre("textOut 152 96 abcd solid ffffff", "textOut 374 96 ab solid ffffff"));
}

// Every pixel of a line: the text starts exactly where centring or right alignment puts it, in
// each unit, and a position given in pixels is written on that pixel.
TEST_F(OnCanvas, AlignedTextLandsOnThePixelWorkedOut) {
    struct Case {
        MeasureType unit;
        float perPixel; // the unit's size of one pixel
    };
    for (const Case unit : {Case{mtPixels, 1.0f}, Case{mtInches, 1.0f / 96}}) {
        po.SetMeasurement(unit.unit);
        for (int r = 30; r <= 800; ++r) {
            // In inches only multiples of 1/32 inch (3 pixels) are exact singles.
            if (unit.unit == mtInches && r % 3 != 0) {
                continue;
            }
            const float x = static_cast<float>(r) * unit.perPixel;
            image.calls.clear();
            const float y = 96 * unit.perPixel; // one inch down
            po.WriteCenteredAt("ab", x, y);     // 20 pixels wide
            po.WriteRightAt("ab", x, y);
            po.WriteAt("ab", x, y);
            const auto at = [](int pixel) {
                return "textOut " + std::to_string(pixel) + " 96 ab solid ffffff";
            };
            // The entries follow the order of the three writes. ASSERT ends the test at the first
            // wrong pixel, where EXPECT could report hundreds.
            ASSERT_THAT(image.callsStartingWith("textOut"),
                        ElementsAre(at(r - 10), at(r - 20), at(r)))
                << "unit " << unit.unit << ", pixel " << r;
        }
    }
}

// The expected pixel is truncated, not rounded: 3 mm is 11.34 pixels, so r is 11 and the text
// starts at 1. At 2 mm the start would be left of the page.
TEST_F(OnCanvas, CentredTextLandsOnThePixelInMillimetres) {
    po.SetMeasurement(mtMM);
    for (int mm = 3; mm <= 200; ++mm) {
        image.calls.clear();
        po.WriteCenteredAt("ab", static_cast<float>(mm), 1.0f * 25.4f);
        const int r = static_cast<int>(96.0 * (static_cast<double>(static_cast<float>(mm)) / 25.4));
        ASSERT_THAT(image.callsStartingWith("textOut"),
                    ElementsAre("textOut " + std::to_string(r - 10) + " 96 ab solid ffffff"))
            << mm << " mm";
    }
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores.
struct WrapCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
};

// How ctest and a failure show the case, instead of its bytes.
void PrintTo(const WrapCase& c, std::ostream* os) {
    *os << c.name;
}

class Wrapping : public OnCanvas, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(Wrapping, BreaksAsDocumented) {
    std::vector<std::string> lines;
    // Ten characters of 10 pixels fit into 1.05 inch at 96 per inch, eleven do not.
    po.WrapText(GetParam().text, lines, 0.0f, 1.05f);
    EXPECT_EQ(lines, GetParam().lines);
}

// "jumps over" is exactly ten characters and still fits. The 16 characters of LongWord are not
// cut: the word comes out whole, after six empty lines, as many as it has characters past the
// tenth. CR LF, CR and LF each end a line, and the blank line at the end is dropped. The Utf8 text
// is 8 characters in 12 bytes, so it fits only if characters are counted.
INSTANTIATE_TEST_SUITE_P(
    Cases, Wrapping,
    ::testing::Values(
        WrapCase{"Sentence",
                 "the quick brown fox jumps over the lazy dog",
                 {"the quick", "brown fox", "jumps over", "the lazy", "dog"}},
        WrapCase{
            "LongWord", "abcdefghijklmnop qr", {"", "", "", "", "", "", "abcdefghijklmnop", "qr"}},
        // The character that overflows begins the next line's measure: "hijklmn
        // opq" is eleven characters and does not fit.
        WrapCase{"NoLineWiderThanTheWidth", "abcdefg hijklmn opq", {"abcdefg", "hijklmn", "opq"}},
        WrapCase{"Empty", "", {""}},
        WrapCase{"LineEnds", "one\r\ntwo\rthree\n\n", {"one", "two", "three"}},
        WrapCase{"Tabs", "a\tb", {"a  b"}},
        WrapCase{"Utf8",
                 "\xC3\xA9t\xC3\xA9 d\xC3\xA9j\xC3\xA0",
                 {"\xC3\xA9t\xC3\xA9 d\xC3\xA9j\xC3\xA0"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OnCanvas, WrapTextKeepsLinesAlreadyInTheList) {
    std::vector<std::string> lines{"kept"};
    po.WrapText("short", lines, 0, 1.05f);
    EXPECT_THAT(lines, ElementsAre("kept", "short"));
}

// The fill is recorded in pixels, the outline in inches. The brush is silver for the fill, takes
// the pen's colour for the lines and ends white as before. Blue is the high byte of a colour, so
// clNavy is 0x800000, or 8388608.
TEST_F(Recording, ShadedBoxRecordsFillThenOutline) {
    start();
    po.SetPenColor(clNavy);
    po.DrawShadedBox(2, clSilver, 1, 1, 3, 2);
    EXPECT_THAT(recorded(),
                ElementsAre("PColor 8388608", "BColor 12632256", "FillRect 96 96 288 192",
                            "BColor 8388608", "Line 1 1 3 1 w2", "Line 3 1 3 2 w2",
                            "Line 3 2 1 2 w2", "Line 1 2 1 1 w2", "BColor 16777215"));
}

TEST_F(Recording, DrawBoxDrawsFourLinesInPenColour) {
    start();
    po.DrawBox(4, 0.5f, 1, 2, 3);
    EXPECT_THAT(recorded(),
                ElementsAre("BColor 0", "Line 0.5 1 2 1 w4", "Line 2 1 2 3 w4", "Line 2 3 0.5 3 w4",
                            "Line 0.5 3 0.5 1 w4", "BColor 16777215"));
}

// MoveTo and LineTo are converted to pixels when called, in the unit then in force, so the later
// change to inches leaves the first point alone. 2.01 inches stay 192.96, unrounded.
TEST_F(Recording, ShapesAreRecordedInScreenPixels) {
    start();
    po.SetMeasurement(mtMM);
    po.MoveTo(1, 1); // 96 / 25.4, with the fraction kept for finer surfaces
    po.SetMeasurement(mtInches);
    po.LineTo(1.5f, 2.01f);
    EXPECT_THAT(recorded(), ElementsAre("Measure 1", "MoveTo 3.77953 3.77953", "Measure 0",
                                        "LineTo 144 192.96"));
}

// The width 3 is in pixels, unlike the coordinates, and the pen is back at 1 afterwards.
TEST_F(OnCanvas, LinesUseTheirWidthUnscaledOnACanvas) {
    po.DrawLine(3, 1, 1, 2, 1);
    EXPECT_THAT(image.calls, ElementsAre("moveTo 96 96", "lineTo 192 96 w3"));
    EXPECT_EQ(image.penWidth(), 1);
}

// A position of -1 centres in that direction: x is (816 - 192) / 2 = 312 in the first call, y is
// (1056 - 60) / 2 = 498 in the second. A size of -1 takes the picture's own, pixel for pixel.
TEST_F(OnCanvas, GraphicCentresOnThePage) {
    FakePicture logo(PictureKind::Bitmap, 120, 60);
    po.DrawGraphic(logo, -1, 1, 2, 1);
    po.DrawGraphic(logo, 1, -1, -1, -1); // its own size: 120 x 60
    EXPECT_THAT(image.calls,
                ElementsAre("stretchDraw 312 96 504 192", "stretchDraw 96 498 216 558"));
}

// The bitmap is cloned once when recorded. The picture of kind Other is not cloned, and its
// command keeps the position and size but holds no picture.
TEST_F(Recording, GraphicKeepsItsOwnCopy) {
    start();
    FakePicture logo(PictureKind::Bitmap, 120, 60);
    FakePicture other(PictureKind::Other, 10, 10);
    po.DrawGraphic(logo, 6.75f, 0.35f, 1, 0.4f);
    po.DrawGraphic(other, 1, 1, 1, 1);
    EXPECT_EQ(logo.clones, 1);
    EXPECT_EQ(other.clones, 0);
    EXPECT_THAT(recorded(),
                ElementsAre("Graphic 6.75 0.35 1 0.4 picture", "Graphic 1 1 1 1 empty"));
    EXPECT_TRUE(platform.preview->image.calls.empty());
}

TEST_F(Recording, GraphicThatCannotBeCopiedIsReportedAndStillRecorded) {
    start();
    FakePicture logo(PictureKind::Bitmap, 120, 60);
    logo.failClone = true;
    po.DrawGraphic(logo, 1, 1, 1, 1);
    ASSERT_EQ(platform.collected.messages.size(), 1u);
    EXPECT_EQ(platform.collected.messages[0].text, "Error in TKpGrphic: copy failed");
    EXPECT_THAT(recorded(), ElementsAre("Graphic 1 1 1 1 empty"));
}

TEST_F(OnCanvas, OtherShapesDrawOnTheCanvas) {
    const float points[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f};
    po.DrawEllipse(1, 1, 2, 2);
    po.DrawFrameRect(1, 1, 2, 2);
    po.DrawArc(0, 0, 1, 1, 1, 0, 0, 1);
    // The number is the index of the last value, not a count: 5 means six values or three points,
    // and 3 below means four values or two points.
    po.DrawPolygon(points, 5);
    po.DrawPolyLine(points, 3);
    po.DrawFloodFill(clRed, FillStyle::Border, 1, 1);
    EXPECT_THAT(image.calls, ElementsAre("ellipse 96 96 192 192", "frameRect 96 96 192 192",
                                         "arc 0 0 96 96 96 0 0 96", "polygon 3", "polyline 2",
                                         "floodFill 96 96"));
}

// A last index of 99 gives 100 values, or 50 points, and is kept whole; 129 gives 130 values, of
// which 100 are kept.
TEST_F(Recording, PolygonsHoldAtMostFiftyPoints) {
    start();
    std::vector<float> values(130, 1.0f);
    po.SetMeasurement(mtPixels);
    po.DrawPolygon(values.data(), 99);
    po.DrawPolyLine(values.data(), 129);
    // The shapes are found by position, behind what start() and SetMeasurement put on the page.
    // static_cast does not check the type, so these indexes must follow any change in what is
    // recorded earlier.
    const auto& whole = static_cast<const TKpPolygon&>(*page().GetCommand(4));
    const auto& cut = static_cast<const TKpPolygon&>(*page().GetCommand(5));
    EXPECT_EQ(whole.Kind, PrintKind::Polygon);
    EXPECT_EQ(whole.ValueCount, 100);
    EXPECT_EQ(cut.Kind, PrintKind::PolyLine);
    EXPECT_EQ(cut.ValueCount, 100);
}

// The fixture's po is made without a platform, so the refused column is tried on a second object
// whose FakePlatform gathers the messages.
TEST_F(OnCanvas, ColumnsOutOfRangeAreRefusedWithAMessage) {
    FakePlatform platform;
    TKpPrintObject recorded(&platform);
    recorded.ShowProgress = false;
    ASSERT_TRUE(recorded.Start());
    recorded.SetColumn(21, 1, 1);
    ASSERT_EQ(platform.collected.messages.size(), 1u);
    EXPECT_EQ(platform.collected.messages[0].text, "Column value must be between 1 and 20.");
    // Column 2 starts at 1 inch and is 2 wide, so its right edge is pixel 288. The text runs from
    // 264 to 284, which leaves 4 pixels before the edge.
    po.SetColumn(2, 1, 2);
    EXPECT_FLOAT_EQ(po.GetColumnRight(2), 3.0f);
    po.WriteColumnRight(2, "ab", 1);
    EXPECT_THAT(image.callsStartingWith("textOut"), ElementsAre("textOut 264 96 ab solid ffffff"));
}
