#pragma once
// Printing without windows: a recorded document goes straight into a PDF file. For the command
// line and tests; needs a QGuiApplication (the offscreen platform will do) for fonts.
//
//   korva::PdfFilePlatform platform("report.pdf");
//   korva::TKpPrintObject po(&platform);
//   ... po.Start(); lay out; po.Quit();        // Quit writes the file, with or without Preview
//   platform.written();                         // true when the file was written completely
//   platform.messages();                        // what the engine would have shown

#include "ports/user_prompts.h"
#include "print/print_platform.h"
#include "print/qt/offscreen_preview.h"
#include "print/qt/qt_printer.h"

#include <QString>

namespace korva {

class PdfFilePlatform : public PrintPlatform {
public:
    explicit PdfFilePlatform(const QString& pdfPath);

    Printer* printer() override { return &printer_; }
    std::unique_ptr<PreviewHost> createPreview() override;
    std::unique_ptr<ProgressHost> createProgress(TKpPrintObject&) override { return nullptr; }
    UserPrompts& prompts() override { return prompts_; }
    void processEvents() override {}

    bool written() const { return !printer_.lastPdfFile().isEmpty(); }
    const std::vector<CollectingPrompts::Message>& messages() const { return prompts_.messages; }
    QtPrinter& pdfPrinter() { return printer_; }
    // The preview of the document being recorded (until Quit).
    OffscreenPreview* preview() const { return preview_; }

private:
    QtPrinter printer_;
    CollectingPrompts prompts_;
    OffscreenPreview* preview_ = nullptr;
};

} // namespace korva
