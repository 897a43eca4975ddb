// Turns the Markdown user guide into the PDF that every "User Guide" button opens.
// usage: korva_guide_pdf GUIDE.md OUT.pdf
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>
#include <cstdio>

namespace {

// Screenshots are inserted at their natural size; shrink the wide ones to the text width.
void fitImagesToWidth(QTextDocument& document, const QString& baseFolder, qreal maxWidth) {
    // Fragment positions are recorded first and applied in a second pass, because changing a
    // character format while walking the blocks can split or merge the fragments under the
    // iterator. The positions stay valid in between since only formats change, never text.
    struct Change {
        int position;
        int length;
        QTextImageFormat format;
    };
    QList<Change> changes;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat()) {
                continue;
            }
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            const QImage image(baseFolder + "/" + format.name());
            // An image that cannot be loaded from the guide's folder keeps its format, and the
            // division by its width below never sees zero.
            if (image.isNull()) {
                continue;
            }
            // Only shrinks: with a limit of 600, a 1200 x 800 picture becomes 600 x 400, while one
            // 300 wide stays as it is.
            const qreal width = qMin<qreal>(image.width(), maxWidth);
            format.setWidth(width);
            format.setHeight(image.height() * width / image.width());
            changes.append({fragment.position(), fragment.length(), format});
        }
    }
    for (const Change& change : changes) {
        QTextCursor cursor(&document);
        cursor.setPosition(change.position);
        // KeepAnchor selects the whole fragment, which can hold more than one character when equal
        // images stand side by side.
        cursor.setPosition(change.position + change.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(change.format);
    }
}

// Markdown tables come without padding; give them room and a light grid.
void styleTables(QTextDocument& document) {
    // Covers tables directly under the root frame; other child frames fail the cast and are
    // skipped.
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (table == nullptr) {
            continue;
        }
        QTextTableFormat format = table->format();
        format.setCellPadding(3);
        format.setCellSpacing(0);
        format.setBorder(1);
        format.setBorderBrush(QColor(0x90, 0x90, 0x90));
        format.setBorderCollapse(true);
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        table->setFormat(format);
    }
}

} // namespace

// Loads the guide, lays it out for the printable area of a Letter page and prints it. Returns 2
// for wrong usage and 1 when a file cannot be read or written.
int main(int argc, char** argv) {
    // Must come before the QGuiApplication, which picks its platform plugin on construction. The
    // default lets the tool run without a display; a value already set wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    // Checked after the application object exists, because Qt removes the options it recognises
    // from argc.
    if (argc != 3) {
        std::fprintf(stderr, "usage: korva_guide_pdf GUIDE.md OUT.pdf\n");
        return 2;
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "korva_guide_pdf: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString baseFolder = QFileInfo(source).absolutePath();

    // QSaveFile writes to a temporary file until commit, so a failed run leaves an earlier PDF in
    // place.
    QSaveFile output(QString::fromLocal8Bit(argv[2]));
    if (!output.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "korva_guide_pdf: cannot write %s\n", argv[2]);
        return 1;
    }
    QPdfWriter writer(&output);
    writer.setTitle("KORVA User Guide");
    writer.setCreator("KORVA");
    writer.setResolution(96);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                     QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter));

    QTextDocument document;
    QFont font("Liberation Sans");
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(10);
    document.setDefaultFont(font);
    document.setDefaultStyleSheet("table { border-collapse: collapse; }");
    // The trailing slash makes relative links resolve inside the folder instead of beside it.
    document.setBaseUrl(QUrl::fromLocalFile(baseFolder + "/"));
    document.setMarkdown(QString::fromUtf8(source.readAll()));
    // Letter is 816 pixels wide at 96 dots per inch; less two 18 mm margins of about 68, some 680
    // remain, so images get at most about 612.
    const QRectF page = writer.pageLayout().paintRectPixels(writer.resolution());
    // With a page size set, print keeps this pagination rather than laying out a copy with its own
    // margins and page numbers.
    document.setPageSize(page.size());
    fitImagesToWidth(document, baseFolder, page.width() * 0.9);
    styleTables(document);
    document.print(&writer);
    if (!output.commit()) {
        std::fprintf(stderr, "korva_guide_pdf: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
