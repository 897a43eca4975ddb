// A recorded page with text, a line, a shaded box and a picture, replayed onto images at two zooms
// and into a PDF file.
#include "pdf_tools.h"
#include "print/print_object.h"
#include "print/qt/pdf_file_platform.h"
#include "print/qt/qt_canvas.h"
#include "print/qt/qt_picture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace korva;
using namespace korva::test;

namespace {

// The box of the pixels in `area` that are darker than light grey.
QRect inkBox(const QImage& image, const QRect& area) {
    // A default QRect is null, and uniting it with the first dark pixel gives just that pixel;
    // later ones stretch it. An area without ink returns the null box, whose left() is 0, so the
    // lower bound of 96 on the text's left edge also catches missing text.
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

// Each channel may differ by up to 39, which leaves room for smoothing at edges and for the PDF
// renderer's colours. Alpha is not compared.
bool near(QRgb pixel, QColor expected) {
    const QColor c(pixel);
    return std::abs(c.red() - expected.red()) < 40 && std::abs(c.green() - expected.green()) < 40 &&
           std::abs(c.blue() - expected.blue()) < 40;
}

// Positions are in inches, so every probe follows from them at 96 pixels per inch. The shapes are
// kept apart, which leaves blank paper between them for the white probe.
void layout(TKpPrintObject& po, const Picture& logo) {
    po.SetBrushColor(clWhite);
    po.SetFont({"Arial", 20, 0, clBlack});
    po.WriteAt("KORVA", 1, 1);
    po.DrawLine(8, 1, 3, 7, 3);
    po.DrawShadedBox(2, clRed, 1, 4, 3, 5);
    po.DrawGraphic(logo, 5, 4, 2, 1);
    po.SetPenColor(clGreen);
    po.MoveTo(1, 7);
    po.LineTo(7, 7);
    // Pen and brush carry over into the next replay, as reports leave them: back to black.
    po.SetPenColor(clBlack);
}

} // namespace

TEST(ReplayOnQt, RecordedPageOnImagesAtTwoZoomsAndInPdf) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("page.pdf");
    PdfFilePlatform platform(pdf);
    TKpPrintObject po(&platform);
    po.Preview = true;
    // The 40 x 20 picture has the 2:1 shape of the 2 x 1 inch area it is drawn into.
    QImage blue(40, 20, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    const QtPicture logo(blue);

    QImage full;
    QImage half;
    ASSERT_TRUE(po.Start());
    // The handler has to be in place before Quit, because the checks after Quit read the images it
    // fills. copy() gives each image its own pixels, so rendering at 50 % cannot alter the
    // full-size one.
    platform.preview()->onShow = [&](OffscreenPreview& preview) {
        full = preview.renderPage(1, 1.0f).copy();
        half = preview.renderPage(1, 0.5f).copy();
        // The PDF checks expect full-size positions, such as text at 72 points, so the scale is
        // set to 1 after the half-size rendering and before printing.
        po.SetScale(1.0f);
        po.PrintRecordedPages();
    };
    layout(po, logo);
    po.Quit();
    EXPECT_TRUE(platform.messages().empty());

    if (qEnvironmentVariableIsSet("KORVA_SAVE_IMAGES")) {
        full.save("/tmp/korva_full.png");
        half.save("/tmp/korva_half.png");
    }
    // Letter paper, 8.5 x 11 inches at 96 pixels per inch: 816 x 1056. These checks are fatal
    // because the probes below read fixed pixel positions that must exist.
    ASSERT_EQ(full.size(), QSize(816, 1056));
    ASSERT_EQ(half.size(), QSize(408, 528));
    struct Probe {
        QPoint at; // at 100 %
        QColor colour;
    };
    // The red box spans 1 to 3 by 4 to 5 inches, so its middle (2, 4.5) is pixel (192, 432). The
    // picture's middle (6, 4.5) gives (576, 432), the lines at 3 and 7 inches give rows 288 and
    // 672, and (96, 384) is the box's outlined corner.
    for (const Probe& probe : {Probe{{192, 432}, Qt::red}, Probe{{576, 432}, Qt::blue},
                               Probe{{400, 288}, Qt::black}, Probe{{400, 672}, QColor(0, 128, 0)},
                               Probe{{400, 600}, Qt::white}, Probe{{96, 384}, Qt::black}}) {
        EXPECT_TRUE(near(full.pixel(probe.at), probe.colour))
            << probe.at.x() << "," << probe.at.y();
        // Every probe coordinate is even, so halving it loses nothing to rounding.
        EXPECT_TRUE(near(half.pixel(probe.at / 2), probe.colour))
            << probe.at.x() / 2 << "," << probe.at.y() / 2;
    }
    // The text's cell starts at one inch; its ink a little inside that, and half as far at 50 %.
    const QRect text = inkBox(full, QRect(80, 80, 300, 60));
    const QRect textHalf = inkBox(half, QRect(40, 40, 150, 30));
    EXPECT_GE(text.left(), 96);
    EXPECT_LE(text.left(), 100);
    EXPECT_GE(text.top(), 96);
    EXPECT_LE(text.top(), 106);
    EXPECT_NEAR(textHalf.left(), text.left() / 2.0, 2);
    EXPECT_NEAR(textHalf.width(), text.width() / 2.0, 4);

    ASSERT_TRUE(platform.written());
    // The image checks have already run by now; the skip leaves out only those that read the PDF
    // back.
    if (!havePopplerTools()) {
        GTEST_SKIP() << "poppler-utils not installed";
    }
    EXPECT_EQ(pdfPageCount(pdf), 1);
    const auto words = pdfWords(pdf);
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].text, "KORVA");
    // PDF positions are in points, 72 to the inch. The top gets the wider tolerance because the
    // word's box depends on the font's height above its letters.
    EXPECT_NEAR(words[0].box.left(), 72.0, 2.0); // one inch
    EXPECT_NEAR(words[0].box.top(), 72.0, 6.0);
    // Rendering at 96 dots per inch gives the PDF page the size of the full preview image, so the
    // same probe positions apply.
    const QImage page = pdfPageImage(pdf, 1, 96);
    ASSERT_EQ(page.size(), QSize(816, 1056));
    EXPECT_TRUE(near(page.pixel(192, 432), Qt::red));
    EXPECT_TRUE(near(page.pixel(576, 432), Qt::blue));
    EXPECT_TRUE(near(page.pixel(400, 600), Qt::white));
    // The 8-printer-pixel line is 8/600 inch thick on paper.
    EXPECT_LT(qGray(page.pixel(400, 288)), 200);
}

TEST(QtImageCanvas, MeasuresTextAtItsOwnResolution) {
    QtImageCanvas at96(QSize(100, 100), 96);
    QtImageCanvas at192(QSize(100, 100), 192);
    const FontSpec font{"Arial", 12, 0, clBlack};
    at96.setFont(font);
    at192.setFont(font);
    const int w96 = at96.textWidth("Summary of Input Data");
    const int w192 = at192.textWidth("Summary of Input Data");
    // Without this bound, widths of zero would pass the ratio checks below.
    EXPECT_GT(w96, 100);
    EXPECT_NEAR(w192, 2 * w96, 4);
    EXPECT_NEAR(at192.textHeight("A"), 2 * at96.textHeight("A"), 2);
    // The preview shrinks text by lowering the font's pixels per inch.
    at96.setFontPixelsPerInch(48);
    // The font is not set again after the change, so the new resolution must act on the font
    // already in use: 48 is half of 96, hence half the width.
    EXPECT_NEAR(at96.textWidth("Summary of Input Data"), w96 / 2.0, 3);
}

TEST(QtPicture, CloneIsADeepCopy) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QtPicture picture(image, PictureKind::Icon);
    const auto copy = picture.clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->kind(), PictureKind::Icon);
    EXPECT_EQ(copy->width(), 4);
    EXPECT_EQ(static_cast<const QtPicture&>(*copy).image().pixel(1, 1), QColor(Qt::red).rgb());
}

TEST(QtPainterCanvas, TransparentBitmapPrintsOnWhite) {
    QImage logo(10, 10, QImage::Format_ARGB32);
    // Qt::transparent is black with zero alpha, so a drawing that ignored alpha would leave a
    // black pixel where the check expects white.
    logo.fill(Qt::transparent);
    const QtPicture picture(logo);
    QtImageCanvas page(QSize(20, 20), 96, Qt::white);
    page.stretchBitmapToDevice(0, 0, 20, 20, picture);
    EXPECT_EQ(QColor(page.image().pixel(10, 10)), QColor(Qt::white));
}
