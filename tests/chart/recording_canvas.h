#pragma once
// A drawing surface that records what is drawn on it, with fixed font metrics so that positions
// can be checked exactly: a character is size x ppi / 144 pixels wide, a line size x ppi / 72
// pixels high. Plus a minimal platform (one printer, a preview page on such a surface, no
// progress window) for recording documents.

#include "ports/user_prompts.h"
#include "print/canvas.h"
#include "print/print_platform.h"
#include "support/fake_print.h"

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

class RecordingCanvas : public FakeSurface {
public:
    explicit RecordingCanvas(int ppi = 96, int width = 1280, int height = 1024)
        : FakeSurface(TextMetrics::HalfEmPerByte, ppi, width, height) {}

    std::vector<DrawOp> ops;

    void selectRotatedFont(const RotatedFont& font) override { rotation_ = font.escapementTenths; }
    void releaseRotatedFont() override { rotation_ = 0; }

    void textOut(int x, int y, const std::string& text) override {
        DrawOp op = state(DrawOp::Text, x, y);
        op.text = text;
        ops.push_back(op);
    }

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
        ops.push_back(box(DrawOp::FillRect, left, top, right, bottom));
    }
    void frameRect(int left, int top, int right, int bottom) override {
        ops.push_back(box(DrawOp::FrameRect, left, top, right, bottom));
    }
    void ellipse(int, int, int, int) override { other(); }
    void arc(int, int, int, int, int, int, int, int) override { other(); }
    void pie(int, int, int, int, int, int, int, int) override { other(); }
    void polygon(const std::vector<DevicePoint>&) override { other(); }
    void polyline(const std::vector<DevicePoint>&) override { other(); }
    void floodFill(int, int, Color, FillStyle) override { other(); }
    void stretchDraw(int, int, int, int, const Picture&) override { other(); }
    void stretchBitmapToDevice(int, int, int, int, const Picture&) override { other(); }

private:
    DrawOp state(DrawOp::Kind kind, int x, int y) const {
        DrawOp op;
        op.kind = kind;
        op.x = x;
        op.y = y;
        op.font = font();
        op.rotationTenths = rotation_;
        op.penColor = penColor();
        op.penStyle = penStyle();
        op.penWidth = penWidth();
        op.brushColor = brushColor();
        return op;
    }
    DrawOp box(DrawOp::Kind kind, int left, int top, int right, int bottom) const {
        DrawOp op = state(kind, left, top);
        op.x2 = right;
        op.y2 = bottom;
        return op;
    }
    void other() { ops.push_back(state(DrawOp::Other, 0, 0)); }

    int rotation_ = 0;
    int penX_ = 0;
    int penY_ = 0;
};

// A letter-size printer at 600 pixels per inch that never prints.
class FakePrinter : public IdlePrinter<RecordingCanvas> {
public:
    FakePrinter() : IdlePrinter("Test printer", 600, 5100, 6600, 0) {}
};

// The preview page is a recording surface at 96 pixels per inch the size of a letter page.
using FakePreview = FakePreviewPage<RecordingCanvas>;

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
