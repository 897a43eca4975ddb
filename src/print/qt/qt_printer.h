#pragma once
// The printer list: the system's printers and, always, a PDF file printer, so a document can be
// printed into a PDF file on any machine. The PDF file is written to a temporary file beside the
// target and renamed over it only when the job ended well.

#include "print/canvas.h"
#include "print/qt/qt_canvas.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QString>
#include <functional>
#include <memory>

namespace korva {

class QtPrinter : public Printer {
public:
    static constexpr const char* kPdfPrinterName = "PDF file";
    static constexpr int kPdfResolution = 600;

    QtPrinter();
    ~QtPrinter() override;

    int printerCount() const override;
    std::vector<std::string> printerNames() const override;
    int printerIndex() const override { return index_; }
    void setPrinterIndex(int index) override;
    void selectDefaultPrinter() override;
    bool pdfSelected() const;
    void selectPdfPrinter();
    // Keeps the PDF printer selected whatever asks for the default printer (no printer output).
    void lockToPdf() {
        pdfOnly_ = true;
        selectPdfPrinter();
    }

    DeviceMode deviceMode() const override { return mode_; }
    void setDeviceMode(const DeviceMode& mode) override;

    void setTitle(const std::string& title) override;
    void setDocumentName(const std::string& name) override;
    // The PDF file proposed for the document: its name in pdfFolder().
    QString suggestedPdfFile() const;
    // The folder PDF files are proposed in; unset or empty: the home folder.
    std::function<QString()> pdfFolder;
    bool beginDoc() override;
    void newPage() override;
    void endDoc() override;
    bool printing() const override { return canvas_ != nullptr; }
    int pageNumber() const override { return pageNumber_; }
    int printableWidth() const override;
    int printableHeight() const override;
    Canvas& canvas() override;

    // The PDF file of the next job; when empty the job asks for one with `askFileName`.
    void setPdfFileName(const QString& path) { pdfFileName_ = path; }
    const QString& pdfFileName() const { return pdfFileName_; }
    // Asks the user for a PDF file name (a save dialog); an empty answer cancels the job.
    std::function<QString(const QString& suggestion)> askFileName;
    // Tells the user why a job could not be written.
    std::function<void(const QString& text)> reportError;
    // The file of the last PDF job that was written completely.
    const QString& lastPdfFile() const { return lastPdfFile_; }

    // The system printer the print dialog works on, prepared with the current choice.
    QPrinter& dialogPrinter();
    // Takes over what the user chose in the print dialog: printer, paper and orientation.
    void adoptDialogChoice();

private:
    QPageSize pageSize() const;
    QPageLayout::Orientation orientation() const;
    int resolution() const;
    void applyToSystemPrinter();
    bool beginPdf();
    bool beginSystem();
    // The file name checked and completed with ".pdf"; empty with `error` set when unusable.
    QString checkedPdfName(const QString& name, QString& error) const;

    QStringList systemPrinters_;
    int index_ = 0; // index into systemPrinters_, or systemPrinters_.size() for the PDF printer
    DeviceMode mode_;
    QString title_;
    QString pdfFileName_;
    QString lastPdfFile_;
    QString currentPdfFile_;
    QString documentName_;
    // The PDF file chosen in the print dialog, for the job that follows it.
    QString dialogFile_;
    std::unique_ptr<QPrinter> systemPrinter_;
    std::unique_ptr<QSaveFile> pdfFile_;
    std::unique_ptr<QPdfWriter> pdfWriter_;
    std::unique_ptr<QtPainterCanvas> canvas_;
    int pageNumber_ = 0;
    bool pdfOnly_ = false;
};

} // namespace korva
