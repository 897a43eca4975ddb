/*
 * Defines the records that describe a page and the two containers that hold them. A record derives
 * from one small base whose Kind tells a reader which structure it has in hand, since several
 * kinds share a type. TKpPages owns the pages, a TKpPageList owns its records, and both are read
 * by numbers that start at 1. Drawing code fills the store through the Record methods, with pages
 * begun by AddPage or RecordCommand. Records hold copies of texts, fonts and point values, so
 * replay does not depend on the caller's variables.
 */
#pragma once
// Recorded pages: a document laid out while recording is kept as one list of command records per
// page, replayed later onto the preview image or the printer. Text and layout records hold
// inches; shape records hold pixels of the recording page (96 per inch, scale 1).

#include "print/canvas.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace korva {

// Declared without its header because this one needs no more than a pointer to it.
class UserPrompts;

// Record kinds. Kind 2 is never stored: recording it begins a new page.
namespace PrintKind {
// The numbers are not continuous: 9, 14 and 21 to 24 are not assigned, so a table indexed by kind
// needs room for the gaps.
constexpr std::uint8_t Line = 0;
constexpr std::uint8_t NextLine = 1;
constexpr std::uint8_t NewPage = 2;
constexpr std::uint8_t Graphic = 3;
// A plain record without data, unlike PageNumber (15), which carries position, format and font.
constexpr std::uint8_t PageNumberMarker = 4;
constexpr std::uint8_t Detail = 5;
constexpr std::uint8_t Font = 6;
constexpr std::uint8_t FooterDim = 7;
constexpr std::uint8_t FooterInf = 8;
constexpr std::uint8_t HeaderDim = 10;
constexpr std::uint8_t HeaderInf = 11;
constexpr std::uint8_t LineWidth = 12;
constexpr std::uint8_t Margins = 13;
constexpr std::uint8_t PageNumber = 15;
constexpr std::uint8_t Tab = 16;
constexpr std::uint8_t TopOfPage = 17;
constexpr std::uint8_t SetY = 18;
constexpr std::uint8_t Text = 19;
constexpr std::uint8_t Column = 20;
constexpr std::uint8_t AutoPagingOn = 25;
constexpr std::uint8_t AutoPagingOff = 26;
constexpr std::uint8_t SaveY = 27;
constexpr std::uint8_t RestoreY = 28;
constexpr std::uint8_t FColor = 29;
constexpr std::uint8_t BColor = 30;
constexpr std::uint8_t PColor = 31;
constexpr std::uint8_t MoveTo = 32;
constexpr std::uint8_t LineTo = 33;
constexpr std::uint8_t Ellipse = 34;
constexpr std::uint8_t BrushStyle = 35;
constexpr std::uint8_t FloodFill = 36;
constexpr std::uint8_t FillRect = 37;
constexpr std::uint8_t FrameRect = 38;
constexpr std::uint8_t Arc = 39;
constexpr std::uint8_t Pie = 40;
constexpr std::uint8_t PolyLine = 41;
constexpr std::uint8_t Polygon = 42;
constexpr std::uint8_t Measure = 43;
constexpr std::uint8_t PStyle = 44;
constexpr std::uint8_t PMode = 45;
constexpr std::uint8_t FontAngle = 46;
constexpr std::uint8_t ColRight = 47;
constexpr std::uint8_t WriteRight = 48;
} // namespace PrintKind

// Base of every record; a plain record (next line, page-number marker, top of page, automatic
// paging on/off, save/restore Y) is just this.
class TKpPrintCommand {
public:
    explicit TKpPrintCommand(std::uint8_t kind) : Kind(kind) {}
    // Virtual because the page list deletes records through pointers to this base. Without it the
    // strings, fonts and pictures of derived records would not be released properly.
    virtual ~TKpPrintCommand() = default;
    // Records are handled through unique_ptr. Copying through the base would cut off the derived
    // fields, so it is ruled out.
    TKpPrintCommand(const TKpPrintCommand&) = delete;
    TKpPrintCommand& operator=(const TKpPrintCommand&) = delete;

    // Must match the concrete type, because a reader has to choose its cast by this value. The
    // type alone is not enough: a TKpColor may be font, brush or pen colour.
    std::uint8_t Kind;
};

// A complete line with both ends and its own width. It differs from the MoveTo and LineTo pair,
// which works in pixels and has no width field.
struct TKpLine : TKpPrintCommand {
    TKpLine(float x1, float y1, float x2, float y2, std::uint16_t width)
        : TKpPrintCommand(PrintKind::Line), X1(x1), Y1(y1), X2(x2), Y2(y2), Width(width) {}
    float X1, Y1, X2, Y2;
    // Kept as the caller gave it, in printer pixels and before any scaling to the page.
    std::uint16_t Width;
};

struct TKpGraphic : TKpPrintCommand {
    // The type is written korva::Picture because the member named Picture hides it inside this
    // struct.
    TKpGraphic(float x, float y, float width, float height, std::unique_ptr<korva::Picture> picture)
        : TKpPrintCommand(PrintKind::Graphic), X(x), Y(y), Width(width), Height(height),
          Picture(std::move(picture)) {}
    float X, Y, Width, Height;
    std::unique_ptr<korva::Picture> Picture; // empty when the source could not be copied
};

struct TKpDetail : TKpPrintCommand {
    TKpDetail(float top, float bottom)
        : TKpPrintCommand(PrintKind::Detail), Top(top), Bottom(bottom) {}
    float Top, Bottom;
};

// Holds its own FontSpec, which RecordFont copies from the caller's reference.
struct TKpFont : TKpPrintCommand {
    explicit TKpFont(FontSpec font) : TKpPrintCommand(PrintKind::Font), Font(std::move(font)) {}
    FontSpec Font;
};

// Header and footer area (kinds 10 and 7).
struct TKpBoxDim : TKpPrintCommand {
    // The kind is a parameter because the two names below are aliases of this one type. A type
    // test cannot tell a header area from a footer area; Kind can.
    TKpBoxDim(std::uint8_t kind, float left, float top, float right, float bottom,
              std::uint8_t showBox, std::uint16_t lineWidth, Color fillColour)
        : TKpPrintCommand(kind), Left(left), Top(top), Right(right), Bottom(bottom),
          ShowBox(showBox), LineWidth(lineWidth), FillColour(fillColour) {}
    float Left, Top, Right, Bottom;
    std::uint8_t ShowBox;
    std::uint16_t LineWidth;
    Color FillColour;
};
using TKpHeaderDim = TKpBoxDim;
using TKpFooterDim = TKpBoxDim;

// One header or footer line (kinds 11 and 8).
struct TKpLineInf : TKpPrintCommand {
    // As with the areas, the kind separates header lines from footer lines. The text and font
    // belong to the line, so it does not rely on an earlier font record.
    TKpLineInf(std::uint8_t kind, std::int32_t line, float y, std::string text,
               std::uint16_t alignment, FontSpec font)
        : TKpPrintCommand(kind), Line(line), Y(y), Text(std::move(text)), Alignment(alignment),
          Font(std::move(font)) {}
    // The line number is stored as given, with no range check here.
    std::int32_t Line;
    float Y;
    std::string Text;
    std::uint16_t Alignment;
    FontSpec Font;
};
using TKpHeaderInf = TKpLineInf;
using TKpFooterInf = TKpLineInf;

struct TKpLineWidth : TKpPrintCommand {
    explicit TKpLineWidth(std::uint16_t width)
        : TKpPrintCommand(PrintKind::LineWidth), Width(width) {}
    std::uint16_t Width;
};

struct TKpMargins : TKpPrintCommand {
    TKpMargins(float top, float bottom, float left, float right)
        : TKpPrintCommand(PrintKind::Margins), Top(top), Bottom(bottom), Left(left), Right(right) {}
    float Top, Bottom, Left, Right;
};

// Keeps the format rather than a finished text, so the number can be filled in when the page is
// replayed.
struct TKpPageNumber : TKpPrintCommand {
    TKpPageNumber(float y, std::string format, std::uint16_t alignment, FontSpec font,
                  std::uint8_t showTotal)
        : TKpPrintCommand(PrintKind::PageNumber), Y(y), Format(std::move(format)),
          Alignment(alignment), Font(std::move(font)), ShowTotal(showTotal) {}
    float Y;
    std::string Format;
    std::uint16_t Alignment;
    FontSpec Font;
    // RecordPageNumber stores 1 for true and 0 for false.
    std::uint8_t ShowTotal;
};

struct TKpTab : TKpPrintCommand {
    explicit TKpTab(float x) : TKpPrintCommand(PrintKind::Tab), X(x) {}
    float X;
};

struct TKpSetY : TKpPrintCommand {
    explicit TKpSetY(float y) : TKpPrintCommand(PrintKind::SetY), Y(y) {}
    float Y;
};

// Position, text and background belong together in one record, while the font comes from
// elsewhere, as there is no font field.
struct TKpText : TKpPrintCommand {
    TKpText(float x, float y, std::string text, Color brushColour)
        : TKpPrintCommand(PrintKind::Text), X(x), Y(y), Text(std::move(text)),
          BrushColour(brushColour) {}
    float X, Y;
    std::string Text;
    Color BrushColour;
};

// Describes a column by its left edge and width, not by left and right edges.
struct TKpColumn : TKpPrintCommand {
    TKpColumn(std::uint16_t column, float left, float width)
        : TKpPrintCommand(PrintKind::Column), Column(column), Left(left), Width(width) {}
    std::uint16_t Column;
    float Left, Width;
};

// Font, brush and pen colour (kinds 29, 30, 31).
struct TKpColor : TKpPrintCommand {
    // Serves three kinds with the same single field, so the caller must pass FColor, BColor or
    // PColor.
    TKpColor(std::uint8_t kind, Color colour) : TKpPrintCommand(kind), Colour(colour) {}
    Color Colour;
};
using TKpFColor = TKpColor;
using TKpBColor = TKpColor;
using TKpPColor = TKpColor;

// Move to (kind 32) and line to (kind 33).
struct TKpGraphicPoint : TKpPrintCommand {
    // The two kinds depend on order: a LineTo holds one end, and its start is wherever the
    // preceding move or line left the pen.
    TKpGraphicPoint(std::uint8_t kind, float x, float y) : TKpPrintCommand(kind), X(x), Y(y) {}
    float X, Y;
};

// Ellipse (34), filled rectangle (37), framed rectangle (38).
struct TKpRectShape : TKpPrintCommand {
    // The last two values are the right and bottom edges, not a width and height as in TKpGraphic.
    TKpRectShape(std::uint8_t kind, float left, float top, float right, float bottom)
        : TKpPrintCommand(kind), Left(left), Top(top), Right(right), Bottom(bottom) {}
    float Left, Top, Right, Bottom;
};
using TKpEllipse = TKpRectShape;
using TKpFillRect = TKpRectShape;
using TKpFrameRect = TKpRectShape;

// The enum is narrowed to one byte here and has to be cast back to BrushStyle when it is used.
struct TKpBrushStyle : TKpPrintCommand {
    explicit TKpBrushStyle(std::uint8_t style)
        : TKpPrintCommand(PrintKind::BrushStyle), Style(style) {}
    std::uint8_t Style;
};

// The point is in pixels like the other shapes. The colour and fill style are part of the record,
// so the fill does not use the brush records.
struct TKpFloodFill : TKpPrintCommand {
    TKpFloodFill(float x, float y, Color colour, std::uint8_t fillStyle)
        : TKpPrintCommand(PrintKind::FloodFill), X(x), Y(y), Colour(colour), FillStyle(fillStyle) {}
    float X, Y;
    Color Colour;
    std::uint8_t FillStyle;
};

// Arc (39) and pie (40).
struct TKpPieArc : TKpPrintCommand {
    // Spreads the array into named points: v[0] and v[1] are the first X and Y, v[6] and v[7] the
    // fourth.
    TKpPieArc(std::uint8_t kind, const std::array<float, 8>& v)
        : TKpPrintCommand(kind), X1(v[0]), Y1(v[1]), X2(v[2]), Y2(v[3]), X3(v[4]), Y3(v[5]),
          X4(v[6]), Y4(v[7]) {}
    float X1, Y1, X2, Y2, X3, Y3, X4, Y4;
};

// Polyline (41) and polygon (42): at most 100 values, alternately X and Y.
struct TKpPolygon : TKpPrintCommand {
    // Also sizes the buffers in drawShape, so it must stay at least 8 for arcs and pies. It should
    // stay even too, or a full list would end in an X without its Y.
    static constexpr int MaxValues = 100;
    TKpPolygon(std::uint8_t kind, const float* values, int lastIndex);
    // The array is part of the object, so a two-point line takes as much room as one of fifty
    // points.
    std::array<float, MaxValues> Values{};
    // Counts single values, not points: four points give 8.
    std::int32_t ValueCount = 0;
};

// The unit is kept as a plain number and is not checked against the known units.
struct TKpMeasure : TKpPrintCommand {
    explicit TKpMeasure(std::int32_t unit) : TKpPrintCommand(PrintKind::Measure), Unit(unit) {}
    std::int32_t Unit;
};

// Pen style (44) and pen mode (45).
struct TKpPenSetting : TKpPrintCommand {
    // Style and mode are both stored as a byte, so Kind decides which enum Value is cast back to.
    TKpPenSetting(std::uint8_t kind, std::uint8_t value) : TKpPrintCommand(kind), Value(value) {}
    std::uint8_t Value;
};
using TKpPStyle = TKpPenSetting;
using TKpPMode = TKpPenSetting;

struct TKpFontAngle : TKpPrintCommand {
    explicit TKpFontAngle(std::int32_t angle)
        : TKpPrintCommand(PrintKind::FontAngle), Angle(angle) {}
    std::int32_t Angle;
};

// Refers to a column by number and holds no edges itself, so those have to come from the column's
// own record.
struct TKpColRight : TKpPrintCommand {
    TKpColRight(float y, std::string text, std::int32_t column)
        : TKpPrintCommand(PrintKind::ColRight), Y(y), Text(std::move(text)), Column(column) {}
    float Y;
    std::string Text;
    std::int32_t Column;
};

// Has no X, because the text is placed from the right and its left end depends on its width.
struct TKpWriteRight : TKpPrintCommand {
    TKpWriteRight(float y, std::string text)
        : TKpPrintCommand(PrintKind::WriteRight), Y(y), Text(std::move(text)) {}
    float Y;
    std::string Text;
};

// One page: its records in the order they were recorded, which is the order of replay.
class TKpPageList {
public:
    // Takes over the record. Appending is the sole way to change the list, which keeps the replay
    // order equal to the recording order.
    void Add(std::unique_ptr<TKpPrintCommand> command) { commands_.push_back(std::move(command)); }
    // Record n counted from 1; none outside 1..Count.
    const TKpPrintCommand* GetCommand(int n) const;
    int Count() const { return static_cast<int>(commands_.size()); }

private:
    // Holding pointers lets records of different sizes share one list, and a pointer from
    // GetCommand stays valid while the list grows.
    std::vector<std::unique_ptr<TKpPrintCommand>> commands_;
};

// The page store of one document. The current page (the one that receives records) is the last.
class TKpPages {
public:
    // Messages (a picture that cannot be copied) go to `prompts` when one is given.
    explicit TKpPages(UserPrompts* prompts = nullptr) : prompts_(prompts) {}

    // Must come before the first record of a document, since records made without a page are lost.
    void AddPage();
    // Appends to the current page; with no page yet the record is dropped.
    void AddCommand(std::unique_ptr<TKpPrintCommand> command);
    // Page n counted from 1; none outside 1..Count.
    TKpPageList* GetPage(int n) const;
    int Count() const { return static_cast<int>(pages_.size()); }

    // The range of pages to print, counted from 1. Adding pages does not change it, so whoever
    // prints has to set it.
    std::int32_t PrintFrom = 1;
    std::int32_t PrintTo = 1;

    // Kind 2 begins a new page; any other kind appends a plain record.
    void RecordCommand(std::uint8_t kind);
    void RecordLine(float x1, float y1, float x2, float y2, int width);
    // The picture is read during the call and may be null; the store does not keep this pointer.
    void RecordGraphic(const Picture* picture, float x, float y, float width, float height);
    void RecordDetail(float top, float bottom);
    void RecordFont(const FontSpec& font);
    void RecordFooterDim(float left, float top, float right, float bottom, int showBox,
                         int lineWidth, Color fillColour);
    void RecordFooterInf(int line, float y, const std::string& text, int alignment,
                         const FontSpec& font);
    void RecordHeaderDim(float left, float top, float right, float bottom, int showBox,
                         int lineWidth, Color fillColour);
    void RecordHeaderInf(int line, float y, const std::string& text, int alignment,
                         const FontSpec& font);
    void RecordLineWidth(int width);
    void RecordMargins(float top, float bottom, float left, float right);
    void RecordPageNumber(float y, const std::string& format, int alignment, const FontSpec& font,
                          bool showTotal);
    void RecordTab(float x);
    void RecordSetY(float y);
    void RecordText(float x, float y, const std::string& text, Color brushColour);
    void RecordColumn(int column, float left, float width);
    void RecordFColor(Color colour);
    void RecordBColor(Color colour);
    void RecordPColor(Color colour);
    void RecordMoveTo(float x, float y);
    void RecordLineTo(float x, float y);
    void RecordEllipse(float left, float top, float right, float bottom);
    void RecordBrushStyle(BrushStyle style);
    void RecordFloodFill(float x, float y, Color colour, FillStyle style);
    void RecordFillRect(float left, float top, float right, float bottom);
    void RecordFrameRect(float left, float top, float right, float bottom);
    void RecordArc(const std::array<float, 8>& values);
    void RecordPie(const std::array<float, 8>& values);
    // The second argument is the index of the last value, so a line through two points passes 3.
    void RecordPolyLine(const float* values, int lastIndex);
    void RecordPolygon(const float* values, int lastIndex);
    void RecordMeasure(int unit);
    void RecordPStyle(PenStyle style);
    void RecordPMode(PenMode mode);
    void RecordFontAngle(int angle);
    void RecordColRight(float y, const std::string& text, int column);
    void RecordWriteRight(float y, const std::string& text);

private:
    // Not owned and possibly null. When given, it must stay alive for as long as pictures are
    // recorded.
    UserPrompts* prompts_;
    // Destroying the store frees the pages and, through them, their records and picture copies.
    std::vector<std::unique_ptr<TKpPageList>> pages_;
};

} // namespace korva
