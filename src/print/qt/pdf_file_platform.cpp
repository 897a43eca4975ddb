/*
 * Ties the printer to one PDF path, answers its file question with an empty name and collects its
 * errors as messages.
 */
#include "print/qt/pdf_file_platform.h"

namespace korva {

PdfFilePlatform::PdfFilePlatform(const QString& pdfPath) {
    printer_.lockToPdf();
    printer_.setPdfFileName(pdfPath);
    printer_.askFileName = [](const QString&) { return QString(); };
    printer_.reportError = [this](const QString& text) {
        prompts_.showMessage("Error", text.toStdString());
    };
}

std::unique_ptr<PreviewHost> PdfFilePlatform::createPreview() {
    auto preview = std::make_unique<OffscreenPreview>();
    // Not owned: the caller holds the preview.
    preview_ = preview.get();
    return preview;
}

} // namespace korva
