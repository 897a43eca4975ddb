/*
 * Stands in for the devices a print object drives, so a test needs no real printer or window and
 * checks output as text. FakePlatform hands out its single printer, a new preview for each request
 * and optionally a progress window, and the test steers them through public fields and callbacks.
 * Drawing ends up in a FakeCanvas, which turns calls into strings that tests compare with
 * literals, so the wording of those strings is part of the contract. Callbacks and results must be
 * set before the print object asks for the device concerned.
 */
#pragma once
// A recording fake of the drawing surface, the printer, the preview page and the progress window,
// with fixed font metrics: every character is `charWidth` pixels wide and every line `lineHeight`
// pixels high when the font's pixels per inch equals the surface's, scaling linearly otherwise.

#include "ports/user_prompts.h"
#include "print/canvas.h"
#include "print/print_object.h"
#include "print/print_platform.h"
#include "support/fake_print.h"

#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace korva::test {

// A surface that writes every drawing call as a line of text.
class FakeCanvas : public FakeSurface {
public:
    // The default size is 8.5 x 11 inches at 96 pixels per inch: 816 / 96 = 8.5 and 1056 / 96 =
    // 11.
    explicit FakeCanvas(int ppi = 96, int width = 816, int height = 1056)
        : FakeSurface(TextMetrics::FixedCell, ppi, width, height) {}

    // Grows until a test clears it, so a test that replays twice must clear or copy it in between.
    std::vector<std::string> calls;
    // A drawing call whose name is here throws, to exercise the replay's messages.
    std::string failOn;

    void selectRotatedFont(const RotatedFont& font) override {
        log("selectRotatedFont " + std::to_string(font.escapementTenths) + " " +
            std::to_string(font.cellHeight));
    }
    void releaseRotatedFont() override { log("releaseRotatedFont"); }

    // The brush style and colour are part of the text because they decide the background behind
    // the characters, for example "textOut 96 192 abc solid c0c0c0".
    void textOut(int x, int y, const std::string& text) override {
        log("textOut " + std::to_string(x) + " " + std::to_string(y) + " " + text +
            (brushStyle() == BrushStyle::Solid ? " solid " : " clear ") + hex(brushColor()));
    }

    void moveTo(int x, int y) override { log("moveTo " + nums({x, y})); }
    void lineTo(int x, int y) override {
        // The width is read from the pen at the moment of the call, so a pen change made after
        // moveTo still shows here.
        log("lineTo " + nums({x, y}) + " w" + std::to_string(penWidth()));
    }
    void fillRect(int l, int t, int r, int b) override {
        log("fillRect " + nums({l, t, r, b}) + " " + hex(brushColor()));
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
        // Only the number of points is kept; two polygons of equal size but different position
        // give the same text.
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
            // Searching backwards from position 0 can match only at the very start, so this is a
            // prefix test that does not scan the rest of the string.
            if (c.rfind(prefix, 0) == 0) {
                out.push_back(c);
            }
        }
        return out;
    }

    // Lower-case hexadecimal without padding or prefix: clRed, which is 255, becomes "ff" and not
    // "0000ff".
    static std::string hex(Color c) {
        std::ostringstream s;
        s << std::hex << static_cast<unsigned>(c);
        return s.str();
    }

private:
    void log(const std::string& call) {
        // Without a space find returns npos and substr keeps the whole string, so
        // releaseRotatedFont has a name too. The name is the logged word, so a failing
        // stretchBitmapToDevice is requested as "stretchBitmap".
        const std::string name = call.substr(0, call.find(' '));
        if (!failOn.empty() && name == failOn) {
            // Thrown before the call is stored, so a failed call leaves no trace in `calls`.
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
};

// A 600-pixel-per-inch printer whose paper is the device mode's paper from the paper table.
class FakePrinter : public Printer {
public:
    // Must not be negative, because printerNames casts it to an unsigned size; 0 stands for a
    // machine without printers.
    int count = 1;
    DeviceMode mode{9, 1}; // A4 portrait, as a machine's default might be
    std::vector<std::string> log;
    // Null until beginDoc succeeds. It outlives endDoc, so the drawing can be read after the job,
    // and the next successful beginDoc replaces it.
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
        // A refused job is still logged, but page, page count and printing state keep their
        // previous values.
        if (!beginResult) {
            return false;
        }
        // The size is fixed here from the current device mode. A later setDeviceMode changes
        // printableWidth and printableHeight but not this canvas.
        page = std::make_unique<FakeCanvas>(600, paperWidth(), paperHeight());
        pages = 1;
        printingNow = true;
        return true;
    }
    void newPage() override {
        log.push_back("newPage");
        // The canvas is kept, so the calls of all pages of a job pile up in one list.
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
    // Dereferences `page`, so it needs a successful beginDoc first.
    Canvas& canvas() override { return *page; }

private:
    int paperWidth() const;
    int paperHeight() const;
    bool printingNow = false;
};

// The preview page: a 96-pixel-per-inch image of 2000 x 2000 pixels, the page size of the
// document, and a print dialog that chooses `chooseFrom`..`chooseTo` when those are set.
class FakePreview : public FakePreviewPage<FakeCanvas> {
public:
    explicit FakePreview(std::function<void(FakePreview&)> onShow = {})
        : FakePreviewPage(2000, 2000), onShow_(std::move(onShow)) {}
    bool chooseResult = true;
    int chooseFrom = 0; // 0: keep the range
    int chooseTo = 0;
    int shown = 0;
    // Borrowed pointer to a counter outside the preview, so the count survives when the preview is
    // destroyed.
    int* showCounter = nullptr;

    int GetWidth() override;
    int GetHeight() override;
    bool ChoosePrintRange() override {
        // A cancelled dialog leaves the range alone. Both ends are copied unchecked, so a test
        // that sets chooseFrom must set chooseTo as well.
        if (chooseResult && chooseFrom > 0) {
            printObject->Document().ActivePages->PrintFrom = chooseFrom;
            printObject->Document().ActivePages->PrintTo = chooseTo;
        }
        return chooseResult;
    }
    // The window counts as open only while the callback runs; returning from it closes the window.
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

class FakePlatform : public PrintPlatform {
public:
    FakePrinter fakePrinter;
    CollectingPrompts collected;
    std::vector<std::string> progressLog;
    // Not owned: the unique_ptr returned by createPreview owns the object, and this pointer is
    // valid only as long as that one lives.
    FakePreview* preview = nullptr; // the preview of the current document
    // Copied into the preview when it is created, so a later assignment does not reach an existing
    // preview.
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
            // Runs before the caller sees the preview, so changes to the font metrics are in place
            // before the first text is measured.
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

// An unknown paper code falls back to letter, and orientation 2 swaps the sides. Letter gives 600
// * 8.5 = 5100 pixels upright and 600 * 11 = 6600 in landscape; fractions of a pixel are cut off.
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

// Gives 0 while no print object is attached. Here orientation 1 swaps the sides, whereas the
// printer's device mode uses 2: letter is 96 * 8.5 = 816 wide, or 96 * 11 = 1056 when swapped.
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
