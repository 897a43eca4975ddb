#pragma once
// A preview page without a window: the page image the print object measures on while recording,
// sized to the chosen paper at 96 pixels per inch. Used where no window can be shown (the command
// line, tests); "showing" it runs a callback, by default printing the whole document.

#include "print/print_platform.h"
#include "print/qt/qt_canvas.h"

#include <functional>

namespace korva {

class OffscreenPreview : public PreviewHost {
public:
    OffscreenPreview();

    void SetTexts(const PreviewTexts&) override {}
    Canvas* GetImage() override { return &image_; }
    int GetWidth() override;
    int GetHeight() override;
    int GetPageNumber() override { return pageNumber_; }
    void SetPrintObject(TKpPrintObject* printObject) override { printObject_ = printObject; }
    void SetOrientation(int orientation) override { orientation_ = orientation; }
    void SetStartZoom(int) override {}
    // All pages, no dialog.
    bool ChoosePrintRange() override { return true; }
    void ShowModal() override;

    // Replaces what showing does (the default prints every page).
    std::function<void(OffscreenPreview&)> onShow;

    // Replays page `n` onto the page image at zoom `scale` and gives the image.
    const QImage& renderPage(int n, float scale = 1.0f);
    QtImageCanvas& image() { return image_; }
    TKpPrintObject* printObject() const { return printObject_; }

private:
    QtImageCanvas image_;
    TKpPrintObject* printObject_ = nullptr;
    int orientation_ = 0;
    int pageNumber_ = 1;
};

} // namespace korva
