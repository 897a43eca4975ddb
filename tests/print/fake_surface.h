#pragma once
// A recording fake of the drawing surface, the printer, the preview page and the progress window,
// with fixed font metrics: every character is `charWidth` pixels wide and every line `lineHeight`
// pixels high when the font's pixels per inch equals the surface's, scaling linearly otherwise.

#include "data/user_prompts.h"
#include "print/canvas.h"
#include "print/print_object.h"
#include "print/print_platform.h"

#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace korva::test {

class FakeCanvas : public Canvas {
public:
    explicit FakeCanvas(int ppi = 96, int width = 816, int height = 1056)
        : ppi_(ppi), fontPpi_(ppi), width_(width), height_(height) {}

    int charWidth = 10;
    int lineHeight = 20;
    int offsetX = 0;
    int offsetY = 0;
    std::vector<std::string> calls;
    // A drawing call whose name is here throws, to exercise the replay's messages.
    std::string failOn;

    int pixelsPerInchX() const override { return ppi_; }
    int pixelsPerInchY() const override { return ppi_; }
    int physicalWidth() const override { return width_; }
    int physicalHeight() const override { return height_; }
    int printingOffsetX() const override { return offsetX; }
    int printingOffsetY() const override { return offsetY; }

    void setFont(const FontSpec& font) override { font_ = font; }
    const FontSpec& font() const override { return font_; }
    void setFontPixelsPerInch(int ppi) override { fontPpi_ = ppi; }
    int fontPixelsPerInch() const override { return fontPpi_; }
    void selectRotatedFont(const RotatedFont& font) override {
        log("selectRotatedFont " + std::to_string(font.escapementTenths) + " " +
            std::to_string(font.cellHeight));
    }
    void releaseRotatedFont() override { log("releaseRotatedFont"); }

    int textWidth(const std::string& text) override {
        int chars = 0;
        for (char c : text) {
            chars += (static_cast<unsigned char>(c) & 0xC0) == 0x80 ? 0 : 1; // UTF-8 characters
        }
        return chars * charWidth * fontPpi_ / ppi_;
    }
    int textHeight(const std::string&) override { return lineHeight * fontPpi_ / ppi_; }
    void textOut(int x, int y, const std::string& text) override {
        log("textOut " + std::to_string(x) + " " + std::to_string(y) + " " + text +
            (brushStyle_ == BrushStyle::Solid ? " solid " : " clear ") + hex(brushColor_));
    }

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

    void moveTo(int x, int y) override { log("moveTo " + nums({x, y})); }
    void lineTo(int x, int y) override {
        log("lineTo " + nums({x, y}) + " w" + std::to_string(penWidth_));
    }
    void fillRect(int l, int t, int r, int b) override {
        log("fillRect " + nums({l, t, r, b}) + " " + hex(brushColor_));
    }
    void frameRect(int l, int t, int r, int b) override { log("frameRect " + nums({l, t, r, b})); }
    void ellipse(int l, int t, int r, int b) override { log("ellipse " + nums({l, t, r, b})); }
    void arc(int a, int b, int c, int d, int e, int f, int g, int h) override {
        log("arc " + nums({a, b, c, d, e, f, g, h}));
    }
    void pie(int a, int b, int c, int d, int e, int f, int g, int h) override {
        log("pie " + nums({a, b, c, d, e, f, g, h}));
    }
    void polygon(const std::vector<DevicePoint>& p) override {
        log("polygon " + std::to_string(p.size()));
    }
    void polyline(const std::vector<DevicePoint>& p) override {
        log("polyline " + std::to_string(p.size()));
    }
    void floodFill(int x, int y, Color, FillStyle) override { log("floodFill " + nums({x, y})); }
    void stretchDraw(int l, int t, int r, int b, const Picture&) override {
        log("stretchDraw " + nums({l, t, r, b}));
    }
    void stretchBitmapToDevice(int x, int y, int w, int h, const Picture&) override {
        log("stretchBitmap " + nums({x, y, w, h}));
    }

    // Calls that begin with `prefix`.
    std::vector<std::string> callsStartingWith(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& c : calls) {
            if (c.rfind(prefix, 0) == 0) {
                out.push_back(c);
            }
        }
        return out;
    }

    static std::string hex(Color c) {
        std::ostringstream s;
        s << std::hex << static_cast<unsigned>(c);
        return s.str();
    }

private:
    void log(const std::string& call) {
        const std::string name = call.substr(0, call.find(' '));
        if (!failOn.empty() && name == failOn) {
            throw std::runtime_error("device failure");
        }
        calls.push_back(call);
    }
    static std::string nums(std::initializer_list<int> values) {
        std::string s;
        for (int v : values) {
            s += (s.empty() ? "" : " ") + std::to_string(v);
        }
        return s;
    }

    int ppi_;
    int fontPpi_;
    int width_;
    int height_;
    FontSpec font_;
    Color penColor_ = clBlack;
    PenStyle penStyle_ = PenStyle::Solid;
    int penWidth_ = 1;
    PenMode penMode_ = PenMode::Copy;
    Color brushColor_ = clWhite;
    BrushStyle brushStyle_ = BrushStyle::Solid;
};

class FakePicture : public Picture {
public:
    FakePicture(PictureKind kind, int width, int height) : kind_(kind), w_(width), h_(height) {}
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

// A 600-pixel-per-inch printer whose paper is the device mode's paper from the paper table.
class FakePrinter : public Printer {
public:
    int count = 1;
    DeviceMode mode{9, 1}; // A4 portrait, as a machine's default might be
    std::vector<std::string> log;
    std::unique_ptr<FakeCanvas> page;
    int pages = 0;
    bool beginResult = true;

    int printerCount() const override { return count; }
    std::vector<std::string> printerNames() const override {
        return std::vector<std::string>(static_cast<std::size_t>(count), "fake");
    }
    int printerIndex() const override { return 0; }
    void setPrinterIndex(int) override {}
    void selectDefaultPrinter() override {}
    DeviceMode deviceMode() const override { return mode; }
    void setDeviceMode(const DeviceMode& m) override { mode = m; }
    void setTitle(const std::string& title) override { log.push_back("title " + title); }
    bool beginDoc() override {
        log.push_back("beginDoc");
        if (!beginResult) {
            return false;
        }
        page = std::make_unique<FakeCanvas>(600, paperWidth(), paperHeight());
        pages = 1;
        printingNow = true;
        return true;
    }
    void newPage() override {
        log.push_back("newPage");
        ++pages;
    }
    void endDoc() override {
        log.push_back("endDoc");
        printingNow = false;
    }
    bool printing() const override { return page != nullptr && printingNow; }
    int pageNumber() const override { return pages; }
    int printableWidth() const override { return paperWidth(); }
    int printableHeight() const override { return paperHeight(); }
    Canvas& canvas() override { return *page; }

private:
    int paperWidth() const;
    int paperHeight() const;
    bool printingNow = false;
};

class FakePreview : public PreviewHost {
public:
    explicit FakePreview(std::function<void(FakePreview&)> onShow = {})
        : onShow_(std::move(onShow)) {}
    FakeCanvas image{96, 2000, 2000};
    TKpPrintObject* printObject = nullptr;
    int orientation = 0;
    int startZoom = -1;
    int pageNumber = 1;
    bool chooseResult = true;
    int chooseFrom = 0; // 0: keep the range
    int chooseTo = 0;
    int shown = 0;
    int* showCounter = nullptr;

    void SetTexts(const PreviewTexts&) override {}
    Canvas* GetImage() override { return &image; }
    int GetWidth() override;
    int GetHeight() override;
    int GetPageNumber() override { return pageNumber; }
    void SetPrintObject(TKpPrintObject* p) override { printObject = p; }
    void SetOrientation(int o) override { orientation = o; }
    void SetStartZoom(int item) override { startZoom = item; }
    bool ChoosePrintRange() override {
        if (chooseResult && chooseFrom > 0) {
            printObject->Document().ActivePages->PrintFrom = chooseFrom;
            printObject->Document().ActivePages->PrintTo = chooseTo;
        }
        return chooseResult;
    }
    void ShowModal() override {
        ++shown;
        if (showCounter != nullptr) {
            ++*showCounter;
        }
        if (onShow_) {
            onShow_(*this);
        }
    }

private:
    std::function<void(FakePreview&)> onShow_;
};

class FakeProgress : public ProgressHost {
public:
    explicit FakeProgress(std::vector<std::string>& log) : log_(log) {}
    void OpenForPreparation(const ProgressSetup& s) override {
        max_ = s.barMax;
        log_.push_back("open preparing " + s.caption + (s.showCancel ? " cancel" : ""));
    }
    void OpenForPrinting(const std::string& caption, const std::string&) override {
        max_ = 100;
        log_.push_back("open printing " + caption);
    }
    void AdvanceBar(int step) override {
        position_ = std::min(position_ + step, max_);
        log_.push_back("bar " + std::to_string(position_));
    }
    void ShowCaption(const std::string& text) override { log_.push_back("caption " + text); }
    void SetBarPosition(int p) override {
        position_ = p;
        log_.push_back("bar " + std::to_string(p));
    }
    void SetBarMax(int m) override {
        max_ = m;
        log_.push_back("max " + std::to_string(m));
    }
    int BarPosition() const override { return position_; }
    int BarMax() const override { return max_; }
    void Hide() override { log_.push_back("hide"); }
    void Show() override { log_.push_back("show"); }
    ~FakeProgress() override { log_.push_back("close"); }

private:
    std::vector<std::string>& log_;
    int position_ = 0;
    int max_ = 100;
};

class FakePlatform : public PrintPlatform {
public:
    FakePrinter fakePrinter;
    CollectingPrompts collected;
    std::vector<std::string> progressLog;
    FakePreview* preview = nullptr; // the preview of the current document
    std::function<void(FakePreview&)> onShow;
    bool preparePreview = true;
    std::function<void(FakePreview&)> configurePreview;
    std::function<void()> onProcessEvents;
    bool withProgress = true;
    int previewsShown = 0;

    Printer* printer() override { return &fakePrinter; }
    std::unique_ptr<PreviewHost> createPreview() override {
        auto p = std::make_unique<FakePreview>(onShow);
        p->showCounter = &previewsShown;
        preview = p.get();
        if (configurePreview) {
            configurePreview(*p);
        }
        return p;
    }
    std::unique_ptr<ProgressHost> createProgress(TKpPrintObject&) override {
        if (!withProgress) {
            return nullptr;
        }
        return std::make_unique<FakeProgress>(progressLog);
    }
    UserPrompts& prompts() override { return collected; }
    void processEvents() override {
        if (onProcessEvents) {
            onProcessEvents();
        }
    }
};

inline int FakePrinter::paperWidth() const {
    const PaperSizeEntry& paper = paperSizeEntry(paperSizeFromCode(mode.paperCode, PAPER_LETTER));
    const float inches = mode.orientation == 2 ? paper.height : paper.width;
    return static_cast<int>(600 * inches);
}

inline int FakePrinter::paperHeight() const {
    const PaperSizeEntry& paper = paperSizeEntry(paperSizeFromCode(mode.paperCode, PAPER_LETTER));
    const float inches = mode.orientation == 2 ? paper.width : paper.height;
    return static_cast<int>(600 * inches);
}

inline int FakePreview::GetWidth() {
    if (printObject == nullptr) {
        return 0;
    }
    const auto& doc = printObject->Document();
    const float inches = orientation == 1 ? doc.PaperHeightInches : doc.PaperWidthInches;
    return static_cast<int>(96 * inches);
}

inline int FakePreview::GetHeight() {
    if (printObject == nullptr) {
        return 0;
    }
    const auto& doc = printObject->Document();
    const float inches = orientation == 1 ? doc.PaperWidthInches : doc.PaperHeightInches;
    return static_cast<int>(96 * inches);
}

} // namespace korva::test
