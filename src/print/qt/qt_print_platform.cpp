/*
 * Connects the print engine to Qt's dialogs, cursor and event loop, and creates the preview and
 * progress windows. The platform's constructor chooses the prompts and gives the printer callbacks
 * for file names and errors, which run later through the platform object.
 */
#include "print/qt/qt_print_platform.h"

#include "print/qt/preview_window.h"
#include "print/qt/progress_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace korva {

void QtMessagePrompts::showMessage(const std::string& title, const std::string& text) {
    QMessageBox::information(parent_, QString::fromStdString(title), QString::fromStdString(text));
}

Answer QtMessagePrompts::ask(const std::string& title, const std::string& text, bool withCancel) {
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel) {
        buttons |= QMessageBox::Cancel;
    }
    switch (QMessageBox::question(parent_, QString::fromStdString(title),
                                  QString::fromStdString(text), buttons)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Any result other than Yes or No counts as Cancel.
    default:
        return Answer::Cancel;
    }
}

void QtMessagePrompts::setBusy(bool busy) {
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Override cursors stack in Qt, so calls nest: after two with true, one with false still
        // leaves the wait cursor. The count keeps an extra false from removing a cursor set
        // elsewhere.
        ++busyDepth_;
    } else if (busyDepth_ > 0) {
        QApplication::restoreOverrideCursor();
        --busyDepth_;
    }
}

QtPrintPlatform::QtPrintPlatform(QWidget* mainWindow, UserPrompts* prompts)
    : mainWindow_(mainWindow) {
    // Prompts passed in are not owned and must outlive their use here.
    if (prompts == nullptr) {
        ownPrompts_ = std::make_unique<QtMessagePrompts>(mainWindow);
        prompts = ownPrompts_.get();
    }
    prompts_ = prompts;
    printer_.askFileName = [this](const QString& suggestion) {
        // Looked up at each request, so askPdfFileName can be set after construction and then
        // replaces the dialog.
        if (askPdfFileName) {
            return askPdfFileName(suggestion);
        }
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), "Save PDF", suggestion,
                                            "PDF files (*.pdf)");
    };
    printer_.reportError = [this](const QString& text) {
        prompts_->showMessage("Error", text.toStdString());
    };
}

QtPrintPlatform::~QtPrintPlatform() = default;

std::unique_ptr<PreviewHost> QtPrintPlatform::createPreview() {
    return std::make_unique<TPreviewForm>(*this);
}

std::unique_ptr<ProgressHost> QtPrintPlatform::createProgress(TKpPrintObject& printObject) {
    return std::make_unique<QtProgressHost>(printObject, mainWindow_);
}

void QtPrintPlatform::processEvents() {
    // Handlers run inside this call, so state may have changed when it returns.
    QCoreApplication::processEvents();
}

} // namespace korva
