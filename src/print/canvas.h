#pragma once
// The drawing surface and the printer as the print engine sees them. Everything is in device
// pixels with the origin at the top left of the surface (for a printer: of its printable area).
// The Qt implementation lives in print/qt; tests use a recording fake with fixed font metrics.

#include "print/color.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace korva {

// Font styles, combined as a bit set.
enum FontStyle : unsigned { fsBold = 1u, fsItalic = 2u, fsUnderline = 4u, fsStrikeOut = 8u };
using FontStyles = unsigned;

// A font as the engine passes it around: name, size in points, style set and colour.
struct FontSpec {
    std::string name = "Arial";
    int size = 8;
    FontStyles style = 0;
    Color color = clBlack;

    bool operator==(const FontSpec&) const = default;
};

enum class PenStyle : std::uint8_t { Solid, Dash, Dot, DashDot, DashDotDot, Clear, InsideFrame };

// Raster operations of the pen, in the order of the classic binary raster operations.
enum class PenMode : std::uint8_t {
    Black,
    White,
    Nop,
    Not,
    Copy,
    NotCopy,
    MergePenNot,
    MaskPenNot,
    MergeNotPen,
    MaskNotPen,
    Merge,
    NotMerge,
    Mask,
    NotMask,
    Xor,
    NotXor
};

enum class BrushStyle : std::uint8_t {
    Solid,
    Clear,
    Horizontal,
    Vertical,
    FDiagonal,
    BDiagonal,
    Cross,
    DiagCross
};

// Flood fill: paint outwards up to a border of the given colour, or repaint the connected area
// that has the given colour.
enum class FillStyle : std::uint8_t { Border, Surface };

enum class PictureKind { Bitmap, Icon, Other };

// A picture that can be stretch-drawn onto a surface. Its width and height are screen pixels.
class Picture {
public:
    virtual ~Picture() = default;
    virtual PictureKind kind() const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // A deep copy; throws (std::bad_alloc or std::runtime_error) when it cannot be made.
    virtual std::unique_ptr<Picture> clone() const = 0;
};

// A font turned by an angle, as text written upwards needs it.
struct RotatedFont {
    int escapementTenths = 0; // angle in tenths of a degree, counter-clockwise
    int cellHeight = 0;       // height of the character cell in pixels
    int weight = 400;         // 400 normal, 700 bold
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::string faceName;
    Color color = clBlack;
};

struct DevicePoint {
    int x = 0;
    int y = 0;
    bool operator==(const DevicePoint&) const = default;
};

class Canvas {
public:
    virtual ~Canvas() = default;

    // Resolution of the surface.
    virtual int pixelsPerInchX() const = 0;
    virtual int pixelsPerInchY() const = 0;

    // The full page (paper or image) in pixels and the unprintable border at its left and top.
    virtual int physicalWidth() const = 0;
    virtual int physicalHeight() const = 0;
    virtual int printingOffsetX() const = 0;
    virtual int printingOffsetY() const = 0;

    // Font: the four attributes, and the pixels per inch its point size is turned into pixels
    // with (the preview lowers it to shrink text with the zoom). The resolution need not be
    // whole: at a zoom of 52 % text is drawn at 49.92 pixels per inch, so that it shrinks exactly
    // as the positions do.
    virtual void setFont(const FontSpec& font) = 0;
    virtual const FontSpec& font() const = 0;
    virtual void setFontPixelsPerInch(double ppi) = 0;
    virtual double fontPixelsPerInch() const = 0;
    // Select a rotated font in place of the current one until it is released.
    virtual void selectRotatedFont(const RotatedFont& font) = 0;
    virtual void releaseRotatedFont() = 0;

    // Text: width and cell height in pixels; output with the cell's top left at (x, y). The cell
    // is filled with the brush colour when the brush is solid.
    virtual int textWidth(const std::string& text) = 0;
    // The width as the text is drawn, with the fraction of a pixel that textWidth rounds away.
    // Positions worked out on one surface and replayed on a finer one (a printer) need it.
    virtual double preciseTextWidth(const std::string& text) { return textWidth(text); }
    virtual int textHeight(const std::string& text) = 0;
    virtual void textOut(int x, int y, const std::string& text) = 0;

    virtual void setPenColor(Color color) = 0;
    virtual Color penColor() const = 0;
    virtual void setPenStyle(PenStyle style) = 0;
    virtual PenStyle penStyle() const = 0;
    virtual void setPenWidth(int width) = 0;
    virtual int penWidth() const = 0;
    virtual void setPenMode(PenMode mode) = 0;
    virtual PenMode penMode() const = 0;
    virtual void setBrushColor(Color color) = 0;
    virtual Color brushColor() const = 0;
    virtual void setBrushStyle(BrushStyle style) = 0;
    virtual BrushStyle brushStyle() const = 0;

    virtual void moveTo(int x, int y) = 0;
    virtual void lineTo(int x, int y) = 0;
    virtual void fillRect(int left, int top, int right, int bottom) = 0;
    virtual void frameRect(int left, int top, int right, int bottom) = 0;
    virtual void ellipse(int left, int top, int right, int bottom) = 0;
    // Bounding rectangle (x1, y1)-(x2, y2); counter-clockwise from the ray through (x3, y3) to
    // the ray through (x4, y4).
    virtual void arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) = 0;
    virtual void pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) = 0;
    virtual void polygon(const std::vector<DevicePoint>& points) = 0;
    virtual void polyline(const std::vector<DevicePoint>& points) = 0;
    virtual void floodFill(int x, int y, Color color, FillStyle style) = 0;
    // Stretch a picture into the rectangle (left, top)-(right, bottom).
    virtual void stretchDraw(int left, int top, int right, int bottom, const Picture& picture) = 0;
    // Send a bitmap to the device stretched to (x, y, width, height) as a device-independent
    // 24-bit copy (printers take bitmaps this way).
    virtual void stretchBitmapToDevice(int x, int y, int width, int height,
                                       const Picture& picture) = 0;
};

// Paper code (the classic printer paper numbers: 1 letter, 9 A4, ...) and orientation (1
// portrait, 2 landscape) as a printer's device settings hold them.
struct DeviceMode {
    int paperCode = 1;
    int orientation = 1;
    bool operator==(const DeviceMode&) const = default;
};

class Printer {
public:
    virtual ~Printer() = default;

    // The printer list; zero printers means nothing can be printed.
    virtual int printerCount() const = 0;
    virtual std::vector<std::string> printerNames() const = 0;
    virtual int printerIndex() const = 0;
    virtual void setPrinterIndex(int index) = 0;
    virtual void selectDefaultPrinter() = 0;

    virtual DeviceMode deviceMode() const = 0;
    virtual void setDeviceMode(const DeviceMode& mode) = 0;

    // Print job. beginDoc gives false when the job cannot start (for example when no output file
    // was chosen); the reason has then been shown to the user.
    virtual void setTitle(const std::string& title) = 0;
    // The name a file of the document is proposed under and, in a PDF file, its title.
    virtual void setDocumentName(const std::string&) {}
    virtual bool beginDoc() = 0;
    virtual void newPage() = 0;
    virtual void endDoc() = 0;
    virtual bool printing() const = 0;
    virtual int pageNumber() const = 0;
    // Printable area of the current paper in device pixels (also outside a job).
    virtual int printableWidth() const = 0;
    virtual int printableHeight() const = 0;
    // The job's surface, valid between beginDoc and endDoc.
    virtual Canvas& canvas() = 0;
};

} // namespace korva
