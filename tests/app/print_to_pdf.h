#pragma once
// A report window's print button, pressed as a user does: the report opens in the preview, whose
// Save PDF writes it into a file. With KORVA_SCREENSHOT_DIR set, the PDF and a picture of the
// window are left there for the user guide.

#include "app/report_launcher.h"
#include "print/qt/preview_window.h"
#include "print/qt/qt_print_platform.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace korva::test {

struct PrintedReport {
    int previews = 0;
    QString suggestedName; // the file name the save dialog proposed
    qint64 pdfSize = 0;    // bytes of the PDF written
};

// Presses `printButton` of `window`, which asks `launcher` for its report. `pdfName` names the
// PDF, and `pictureName` the window's picture, in KORVA_SCREENSHOT_DIR.
inline PrintedReport PrintToPdf(ReportLauncher& launcher, QDialog& window, QPushButton* printButton,
                                const QString& pdfName, const QString& pictureName) {
    QTemporaryDir dir;
    const QByteArray shots = qgetenv("KORVA_SCREENSHOT_DIR");
    const QDir folder(shots.isEmpty() ? dir.path() : QString::fromLocal8Bit(shots));
    const QString pdf = folder.filePath(pdfName);
    PrintedReport printed;
    launcher.platform().onPreviewShown = [&](TPreviewForm& preview) {
        ++printed.previews;
        preview.SaveBtnClick();
        preview.close();
    };
    launcher.platform().askPdfFileName = [&](const QString& suggestion) {
        printed.suggestedName = QFileInfo(suggestion).fileName();
        return pdf;
    };
    QTest::mouseClick(printButton, Qt::LeftButton);
    printed.pdfSize = QFileInfo(pdf).size();
    if (!shots.isEmpty()) {
        window.resize(1180, 800);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_TRUE(window.grab().save(folder.filePath(pictureName)));
    }
    return printed;
}

} // namespace korva::test
