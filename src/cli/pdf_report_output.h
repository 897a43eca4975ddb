#pragma once
// Where korva-cli prints a report: a PDF file, written through the print engine without any
// window, with the program's logos from the resources. Makes the Qt application object the
// fonts and pictures need (on the offscreen platform unless QT_QPA_PLATFORM says otherwise).

#include "print/canvas.h"
#include "print/print_platform.h"

#include <iosfwd>
#include <memory>
#include <string>

namespace korva::cli {

class PdfReportOutput {
public:
    explicit PdfReportOutput(const std::string& pdfPath);
    ~PdfReportOutput();
    PdfReportOutput(const PdfReportOutput&) = delete;
    PdfReportOutput& operator=(const PdfReportOutput&) = delete;

    PrintPlatform& platform();
    // The maker's logo and the program's picture; none when a resource cannot be read.
    const Picture* makerLogo() const;
    const Picture* programLogo() const;

    // After the report: passes on what the print engine had to say and tells whether the PDF
    // file was written completely (false, with a message, otherwise).
    bool finish(bool started, std::ostream& err) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace korva::cli
