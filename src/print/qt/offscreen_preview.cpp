/*
 * Keeps one page image in memory, on which a document is measured and its recorded pages are
 * replayed. The page size comes from the print object's document, so SetPrintObject must come
 * first: without it the sizes are 0, and renderPage needs it set.
 */
#include "print/qt/offscreen_preview.h"

#include "print/print_object.h"

#include <cmath>

namespace korva {

OffscreenPreview::OffscreenPreview() : image_(QSize(2000, 2000), kScreenPixelsPerInch) {}

// The fraction is cut: 8.27 inches at 96 pixels per inch are 793.92, so 793.
int OffscreenPreview::GetWidth() {
    if (printObject_ == nullptr) {
        return 0;
    }
    const PrintDocumentContext& doc = printObject_->Document();
    const float inches = orientation_ == 1 ? doc.PaperHeightInches : doc.PaperWidthInches;
    return static_cast<int>(std::trunc(static_cast<double>(kScreenPixelsPerInch) * inches));
}

int OffscreenPreview::GetHeight() {
    if (printObject_ == nullptr) {
        return 0;
    }
    const PrintDocumentContext& doc = printObject_->Document();
    const float inches = orientation_ == 1 ? doc.PaperWidthInches : doc.PaperHeightInches;
    return static_cast<int>(std::trunc(static_cast<double>(kScreenPixelsPerInch) * inches));
}

void OffscreenPreview::ShowModal() {
    if (onShow) {
        onShow(*this);
    } else if (printObject_ != nullptr) {
        // Printing runs at scale 1 whatever zoom renderPage left behind, and that zoom is put back
        // afterwards.
        const float scale = printObject_->GetScale();
        printObject_->SetScale(1.0f);
        printObject_->PrintRecordedPages();
        printObject_->SetScale(scale);
    }
}

const QImage& OffscreenPreview::renderPage(int n, float scale) {
    const PrintDocumentContext& doc = printObject_->Document();
    const bool landscape = orientation_ == 1;
    const double width =
        kScreenPixelsPerInch * (landscape ? doc.PaperHeightInches : doc.PaperWidthInches) * scale;
    const double height =
        kScreenPixelsPerInch * (landscape ? doc.PaperWidthInches : doc.PaperHeightInches) * scale;
    // Rounded to the nearest pixel, where GetWidth cuts: 8.27 inches at scale 1 give 794 here.
    const QSize size(static_cast<int>(std::nearbyint(width)),
                     static_cast<int>(std::nearbyint(height)));
    if (image_.image().size() == size) {
        image_.clear();
    } else {
        image_.resize(size);
    }
    image_.setFontPixelsPerInch(static_cast<double>(kScreenPixelsPerInch) * scale);
    // Scale and target are set before the replay, which draws with them.
    printObject_->SetScale(scale);
    printObject_->SetTargetImage(&image_);
    pageNumber_ = n;
    printObject_->ReplayPage(doc.ActivePages ? doc.ActivePages->GetPage(n) : nullptr, n);
    return image_.image();
}

} // namespace korva
