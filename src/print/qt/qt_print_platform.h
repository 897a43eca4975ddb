#pragma once
// The print platform of the desktop program: the Qt printer list (system printers and the PDF
// file printer), the preview window, the progress window and message boxes.
//
//   korva::QtPrintPlatform platform(mainWindow);
//   korva::TKpPrintObject po(&platform);        // a report's print object
//
// The std::function members replace the system dialogs (tests, scripted use).

#include "ports/user_prompts.h"
#include "print/print_platform.h"
#include "print/qt/qt_printer.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

namespace korva {

class TPreviewForm;

// Message boxes and the busy cursor.
class QtMessagePrompts : public UserPrompts {
public:
    explicit QtMessagePrompts(QWidget* parent = nullptr) : parent_(parent) {}
    void showMessage(const std::string& title, const std::string& text) override;
    Answer ask(const std::string& title, const std::string& text, bool withCancel) override;
    void setBusy(bool busy) override;

private:
    QPointer<QWidget> parent_;
    int busyDepth_ = 0;
};

class QtPrintPlatform : public PrintPlatform {
public:
    // `mainWindow` places the progress window while printing; `prompts` replaces the message
    // boxes when given (it must outlive the platform).
    explicit QtPrintPlatform(QWidget* mainWindow = nullptr, UserPrompts* prompts = nullptr);
    ~QtPrintPlatform() override;

    Printer* printer() override { return &printer_; }
    QtPrinter& qtPrinter() { return printer_; }
    std::unique_ptr<PreviewHost> createPreview() override;
    std::unique_ptr<ProgressHost> createProgress(TKpPrintObject& printObject) override;
    UserPrompts& prompts() override { return *prompts_; }
    void processEvents() override;
    QWidget* mainWindow() const { return mainWindow_; }

    // The print dialog: gets the printer to set up and the page count, gives the chosen range.
    // Unset: the system's print dialog.
    std::function<bool(QPrinter& printer, int pageCount, int& from, int& to)> printDialog;
    // The save dialog for PDF files ("Save PDF", the PDF file printer). Unset: QFileDialog.
    std::function<QString(const QString& suggestion)> askPdfFileName;
    // Called once the preview window is on screen (and its first page shown).
    std::function<void(TPreviewForm& preview)> onPreviewShown;

private:
    QPointer<QWidget> mainWindow_;
    QtPrinter printer_;
    std::unique_ptr<QtMessagePrompts> ownPrompts_;
    UserPrompts* prompts_;
};

} // namespace korva
