#pragma once
// What a recorded document needs around it: the preview window (whose page image is the surface
// text is measured on while recording), the progress window, the printer, and a way to talk to
// the user. print/qt provides the windows; the command line and tests provide their own.

#include "print/canvas.h"
#include "print/color.h"

#include <memory>
#include <string>

namespace korva {

class TKpPrintObject;
class UserPrompts;

// Texts the print object hands to the preview window when it creates it.
struct PreviewTexts {
    std::string caption;
    std::string closeCaption, closeHint;
    std::string printCaption, printHint;
    std::string zoomLabel;
    std::string firstHint, previousHint, nextHint, lastHint;
};

// The preview window's side of the print object.
class PreviewHost {
public:
    virtual ~PreviewHost() = default;
    virtual void SetTexts(const PreviewTexts& texts) = 0;
    // The page image; the print object measures and converts on it while recording.
    virtual Canvas* GetImage() = 0;
    // Page size at 100 % in pixels (the chosen paper at the screen's pixels per inch).
    virtual int GetWidth() = 0;
    virtual int GetHeight() = 0;
    // The page being shown (1 while the document is recorded).
    virtual int GetPageNumber() = 0;
    virtual void SetPrintObject(TKpPrintObject* printObject) = 0;
    virtual void SetOrientation(int orientation) = 0;
    virtual void SetStartZoom(int percentagesItem) = 0;
    // The print dialog: false when cancelled; on OK it has set the print range and the print
    // object's paper size and orientation.
    virtual bool ChoosePrintRange() = 0;
    // Shows the window and returns when the user has closed it.
    virtual void ShowModal() = 0;
};

// Settings of the progress window for the preparation of a document.
struct ProgressSetup {
    Color panelColor;
    Color captionColor;
    bool showCancel;
    int barMax;
    std::string caption;
    std::string cancelCaption;
};

// The progress window. Each call repaints at once and lets pending window messages run, so the
// Cancel button is noticed during long work.
class ProgressHost {
public:
    virtual ~ProgressHost() = default;
    virtual void OpenForPreparation(const ProgressSetup& setup) = 0;
    virtual void OpenForPrinting(const std::string& caption, const std::string& cancelCaption) = 0;
    virtual void AdvanceBar(int step) = 0;
    virtual void ShowCaption(const std::string& text) = 0;
    virtual void SetBarPosition(int position) = 0;
    virtual void SetBarMax(int maximum) = 0;
    virtual int BarPosition() const = 0;
    virtual int BarMax() const = 0;
    virtual void Hide() = 0;
    virtual void Show() = 0;
};

// The platform a recorded document runs on. Any of the factories may give nothing: no preview
// page means the document cannot be recorded, no progress window means none is shown.
class PrintPlatform {
public:
    virtual ~PrintPlatform() = default;
    // The printer list and the selected printer; nullptr when nothing can be printed.
    virtual Printer* printer() = 0;
    virtual std::unique_ptr<PreviewHost> createPreview() = 0;
    // The Cancel button of the window acts on `printObject` (ConfirmCancel).
    virtual std::unique_ptr<ProgressHost> createProgress(TKpPrintObject& printObject) = 0;
    virtual UserPrompts& prompts() = 0;
    // Let pending window messages run (a click on Cancel while printing).
    virtual void processEvents() = 0;
};

} // namespace korva
