#pragma once
// A drawing surface that records what is drawn on it, with fixed font metrics so that positions
// can be checked exactly: a character is size x ppi / 144 pixels wide, a line size x ppi / 72
// pixels high. Plus a minimal platform (one printer, a preview page on such a surface, no
// progress window) for recording documents.

#include "data/user_prompts.h"
#include "print/canvas.h"
#include "print/print_platform.h"

#include <memory>
#include <string>
#include <vector>

namespace korva::test {

struct DrawOp {
    enum Kind { Text, MoveTo, LineTo, FillRect, FrameRect, Other } kind = Other;
    int x = 0, y = 0, x2 = 0, y2 = 0;
    std::string text;
    FontSpec font;
    int rotationTenths = 0; // angle of the rotated font a text was written with
    Color penColor = clBlack;
    PenStyle penStyle = PenStyle::Solid;
    int penWidth = 1;
    Color brushColor = clWhite;
};

class RecordingCanvas : public Canvas {
public:
    explicit RecordingCanvas(int ppi = 96, int width = 1280, int height = 1024)
        : ppi_(ppi), fontPpi_(ppi), width_(width), height_(height) {}

    std::vector<DrawOp> ops;

    int pixelsPerInchX() const override { return ppi_; }
    int pixelsPerInchY() const override { return ppi_; }
    int physicalWidth() const override { return width_; }
    int physicalHeight() const override { return height_; }
    int printingOffsetX() const override { return 0; }
    int printingOffsetY() const override { return 0; }

    void setFont(const FontSpec& font) override { font_ = font; }
    const FontSpec& font() const override { return font_; }
    void setFontPixelsPerInch(int ppi) override { fontPpi_ = ppi; }
    int fontPixelsPerInch() const override { return fontPpi_; }
    void selectRotatedFont(const RotatedFont& font) override { rotation_ = font.escapementTenths; }
    void releaseRotatedFont() override { rotation_ = 0; }

    int textWidth(const std::string& text) override {
        return static_cast<int>(text.size()) * font_.size * fontPpi_ / 144;
    }
    int textHeight(const std::string&) override { return font_.size * fontPpi_ / 72; }
    void textOut(int x, int y, const std::string& text) override {
        DrawOp op = state(DrawOp::Text, x, y);
        op.text = text;
        ops.push_back(op);
    }

    void setPenColor(Color color) override { penColor_ = color; }
    Color penColor() const override { return penColor_; }
    void setPenStyle(PenStyle style) override { penStyle_ = style; }
    PenStyle penStyle() const override { return penStyle_; }
    void setPenWidth(int width) override { penWidth_ = width; }
    int penWidth() const override { return penWidth_; }
    void setPenMode(PenMode mode) override { penMode_ = mode; }
    PenMode penMode() const override { return penMode_; }
    void setBrushColor(Color color) override { brushColor_ = color; }
    Color brushColor() const override { return brushColor_; }
    void setBrushStyle(BrushStyle style) override { brushStyle_ = style; }
    BrushStyle brushStyle() const override { return brushStyle_; }

    void moveTo(int x, int y) override {
        ops.push_back(state(DrawOp::MoveTo, x, y));
        penX_ = x;
        penY_ = y;
    }
    // A line records its start in (x, y) and its end in (x2, y2).
    void lineTo(int x, int y) override {
        DrawOp op = state(DrawOp::LineTo, penX_, penY_);
        op.x2 = x;
        op.y2 = y;
        ops.push_back(op);
        penX_ = x;
        penY_ = y;
    }
    void fillRect(int left, int top, int right, int bottom) override {
        DrawOp op = state(DrawOp::FillRect, left, top);
        op.x2 = right;
        op.y2 = bottom;
        ops.push_back(op);
    }
    void frameRect(int left, int top, int right, int bottom) override {
        DrawOp op = state(DrawOp::FrameRect, left, top);
        op.x2 = right;
        op.y2 = bottom;
        ops.push_back(op);
    }
    void ellipse(int, int, int, int) override { ops.push_back(state(DrawOp::Other, 0, 0)); }
    void arc(int, int, int, int, int, int, int, int) override {
        ops.push_back(state(DrawOp::Other, 0, 0));
    }
    void pie(int, int, int, int, int, int, int, int) override {
        ops.push_back(state(DrawOp::Other, 0, 0));
    }
    void polygon(const std::vector<DevicePoint>&) override {
        ops.push_back(state(DrawOp::Other, 0, 0));
    }
    void polyline(const std::vector<DevicePoint>&) override {
        ops.push_back(state(DrawOp::Other, 0, 0));
    }
    void floodFill(int, int, Color, FillStyle) override {
        ops.push_back(state(DrawOp::Other, 0, 0));
    }
    void stretchDraw(int, int, int, int, const Picture&) override {
        ops.push_back(state(DrawOp::Other, 0, 0));
    }
    void stretchBitmapToDevice(int, int, int, int, const Picture&) override {
        ops.push_back(state(DrawOp::Other, 0, 0));
    }

private:
    DrawOp state(DrawOp::Kind kind, int x, int y) const {
        DrawOp op;
        op.kind = kind;
        op.x = x;
        op.y = y;
        op.font = font_;
        op.rotationTenths = rotation_;
        op.penColor = penColor_;
        op.penStyle = penStyle_;
        op.penWidth = penWidth_;
        op.brushColor = brushColor_;
        return op;
    }

    int ppi_;
    int fontPpi_;
    int width_;
    int height_;
    FontSpec font_;
    int rotation_ = 0;
    Color penColor_ = clBlack;
    PenStyle penStyle_ = PenStyle::Solid;
    int penWidth_ = 1;
    PenMode penMode_ = PenMode::Copy;
    Color brushColor_ = clWhite;
    BrushStyle brushStyle_ = BrushStyle::Solid;
    int penX_ = 0;
    int penY_ = 0;
};

// A letter-size printer at 600 pixels per inch that never prints.
class FakePrinter : public Printer {
public:
    int printerCount() const override { return 1; }
    std::vector<std::string> printerNames() const override { return {"Test printer"}; }
    int printerIndex() const override { return 0; }
    void setPrinterIndex(int) override {}
    void selectDefaultPrinter() override {}
    DeviceMode deviceMode() const override { return mode_; }
    void setDeviceMode(const DeviceMode& mode) override { mode_ = mode; }
    void setTitle(const std::string&) override {}
    bool beginDoc() override { return false; }
    void newPage() override {}
    void endDoc() override {}
    bool printing() const override { return false; }
    int pageNumber() const override { return 0; }
    int printableWidth() const override { return 5100; }
    int printableHeight() const override { return 6600; }
    Canvas& canvas() override { return canvas_; }

private:
    DeviceMode mode_;
    RecordingCanvas canvas_{600, 5100, 6600};
};

// The preview page is a recording surface at 96 pixels per inch the size of a letter page.
class FakePreview : public PreviewHost {
public:
    void SetTexts(const PreviewTexts&) override {}
    Canvas* GetImage() override { return &page_; }
    int GetWidth() override { return 816; }
    int GetHeight() override { return 1056; }
    int GetPageNumber() override { return 1; }
    void SetPrintObject(TKpPrintObject*) override {}
    void SetOrientation(int) override {}
    void SetStartZoom(int) override {}
    bool ChoosePrintRange() override { return false; }
    void ShowModal() override {}

private:
    RecordingCanvas page_{96, 816, 1056};
};

class FakePrintPlatform : public PrintPlatform {
public:
    Printer* printer() override { return &printer_; }
    std::unique_ptr<PreviewHost> createPreview() override {
        return std::make_unique<FakePreview>();
    }
    std::unique_ptr<ProgressHost> createProgress(TKpPrintObject&) override { return nullptr; }
    UserPrompts& prompts() override { return prompts_; }
    void processEvents() override {}

    CollectingPrompts prompts_;

private:
    FakePrinter printer_;
};

} // namespace korva::test
