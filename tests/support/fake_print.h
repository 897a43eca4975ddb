#pragma once
// Shared fakes of the print engine's surface and platform for tests: a drawing surface with fixed
// text metrics (so positions can be checked exactly), a picture, a printer that never starts a
// job, a preview page and a progress window. Each test folder derives what it records from these.

#include "print/canvas.h"
#include "print/print_object.h"
#include "print/print_platform.h"
#include "print/utf8_text.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace korva::test {

// How a fake surface measures text. Every way scales with the font's pixels per inch.
enum class TextMetrics {
    // Every character `charWidth` pixels wide and every line `lineHeight` pixels high when the
    // font's pixels per inch equals the surface's.
    FixedCell,
    // Every byte size x ppi / 144 pixels wide, a line size x ppi / 72 pixels high.
    HalfEmPerByte,
    // Every character half an em wide (fractions cut off after the sum), a line one em high.
    HalfEmPerCharacter,
};

// Width of a text in pixels with the half-em-per-character metrics at `ppi` pixels per inch.
inline int FakeTextWidth(const std::string& text, int points, double ppi = 96) {
    const double em = static_cast<double>(points) * ppi / 72.0;
    return static_cast<int>(std::trunc(static_cast<double>(decodeUtf8(text).size()) * em / 2.0));
}

// A surface that keeps its pen, brush and font state, measures text with fixed metrics and draws
// nothing. Fakes that record override the drawing calls.
class FakeSurface : public Canvas {
public:
    FakeSurface(TextMetrics metrics, int ppi, int width, int height)
        : width(width), height(height), metrics_(metrics), ppi_(ppi), fontPpi_(ppi) {}

    int width;
    int height;
    int offsetX = 0;
    int offsetY = 0;
    // Cell size of the FixedCell metrics.
    int charWidth = 10;
    int lineHeight = 20;

    int pixelsPerInchX() const override { return ppi_; }
    int pixelsPerInchY() const override { return ppi_; }
    int physicalWidth() const override { return width; }
    int physicalHeight() const override { return height; }
    int printingOffsetX() const override { return offsetX; }
    int printingOffsetY() const override { return offsetY; }

    void setFont(const FontSpec& font) override { font_ = font; }
    const FontSpec& font() const override { return font_; }
    void setFontPixelsPerInch(double ppi) override { fontPpi_ = ppi; }
    double fontPixelsPerInch() const override { return fontPpi_; }
    void selectRotatedFont(const RotatedFont&) override {}
    void releaseRotatedFont() override {}

    int textWidth(const std::string& text) override {
        switch (metrics_) {
        case TextMetrics::FixedCell: {
            int chars = 0;
            for (char c : text) {
                chars += (static_cast<unsigned char>(c) & 0xC0) == 0x80 ? 0 : 1; // UTF-8 characters
            }
            return cut(chars * charWidth * fontPpi_ / ppi_);
        }
        case TextMetrics::HalfEmPerByte:
            return cut(static_cast<double>(text.size()) * font_.size * fontPpi_ / 144);
        case TextMetrics::HalfEmPerCharacter:
            return FakeTextWidth(text, font_.size, fontPpi_);
        }
        return 0;
    }
    int textHeight(const std::string&) override {
        switch (metrics_) {
        case TextMetrics::FixedCell:
            return cut(lineHeight * fontPpi_ / ppi_);
        case TextMetrics::HalfEmPerByte:
            return cut(font_.size * fontPpi_ / 72);
        case TextMetrics::HalfEmPerCharacter:
            return static_cast<int>(std::trunc(static_cast<double>(font_.size) * fontPpi_ / 72.0));
        }
        return 0;
    }
    void textOut(int, int, const std::string&) override {}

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

private:
    static int cut(double pixels) { return static_cast<int>(std::trunc(pixels)); }

    TextMetrics metrics_;
    int ppi_;
    double fontPpi_;
    FontSpec font_;
    Color penColor_ = clBlack;
    PenStyle penStyle_ = PenStyle::Solid;
    int penWidth_ = 1;
    PenMode penMode_ = PenMode::Copy;
    Color brushColor_ = clWhite;
    BrushStyle brushStyle_ = BrushStyle::Solid;
};

// A picture of a given kind and size; a logo-sized bitmap unless told otherwise.
class FakePicture : public Picture {
public:
    explicit FakePicture(PictureKind kind = PictureKind::Bitmap, int width = 96, int height = 40)
        : kind_(kind), w_(width), h_(height) {}
    PictureKind kind() const override { return kind_; }
    int width() const override { return w_; }
    int height() const override { return h_; }
    std::unique_ptr<Picture> clone() const override {
        if (failClone) {
            throw std::runtime_error("copy failed");
        }
        ++clones;
        return std::make_unique<FakePicture>(kind_, w_, h_);
    }
    bool failClone = false;
    mutable int clones = 0;

private:
    PictureKind kind_;
    int w_;
    int h_;
};

// One printer that never starts a job; it keeps the device mode and title it is given. Its
// surface is a `Surface` of the printable area.
template <class Surface> class IdlePrinter : public Printer {
public:
    IdlePrinter(std::string name, int ppi, int width, int height, int pageNumber)
        : name_(std::move(name)), width_(width), height_(height), pageNumber_(pageNumber),
          canvas_(ppi, width, height) {}

    DeviceMode mode;
    std::string title;

    int printerCount() const override { return 1; }
    std::vector<std::string> printerNames() const override { return {name_}; }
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
    int pageNumber() const override { return pageNumber_; }
    int printableWidth() const override { return width_; }
    int printableHeight() const override { return height_; }
    Canvas& canvas() override { return canvas_; }

private:
    std::string name_;
    int width_;
    int height_;
    int pageNumber_;
    Surface canvas_;
};

// A preview window without a window: its page image is a 96-pixel-per-inch `Surface`, its page
// at 100 % a portrait letter page, and it remembers what the print object tells it. The print
// dialog is always cancelled and showing it returns at once.
template <class Surface> class FakePreviewPage : public PreviewHost {
public:
    explicit FakePreviewPage(int imageWidth = 816, int imageHeight = 1056)
        : image(96, imageWidth, imageHeight) {}

    Surface image;
    TKpPrintObject* printObject = nullptr;
    int orientation = 0;
    int startZoom = -1;
    int pageNumber = 1;

    void SetTexts(const PreviewTexts&) override {}
    Canvas* GetImage() override { return &image; }
    int GetWidth() override { return 816; }
    int GetHeight() override { return 1056; }
    int GetPageNumber() override { return pageNumber; }
    void SetPrintObject(TKpPrintObject* p) override { printObject = p; }
    void SetOrientation(int o) override { orientation = o; }
    void SetStartZoom(int item) override { startZoom = item; }
    bool ChoosePrintRange() override { return false; }
    void ShowModal() override {}
};

// A progress window that keeps its bar. The plain form keeps the bar in the caller's counters
// (so a test can read them after the window is gone) and just adds the steps; the logging form
// keeps its own bar, stops at the maximum as a real bar does, and writes one line per call and
// "close" when it goes.
class FakeProgress : public ProgressHost {
public:
    FakeProgress(int& barMax, int& position) : barMax_(barMax), position_(position) {}
    explicit FakeProgress(std::vector<std::string>& log)
        : log_(&log), barMax_(ownMax_), position_(ownPosition_) {}
    ~FakeProgress() override { write("close"); }

    void OpenForPreparation(const ProgressSetup& s) override {
        barMax_ = s.barMax;
        write("open preparing " + s.caption + (s.showCancel ? " cancel" : ""));
    }
    void OpenForPrinting(const std::string& caption, const std::string&) override {
        if (log_ != nullptr) {
            barMax_ = 100;
        }
        write("open printing " + caption);
    }
    void AdvanceBar(int step) override {
        position_ += step;
        if (log_ != nullptr) {
            position_ = std::min(position_, barMax_);
        }
        write("bar " + std::to_string(position_));
    }
    void ShowCaption(const std::string& text) override { write("caption " + text); }
    void SetBarPosition(int p) override {
        position_ = p;
        write("bar " + std::to_string(p));
    }
    void SetBarMax(int m) override {
        barMax_ = m;
        write("max " + std::to_string(m));
    }
    int BarPosition() const override { return position_; }
    int BarMax() const override { return barMax_; }
    void Hide() override { write("hide"); }
    void Show() override { write("show"); }

private:
    void write(const std::string& line) {
        if (log_ != nullptr) {
            log_->push_back(line);
        }
    }

    std::vector<std::string>* log_ = nullptr;
    int ownMax_ = 100;
    int ownPosition_ = 0;
    int& barMax_;
    int& position_;
};

} // namespace korva::test
