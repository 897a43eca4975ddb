#pragma once
// A print platform without windows for report tests: a preview page and a printer whose surfaces
// measure text with fixed metrics (every character half an em wide, a line one em high), a
// progress window that remembers its bar, and a preview that keeps the recorded pages when the
// report shows them, so a test can read what was laid out.

#include "ports/user_prompts.h"
#include "print/print_object.h"
#include "print/print_platform.h"
#include "support/fake_print.h"

#include <memory>
#include <string>
#include <vector>

namespace korva::test {

// A surface that keeps the texts written on it.
class FakeCanvas : public FakeSurface {
public:
    explicit FakeCanvas(int ppi = 96, int width = 816, int height = 1056)
        : FakeSurface(TextMetrics::HalfEmPerCharacter, ppi, width, height) {}

    void textOut(int, int, const std::string& text) override { written.push_back(text); }

    std::vector<std::string> written;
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

// A preview page that turns with the orientation and hands the document to `shown`.
class FakePreview : public FakePreviewPage<FakeCanvas> {
public:
    explicit FakePreview(ShownDocument& shown) : shown_(shown) {}
    int GetWidth() override { return orientation == poLandscape ? 1056 : 816; }
    int GetHeight() override { return orientation == poLandscape ? 816 : 1056; }
    void SetStartZoom(int item) override { shown_.startZoom = item; }
    void ShowModal() override {
        shown_.pages = std::move(printObject->Document().ActivePages);
        shown_.orientation = printObject->Orientation;
        shown_.title = printObject->Title;
        shown_.previewWidth = GetWidth();
        shown_.previewHeight = GetHeight();
        shown_.showPrintDialog = printObject->ShowPrintDialog;
        shown_.showCancel = printObject->ShowCancelBtn;
    }

private:
    ShownDocument& shown_;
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
    IdlePrinter<FakeCanvas> printer_{"Fake", 96, 816, 1056, 1};
};

} // namespace korva::test
