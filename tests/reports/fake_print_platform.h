#pragma once
// A print platform without windows for report tests: a preview page and a printer whose surfaces
// measure text with fixed metrics (every character half an em wide, a line one em high), a
// progress window that remembers its bar, and a preview that keeps the recorded pages when the
// report shows them, so a test can read what was laid out.

#include "data/user_prompts.h"
#include "print/print_object.h"
#include "print/print_platform.h"
#include "print/utf8_text.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace korva::test {

// Width of a text in pixels with the fake metrics at `ppi` pixels per inch.
inline int FakeTextWidth(const std::string& text, int points, int ppi = 96) {
    const double em = static_cast<double>(points) * ppi / 72.0;
    return static_cast<int>(std::trunc(static_cast<double>(decodeUtf8(text).size()) * em / 2.0));
}

class FakeCanvas : public Canvas {
public:
    explicit FakeCanvas(int ppi = 96) : ppi_(ppi) {}

    int pixelsPerInchX() const override { return ppi_; }
    int pixelsPerInchY() const override { return ppi_; }
    int physicalWidth() const override { return width; }
    int physicalHeight() const override { return height; }
    int printingOffsetX() const override { return 0; }
    int printingOffsetY() const override { return 0; }

    void setFont(const FontSpec& font) override { font_ = font; }
    const FontSpec& font() const override { return font_; }
    void setFontPixelsPerInch(int ppi) override { fontPpi_ = ppi; }
    int fontPixelsPerInch() const override { return fontPpi_; }
    void selectRotatedFont(const RotatedFont&) override {}
    void releaseRotatedFont() override {}

    int textWidth(const std::string& text) override {
        return FakeTextWidth(text, font_.size, fontPpi_);
    }
    int textHeight(const std::string&) override {
        return static_cast<int>(std::trunc(static_cast<double>(font_.size) * fontPpi_ / 72.0));
    }
    void textOut(int, int, const std::string& text) override { written.push_back(text); }

    void setPenColor(Color c) override { penColor_ = c; }
    Color penColor() const override { return penColor_; }
    void setPenStyle(PenStyle s) override { penStyle_ = s; }
    PenStyle penStyle() const override { return penStyle_; }
    void setPenWidth(int w) override { penWidth_ = w; }
    int penWidth() const override { return penWidth_; }
    void setPenMode(PenMode m) override { penMode_ = m; }
    PenMode penMode() const override { return penMode_; }
    void setBrushColor(Color c) override { brushColor_ = c; }
    Color brushColor() const override { return brushColor_; }
    void setBrushStyle(BrushStyle s) override { brushStyle_ = s; }
    BrushStyle brushStyle() const override { return brushStyle_; }

    void moveTo(int, int) override {}
    void lineTo(int, int) override {}
    void fillRect(int, int, int, int) override {}
    void frameRect(int, int, int, int) override {}
    void ellipse(int, int, int, int) override {}
    void arc(int, int, int, int, int, int, int, int) override {}
    void pie(int, int, int, int, int, int, int, int) override {}
    void polygon(const std::vector<DevicePoint>&) override {}
    void polyline(const std::vector<DevicePoint>&) override {}
    void floodFill(int, int, Color, FillStyle) override {}
    void stretchDraw(int, int, int, int, const Picture&) override {}
    void stretchBitmapToDevice(int, int, int, int, const Picture&) override {}

    int width = 816;
    int height = 1056;
    std::vector<std::string> written;

private:
    int ppi_;
    int fontPpi_ = 96;
    FontSpec font_;
    Color penColor_ = clBlack;
    PenStyle penStyle_ = PenStyle::Solid;
    int penWidth_ = 1;
    PenMode penMode_ = PenMode::Copy;
    Color brushColor_ = clWhite;
    BrushStyle brushStyle_ = BrushStyle::Solid;
};

class FakePrinter : public Printer {
public:
    int printerCount() const override { return 1; }
    std::vector<std::string> printerNames() const override { return {"Fake"}; }
    int printerIndex() const override { return 0; }
    void setPrinterIndex(int) override {}
    void selectDefaultPrinter() override {}
    DeviceMode deviceMode() const override { return mode; }
    void setDeviceMode(const DeviceMode& m) override { mode = m; }
    void setTitle(const std::string& t) override { title = t; }
    bool beginDoc() override { return false; }
    void newPage() override {}
    void endDoc() override {}
    bool printing() const override { return false; }
    int pageNumber() const override { return 1; }
    int printableWidth() const override { return 816; }
    int printableHeight() const override { return 1056; }
    Canvas& canvas() override { return canvas_; }

    DeviceMode mode;
    std::string title;

private:
    FakeCanvas canvas_;
};

// What the preview was shown: the recorded pages and the print object's settings.
struct ShownDocument {
    std::unique_ptr<TKpPages> pages;
    PrinterOrientation orientation = poPortrait;
    std::string title;
    int previewWidth = 0;
    int previewHeight = 0;
    int startZoom = -1;
    bool showPrintDialog = false;
    bool showCancel = false;
};

class FakePreview : public PreviewHost {
public:
    explicit FakePreview(ShownDocument& shown) : shown_(shown) {}
    void SetTexts(const PreviewTexts&) override {}
    Canvas* GetImage() override { return &image_; }
    int GetWidth() override { return landscape_ ? 1056 : 816; }
    int GetHeight() override { return landscape_ ? 816 : 1056; }
    int GetPageNumber() override { return 1; }
    void SetPrintObject(TKpPrintObject* po) override { printObject_ = po; }
    void SetOrientation(int orientation) override { landscape_ = orientation == poLandscape; }
    void SetStartZoom(int item) override { shown_.startZoom = item; }
    bool ChoosePrintRange() override { return false; }
    void ShowModal() override {
        shown_.pages = std::move(printObject_->Document().ActivePages);
        shown_.orientation = printObject_->Orientation;
        shown_.title = printObject_->Title;
        shown_.previewWidth = GetWidth();
        shown_.previewHeight = GetHeight();
        shown_.showPrintDialog = printObject_->ShowPrintDialog;
        shown_.showCancel = printObject_->ShowCancelBtn;
    }

private:
    ShownDocument& shown_;
    FakeCanvas image_;
    TKpPrintObject* printObject_ = nullptr;
    bool landscape_ = false;
};

class FakeProgress : public ProgressHost {
public:
    explicit FakeProgress(int& barMax, int& position) : barMax_(barMax), position_(position) {}
    void OpenForPreparation(const ProgressSetup& setup) override { barMax_ = setup.barMax; }
    void OpenForPrinting(const std::string&, const std::string&) override {}
    void AdvanceBar(int step) override { position_ += step; }
    void ShowCaption(const std::string&) override {}
    void SetBarPosition(int p) override { position_ = p; }
    void SetBarMax(int m) override { barMax_ = m; }
    int BarPosition() const override { return position_; }
    int BarMax() const override { return barMax_; }
    void Hide() override {}
    void Show() override {}

private:
    int& barMax_;
    int& position_;
};

class FakePrintPlatform : public PrintPlatform {
public:
    Printer* printer() override { return &printer_; }
    std::unique_ptr<PreviewHost> createPreview() override {
        return std::make_unique<FakePreview>(shown);
    }
    std::unique_ptr<ProgressHost> createProgress(TKpPrintObject&) override {
        return std::make_unique<FakeProgress>(progressMax, progressPosition);
    }
    UserPrompts& prompts() override { return messages; }
    void processEvents() override {}

    ShownDocument shown;
    CollectingPrompts messages;
    int progressMax = -1;
    int progressPosition = 0;

private:
    FakePrinter printer_;
};

} // namespace korva::test
