/*
 * Offers the system's printers and one PDF printer behind a single selection index, and runs one
 * print job at a time. Paper and orientation are kept in mode_ and copied to one shared QPrinter
 * when a system printer is in use. beginDoc builds a canvas over that QPrinter or over a PDF
 * writer on a save file, and newPage and endDoc act only while canvas_ exists, which is also what
 * marks a job as running. A PDF file is committed in endDoc, after canvas and writer are gone.
 */
#include "print/qt/qt_printer.h"

#include "print/paper_sizes.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <cmath>
#include <stdexcept>

namespace korva {

namespace {

// Turns a Windows paper code into a Qt page size: 1 gives Letter and 9 gives A4 straight from Qt.
// For other codes the paper table supplies inches, and a row without a positive width and height
// ends as Letter.
QPageSize pageSizeForCode(int code) {
    const QPageSize::PageSizeId id = QPageSize::id(code);
    if (id != QPageSize::Custom) {
        return QPageSize(id);
    }
    // Codes the platform does not know use the size of their row in the paper table.
    const PaperSizeEntry& entry = paperSizeEntry(paperSizeFromCode(code, PAPER_LETTER));
    if (entry.width <= 0.0f || entry.height <= 0.0f) {
        return QPageSize(QPageSize::Letter);
    }
    return QPageSize(QSizeF(entry.width, entry.height), QPageSize::Inch,
                     QString::fromLatin1(entry.name));
}

} // namespace

QtPrinter::QtPrinter() : systemPrinters_(QPrinterInfo::availablePrinterNames()) {
    // Paper of the locale until a document sets its own.
    const bool letter = QLocale::system().measurementSystem() != QLocale::MetricSystem;
    // Paper code and orientation: 1 is Letter, 9 is A4, and the second 1 is portrait. This must
    // precede selectDefaultPrinter(), which passes mode_ on to the system printer.
    mode_ = {letter ? 1 : 9, 1};
    selectDefaultPrinter();
    askFileName = [](const QString& suggestion) {
        return QFileDialog::getSaveFileName(nullptr, "Save PDF", suggestion, "PDF files (*.pdf)");
    };
    reportError = [](const QString&) {};
}

QtPrinter::~QtPrinter() {
    if (printing()) {
        // An open job is not committed here: the painter ends while its device still exists, and
        // the save file then goes away without commit(), which drops its temporary file.
        canvas_->end();
    }
}

int QtPrinter::printerCount() const {
    return static_cast<int>(systemPrinters_.size()) + 1;
}

std::vector<std::string> QtPrinter::printerNames() const {
    std::vector<std::string> names;
    for (const QString& name : systemPrinters_) {
        names.push_back(name.toStdString());
    }
    names.emplace_back(kPdfPrinterName);
    return names;
}

void QtPrinter::setPrinterIndex(int index) {
    // A bad index is ignored, as is any call after lockToPdf(). With three system printers, 0 to 2
    // select those and 3 selects the PDF printer.
    if (!pdfOnly_ && index >= 0 && index < printerCount()) {
        index_ = index;
        applyToSystemPrinter();
    }
}

void QtPrinter::selectDefaultPrinter() {
    if (pdfOnly_) {
        selectPdfPrinter();
        return;
    }
    const QString name = QPrinterInfo::defaultPrinterName();
    const auto found = systemPrinters_.indexOf(name);
    // With no default printer, or one missing from the list, the PDF printer is selected.
    index_ = !name.isEmpty() && found >= 0 ? static_cast<int>(found)
                                           : static_cast<int>(systemPrinters_.size());
    applyToSystemPrinter();
}

bool QtPrinter::pdfSelected() const {
    return index_ >= static_cast<int>(systemPrinters_.size());
}

void QtPrinter::selectPdfPrinter() {
    index_ = static_cast<int>(systemPrinters_.size());
}

void QtPrinter::setDeviceMode(const DeviceMode& mode) {
    mode_ = mode;
    applyToSystemPrinter();
}

void QtPrinter::setDocumentName(const std::string& name) {
    documentName_ = QString::fromStdString(name).trimmed();
}

QString QtPrinter::suggestedPdfFile() const {
    QString name = !documentName_.isEmpty()      ? documentName_
                   : !title_.trimmed().isEmpty() ? title_.trimmed()
                                                 : QString("report");
    // Characters that cannot stand in a file name become blanks.
    static const QRegularExpression unusable(R"([/\\:*?"<>|\x00-\x1f])");
    // simplified() below closes up the blanks left here: "Sales 3/4: north" becomes "Sales 3 4
    // north.pdf".
    name.replace(unusable, " ");
    const QString folder = pdfFolder ? pdfFolder() : QString();
    return QDir(folder.isEmpty() ? QDir::homePath() : folder).filePath(name.simplified() + ".pdf");
}

void QtPrinter::setTitle(const std::string& title) {
    title_ = QString::fromStdString(title);
}

QPageSize QtPrinter::pageSize() const {
    return pageSizeForCode(mode_.paperCode);
}

QPageLayout::Orientation QtPrinter::orientation() const {
    return mode_.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait;
}

int QtPrinter::resolution() const {
    if (pdfSelected() || !systemPrinter_) {
        return kPdfResolution;
    }
    return systemPrinter_->resolution();
}

void QtPrinter::applyToSystemPrinter() {
    if (pdfSelected()) {
        return;
    }
    if (!systemPrinter_) {
        systemPrinter_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    }
    // The print dialog may have left this shared object in PDF format. Going back to NativeFormat
    // makes Qt take the default printer's name, so the chosen name has to be set afterwards.
    systemPrinter_->setOutputFormat(QPrinter::NativeFormat);
    systemPrinter_->setPrinterName(systemPrinters_.at(index_));
    systemPrinter_->setPageSize(pageSize());
    systemPrinter_->setPageOrientation(orientation());
}

int QtPrinter::printableWidth() const {
    if (!pdfSelected() && systemPrinter_) {
        return systemPrinter_->pageLayout().paintRectPixels(resolution()).width();
    }
    // A PDF page has no margins, so the whole sheet counts. Letter at 600 dpi is 5100 by 6600
    // pixels; in landscape the sides swap and the width is 6600.
    const QSize size = pageSize().sizePixels(kPdfResolution);
    return orientation() == QPageLayout::Landscape ? size.height() : size.width();
}

int QtPrinter::printableHeight() const {
    if (!pdfSelected() && systemPrinter_) {
        return systemPrinter_->pageLayout().paintRectPixels(resolution()).height();
    }
    const QSize size = pageSize().sizePixels(kPdfResolution);
    return orientation() == QPageLayout::Landscape ? size.width() : size.height();
}

QPrinter& QtPrinter::dialogPrinter() {
    if (!systemPrinter_) {
        systemPrinter_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    }
    if (pdfSelected()) {
        systemPrinter_->setOutputFormat(QPrinter::PdfFormat);
        systemPrinter_->setOutputFileName(!pdfFileName_.isEmpty() ? pdfFileName_
                                                                  : suggestedPdfFile());
    } else {
        applyToSystemPrinter();
    }
    // applyToSystemPrinter() does nothing for the PDF printer, so paper and orientation are set
    // here for both branches.
    systemPrinter_->setPageSize(pageSize());
    systemPrinter_->setPageOrientation(orientation());
    systemPrinter_->setDocName(!documentName_.isEmpty() ? documentName_ : title_);
    return *systemPrinter_;
}

void QtPrinter::adoptDialogChoice() {
    if (!systemPrinter_) {
        return;
    }
    const QPageLayout layout = systemPrinter_->pageLayout();
    const int code = layout.pageSize().windowsId();
    // windowsId() is 0 for a size without a Windows code; the earlier code is kept then.
    mode_.paperCode = code > 0 ? code : mode_.paperCode;
    mode_.orientation = layout.orientation() == QPageLayout::Landscape ? 2 : 1;
    if (systemPrinter_->outputFormat() == QPrinter::PdfFormat) {
        selectPdfPrinter();
        // The file was chosen in the print dialog: the job writes it without asking again.
        dialogFile_ = systemPrinter_->outputFileName();
        return;
    }
    const auto found = systemPrinters_.indexOf(systemPrinter_->printerName());
    if (found >= 0) {
        index_ = static_cast<int>(found);
    }
}

QString QtPrinter::checkedPdfName(const QString& name, QString& error) const {
    QString path = name.trimmed();
    if (path.isEmpty()) {
        error = "No file name was given.";
        return {};
    }
    QFileInfo info(path);
    // Only the last suffix counts, in upper or lower case: "report.v2" becomes "report.v2.pdf"
    // while "Report.PDF" stays. The info is rebuilt because the checks below must look at the
    // final name.
    if (info.suffix().compare("pdf", Qt::CaseInsensitive) != 0) {
        path += ".pdf";
        info = QFileInfo(path);
    }
    if (info.isDir()) {
        error = QString("\"%1\" is a folder.").arg(QDir::toNativeSeparators(path));
        return {};
    }
    if (!info.absoluteDir().exists()) {
        error = QString("The folder \"%1\" does not exist.")
                    .arg(QDir::toNativeSeparators(info.absolutePath()));
        return {};
    }
    return info.absoluteFilePath();
}

bool QtPrinter::beginPdf() {
    // A name set with setPdfFileName() comes first and stays for later jobs. The dialog's file is
    // forgotten at once, so it serves one job even if that job fails.
    QString name = !pdfFileName_.isEmpty() ? pdfFileName_ : dialogFile_;
    dialogFile_.clear();
    if (name.isEmpty()) {
        name = askFileName ? askFileName(suggestedPdfFile()) : QString();
        if (name.isEmpty()) {
            return false; // the user cancelled the save dialog
        }
    }
    QString error;
    const QString path = checkedPdfName(name, error);
    if (path.isEmpty()) {
        reportError(QString("The PDF file cannot be written: %1").arg(error));
        return false;
    }
    auto file = std::make_unique<QSaveFile>(path);
    // A writable file in a folder where no new file may be created is written where it is.
    file->setDirectWriteFallback(true);
    if (!file->open(QIODevice::WriteOnly)) {
        reportError(QString("The PDF file \"%1\" cannot be written: %2")
                        .arg(QDir::toNativeSeparators(path), file->errorString()));
        return false;
    }
    auto writer = std::make_unique<QPdfWriter>(file.get());
    writer->setResolution(kPdfResolution);
    writer->setPageLayout(QPageLayout(pageSize(), orientation(), QMarginsF(0, 0, 0, 0)));
    writer->setTitle(!documentName_.isEmpty() ? documentName_ : title_);
    writer->setCreator("KORVA");
    const QSize page = writer->pageLayout().fullRectPixels(kPdfResolution).size();
    canvas_ = std::make_unique<QtPainterCanvas>(writer.get(), kPdfResolution, kPdfResolution, page,
                                                QPoint(0, 0));
    // Moving the unique pointers does not move the objects, so the device pointers held by the
    // writer and the canvas remain valid.
    pdfFile_ = std::move(file);
    pdfWriter_ = std::move(writer);
    currentPdfFile_ = path;
    canvas_->painter(); // opens the first page
    return true;
}

bool QtPrinter::beginSystem() {
    applyToSystemPrinter();
    QPrinter& printer = *systemPrinter_;
    printer.setDocName(title_);
    printer.setFullPage(false);
    const int dpi = printer.resolution();
    const QRect paper = printer.pageLayout().fullRectPixels(dpi);
    const QRect paint = printer.pageLayout().paintRectPixels(dpi);
    // The canvas gets the whole paper's size and how far the printable area lies inside it: with
    // quarter-inch margins at 600 dpi the offset is (150, 150).
    canvas_ = std::make_unique<QtPainterCanvas>(&printer, dpi, dpi, paper.size(),
                                                paint.topLeft() - paper.topLeft());
    if (!canvas_->painter().isActive()) {
        // printing() tests canvas_, so a canvas left here would make a failed start look like a
        // running job.
        canvas_.reset();
        reportError(QString("The printer \"%1\" cannot be used.").arg(printer.printerName()));
        return false;
    }
    return true;
}

bool QtPrinter::beginDoc() {
    if (printing()) {
        return false;
    }
    pageNumber_ = 0;
    const bool begun = pdfSelected() ? beginPdf() : beginSystem();
    if (begun) {
        pageNumber_ = 1;
    }
    return begun;
}

void QtPrinter::newPage() {
    if (!printing()) {
        return;
    }
    // pdfWriter_ exists only during a PDF job, so it tells which device the job runs on even if
    // another printer was selected meanwhile.
    if (pdfWriter_) {
        pdfWriter_->newPage();
    } else if (systemPrinter_) {
        systemPrinter_->newPage();
    }
    ++pageNumber_;
}

void QtPrinter::endDoc() {
    if (!printing()) {
        return;
    }
    // The order matters: the painter ends before its device goes, the writer is destroyed before
    // the commit, and the file is released last because its error text is needed after a failed
    // commit.
    canvas_->end();
    canvas_.reset();
    if (pdfWriter_) {
        pdfWriter_.reset(); // finishes the file's contents
        if (pdfFile_->commit()) {
            lastPdfFile_ = currentPdfFile_;
        } else {
            reportError(
                QString("The PDF file \"%1\" cannot be written: %2")
                    .arg(QDir::toNativeSeparators(currentPdfFile_), pdfFile_->errorString()));
        }
        pdfFile_.reset();
    }
}

Canvas& QtPrinter::canvas() {
    if (!canvas_) {
        throw std::logic_error("the printer has no job");
    }
    return *canvas_;
}

} // namespace korva
