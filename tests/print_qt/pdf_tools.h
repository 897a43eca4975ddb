/*
 * Runs poppler's programs on a finished PDF and turns their output into values a test can compare:
 * a page count, words with their boxes, or a page as an image. The readers share one helper that
 * starts a program and returns what it prints. Tests ask first whether the programs are installed,
 * since a missing one shows up only as empty results.
 */
#pragma once
// Reading back PDF files in tests with poppler's command-line tools.

#include <QImage>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <map>
#include <vector>

namespace korva::test {

inline bool havePopplerTools() {
    return !QStandardPaths::findExecutable("pdftotext").isEmpty() &&
           !QStandardPaths::findExecutable("pdftoppm").isEmpty() &&
           !QStandardPaths::findExecutable("pdfinfo").isEmpty();
}

// Waits up to 60 seconds. A program that cannot start yields an empty string, which pdfPageCount
// turns into -1 and pdfWords into an empty list.
inline QString runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline int pdfPageCount(const QString& pdf) {
    const QString info = runTool("pdfinfo", {pdf});
    const auto match = QRegularExpression(R"(Pages:\s+(\d+))").match(info);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

struct PdfWord {
    QString text;
    QRectF box; // points from the page's top left
    int page;
};

// Every word of the file with its box, pages counted from 1.
inline std::vector<PdfWord> pdfWords(const QString& pdf) {
    const QString html = runTool("pdftotext", {"-bbox", pdf, "-"});
    std::vector<PdfWord> words;
    int page = 0;
    // One pattern matches both page tags and words, so they arrive in file order and each word
    // gets the number of the page tag before it.
    const QRegularExpression token(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    auto it = token.globalMatch(html);
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.captured(0).startsWith("<page")) {
            ++page;
            continue;
        }
        const QRectF box(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                         QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
        words.push_back({m.captured(5), box, page});
    }
    return words;
}

// Page `page` of the file as an image at `dpi`.
inline QImage pdfPageImage(const QString& pdf, int page, int dpi) {
    QTemporaryDir dir;
    const QString prefix = dir.filePath("page");
    // With -singlefile the output is named prefix.png, without a page number.
    runTool("pdftoppm", {"-r", QString::number(dpi), "-f", QString::number(page), "-l",
                         QString::number(page), "-png", "-singlefile", pdf, prefix});
    // The image is loaded here, before dir goes out of scope and deletes the file.
    return QImage(prefix + ".png");
}

} // namespace korva::test
