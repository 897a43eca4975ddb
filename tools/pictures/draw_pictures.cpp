// Draws the program's pictures in src/app/resources (program logo, maker and programme logos, the
// welcome picture and strip, the button pictures). Built with the tools so it keeps compiling;
// to redraw them, from src/app/resources:
//   QT_QPA_PLATFORM=offscreen ../../../build/tools/korva_draw_pictures
// (writes the PNG files into the current folder). With --shown-copies it only makes the main
// window's copies of the two logos from the PNG files in the current folder.
#include "app/desktop/pictures.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>
#include <cmath>

// Colours shared between pictures. QColor holds plain values, so these globals can be built before
// main creates the QGuiApplication, which a QPixmap could not.
static const QColor navy(0, 0, 128), teal(0, 128, 128), green(34, 139, 34), gold(214, 170, 40),
    dark(30, 60, 90);

// Returns a fully transparent image to paint on. The fill is required because a new QImage has
// uninitialised pixels, which would show wherever a picture paints nothing.
QImage canvas(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}
// Sizes are in pixels, not points, so lettering keeps its proportion to the fixed canvas whatever
// the screen resolution.
QFont font(const char* fam, int px, bool bold, bool italic = false) {
    QFont f(fam);
    f.setPixelSize(px);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// Every measure is a fraction of r, so the drawing scales with the rectangle. The pen and brush
// are left changed, so callers set their own afterwards.
void emblem(QPainter& p, QRectF r) {
    // Teal disc with a rising risk curve and three bars.
    QRadialGradient g(r.center() - QPointF(r.width() * 0.2, r.height() * 0.2), r.width() * 0.7);
    // The gradient centre sits up and to the left of the disc's centre, which puts the highlight
    // there and darkens the opposite edge.
    g.setColorAt(0, QColor(40, 170, 160));
    g.setColorAt(1, QColor(0, 105, 110));
    p.setPen(QPen(QColor(0, 70, 80), r.width() * 0.03));
    p.setBrush(g);
    p.drawEllipse(r);
    // Left edge of the first bar and the common baseline. For the 200 x 200 disc at (12, 22) they
    // are 56 and 172; bars 22 wide then start at 56, 89 and 122 and rise 36, 60 and 88.
    const double x0 = r.left() + r.width() * 0.22, y0 = r.bottom() - r.height() * 0.25;
    const double bw = r.width() * 0.11;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 200));
    const double hs[3] = {0.18, 0.30, 0.44};
    for (int i = 0; i < 3; ++i)
        p.drawRect(QRectF(x0 + i * bw * 1.5, y0 - r.height() * hs[i], bw, r.height() * hs[i]));
    // Drawn last so that it passes over the bars. In the same disc it climbs from (44, 162) to
    // (180, 62).
    QPainterPath curve;
    curve.moveTo(r.left() + r.width() * 0.16, y0 - r.height() * 0.05);
    curve.cubicTo(r.left() + r.width() * 0.45, y0 - r.height() * 0.05, r.left() + r.width() * 0.55,
                  r.top() + r.height() * 0.22, r.right() - r.width() * 0.16,
                  r.top() + r.height() * 0.2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(gold, r.width() * 0.06, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(curve);
}

// Draws the leaf along the x axis from the origin, then lets the painter move and turn it, so base
// is the stalk end and len the distance to the tip. Angles turn clockwise because y grows
// downwards: -90 points straight up and -110 leans left of that. Save and restore keep the shift,
// rotation, pen and brush from reaching later drawing.
void leaf(QPainter& p, QPointF base, double len, double angleDeg, QColor c) {
    p.save();
    p.translate(base);
    p.rotate(angleDeg);
    QPainterPath path;
    path.moveTo(0, 0);
    path.cubicTo(len * 0.3, -len * 0.35, len * 0.75, -len * 0.3, len, 0);
    path.cubicTo(len * 0.75, len * 0.3, len * 0.3, len * 0.35, 0, 0);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(path);
    p.setPen(QPen(QColor(255, 255, 255, 170), len * 0.04));
    // The pale midrib stops short of both ends, from 8% to 85% of the length, so it stays inside
    // the outline.
    p.drawLine(QPointF(len * 0.08, 0), QPointF(len * 0.85, 0));
    p.restore();
}

// The logos at the sizes the main window shows them, scaled exactly as the window scales the
// full pictures: a pixmap made from the PNG file, scaled smoothly.
static bool SaveShownCopies() {
    for (const korva::picture::ShownPicture& shown :
         {korva::picture::ProgramLogoInWindow, korva::picture::MakerLogoInWindow}) {
        // A missing or unreadable file gives a null pixmap, whose scaled copy cannot be saved, so
        // this case also ends in the false return below.
        const QPixmap full = QPixmap::fromImage(QImage(QString::fromLatin1(shown.full)));
        // Stops at the first failure; a copy already written stays on disk.
        if (!full.scaled(shown.size, shown.fit, Qt::SmoothTransformation)
                 .save(QString::fromLatin1(shown.copy)))
            return false;
    }
    return true;
}

// Paints each picture in its own block and saves it under a relative name, then makes the scaled
// copies from the saved logos. The application object is needed first, for fonts and for the
// pixmaps used by the copies.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    // Wrapping the argument in QByteArray compares its text; comparing the two char pointers would
    // not. Only the first argument is looked at.
    if (argc > 1 && QByteArray(argv[1]) == "--shown-copies")
        return SaveShownCopies() ? 0 : 1;
    { // Program logo 512 x 260.
        QImage img = canvas(512, 260);
        // Declared after the image so that it is destroyed first; a painter must not outlive the
        // image it paints on. The other blocks keep this order.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // The disc ends at x 212, leaving the lettering from 222 onwards clear of it.
        emblem(p, QRectF(12, 22, 200, 200));
        p.setPen(navy);
        p.setFont(font("Liberation Sans", 80, true));
        p.drawText(QRectF(222, 40, 290, 110), Qt::AlignLeft | Qt::AlignVCenter, "KORVA");
        p.setPen(QPen(gold, 6));
        p.drawLine(QPointF(228, 152), QPointF(500, 152));
        p.setPen(teal);
        p.setFont(font("Liberation Sans", 33, true));
        p.drawText(QRectF(226, 160, 286, 44), Qt::AlignLeft | Qt::AlignVCenter, "Feedlot Risk");
        // This box starts 40 below the previous one though both are 44 high. The 4 pixel overlap
        // does no harm, since the text is centred vertically in its box.
        p.drawText(QRectF(226, 200, 286, 44), Qt::AlignLeft | Qt::AlignVCenter, "Analysis");
        img.save("logo_korva.png");
    }
    { // Maker logo 258 x 130 (shown 129 x 65 and 121 x 35).
        QImage img = canvas(258, 130);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // The three leaves share one base point and fan out to the left, up and right; later ones
        // cover earlier ones near the base. The leftmost tip, at -160 degrees, lands near (5, 81),
        // still on the canvas.
        leaf(p, QPointF(58, 100), 62, -110, QColor(46, 125, 50));
        leaf(p, QPointF(58, 100), 56, -60, QColor(102, 170, 60));
        leaf(p, QPointF(58, 100), 56, -160, QColor(0, 128, 128));
        // Drawn after the leaves so the stem's round cap covers the point where they meet.
        p.setPen(QPen(QColor(46, 100, 40), 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(58, 100), QPointF(58, 122));
        p.setPen(navy);
        p.setFont(font("Liberation Sans", 36, true));
        p.drawText(QRectF(104, 18, 154, 52), Qt::AlignLeft | Qt::AlignVCenter, "Korvalis");
        p.setPen(teal);
        p.setFont(font("Liberation Sans", 22, true));
        p.drawText(QRectF(106, 68, 152, 30), Qt::AlignLeft | Qt::AlignVCenter, "Agri-Business");
        p.drawText(QRectF(106, 94, 152, 30), Qt::AlignLeft | Qt::AlignVCenter, "Centre");
        img.save("logo_maker.png");
    }
    { // Programme logo 294 x 70 (shown 147 x 35).
        QImage img = canvas(294, 70);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // Both leaves grow from the lower left corner. The flatter one reaches x 53, which keeps
        // them clear of the text starting at 72.
        leaf(p, QPointF(14, 58), 52, -50, QColor(46, 125, 50));
        leaf(p, QPointF(14, 58), 40, -10, QColor(102, 170, 60));
        p.setPen(navy);
        p.setFont(font("Liberation Serif", 46, true, true));
        p.drawText(QRectF(72, 0, 222, 70), Qt::AlignLeft | Qt::AlignVCenter, "Verdanta");
        img.save("logo_verdanta.png");
    }
    { // Decorative picture 200 x 124: a steer on a hill behind a rail fence.
        QImage img = canvas(200, 124);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath hill;
        // The outline runs up the left edge, over the curve and down the right edge to the bottom,
        // so the fill reaches the lower border. The crest lies near y 75.
        hill.moveTo(0, 124);
        hill.lineTo(0, 92);
        hill.cubicTo(60, 70, 140, 70, 200, 88);
        hill.lineTo(200, 124);
        hill.closeSubpath();
        // Gradient points are in image coordinates, so the shading spans y 70 to 124 and not the
        // shape's own bounds.
        QLinearGradient hg(0, 70, 0, 124);
        hg.setColorAt(0, QColor(120, 190, 80));
        hg.setColorAt(1, QColor(60, 140, 50));
        p.setPen(Qt::NoPen);
        p.setBrush(hg);
        p.drawPath(hill);
        p.setBrush(QColor(255, 214, 90));
        p.drawEllipse(QPointF(168, 22), 16, 16);
        // Steer, facing left.
        const QColor hide(110, 62, 35);
        // The parts overlap in one colour and without an outline, so they merge into a single
        // silhouette. Later shapes cover earlier ones, hence the order hill, animal, fence.
        p.setBrush(hide);
        p.drawRoundedRect(QRectF(62, 38, 86, 40), 18, 18); // body
        p.drawRoundedRect(QRectF(38, 34, 34, 26), 10, 10); // head
        // Fills the gap left by the rounded corners where head and body meet.
        p.drawRect(QRectF(62, 44, 14, 18));                // neck
        // Legs start at y 70, 8 above the bottom of the body at 78, so no gap shows at the joint.
        for (double x : {68.0, 82.0, 126.0, 138.0})
            p.drawRoundedRect(QRectF(x, 70, 9, 26), 3, 3); // legs
        p.setPen(QPen(hide, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(147, 46), QPointF(156, 70)); // tail
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(240, 230, 210));
        p.drawRoundedRect(QRectF(36, 46, 14, 12), 5, 5); // muzzle
        p.setPen(QPen(QColor(235, 225, 200), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(46, 36), QPointF(40, 26)); // horns
        p.drawLine(QPointF(64, 36), QPointF(70, 26));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(52, 42), 2.4, 2.4);
        // Fence in front.
        const QColor wood(150, 105, 60);
        p.setBrush(wood);
        for (double x : {6.0, 100.0, 188.0})
            p.drawRect(QRectF(x, 84, 7, 38));
        // The rails cross the posts, and the upper one, from y 92 to 97, covers the feet, which
        // end at 96.
        p.drawRect(QRectF(0, 92, 200, 5));
        p.drawRect(QRectF(0, 106, 200, 5));
        img.save("welcome_cattle.png");
    }
    { // Decorative strip 761 x 11.
        // Made without canvas and its clearing fill, because the opaque gradient below overwrites
        // every pixel.
        QImage img(761, 11, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&img);
        // Runs left to right with the same colour at both ends and a lighter green in the middle.
        QLinearGradient g(0, 0, 761, 0);
        g.setColorAt(0, QColor(0, 110, 110));
        g.setColorAt(0.5, QColor(102, 170, 60));
        g.setColorAt(1, QColor(0, 110, 110));
        p.fillRect(img.rect(), g);
        // Rows 4 to 6 of 11, so four rows of gradient remain above and below the gold line.
        p.fillRect(QRect(0, 4, 761, 3), gold);
        img.save("strip.png");
    }
    // Button pictures, 32 x 32 (shown at 16 x 16).
    auto icon = [](const char* name, auto draw) {
        QImage img = canvas(32, 32);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p);
        img.save(name);
    };
    icon("icon_open.png", [](QPainter& p) {
        p.setPen(QPen(QColor(150, 110, 20), 1.5));
        p.setBrush(QColor(240, 200, 90));
        p.drawRoundedRect(QRectF(3, 7, 24, 19), 2, 2);
        // The front flap slants and is painted over the back, which makes the folder look open.
        QPainterPath front;
        front.moveTo(3, 26);
        front.lineTo(8, 13);
        front.lineTo(30, 13);
        front.lineTo(26, 26);
        front.closeSubpath();
        p.setBrush(QColor(255, 222, 120));
        p.drawPath(front);
    });
    icon("icon_save.png", [](QPainter& p) {
        p.setPen(QPen(navy, 1.5));
        p.setBrush(QColor(60, 90, 170));
        p.drawRoundedRect(QRectF(4, 4, 24, 24), 3, 3);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 5, 14, 9));
        p.setBrush(QColor(200, 205, 215));
        p.drawRect(QRectF(9, 18, 14, 10));
    });
    icon("icon_ration.png", [](QPainter& p) {
        p.setPen(QPen(QColor(30, 100, 30), 1.5));
        p.setBrush(QColor(230, 245, 225));
        p.drawRect(QRectF(4, 5, 24, 22));
        p.drawLine(QPointF(4, 12), QPointF(28, 12));
        p.drawLine(QPointF(4, 19), QPointF(28, 19));
        p.drawLine(QPointF(13, 5), QPointF(13, 27));
        // Inset by 0.75, half the pen width, so the header fill meets the outline without covering
        // it: 4 + 0.75 = 4.75 on the left, and 5.75 + 5.5 = 11.25 at the bottom, just above the
        // line at 12. It does hide the column line within the header.
        p.fillRect(QRectF(4.75, 5.75, 22.5, 5.5), QColor(60, 150, 60));
    });
    icon("icon_print.png", [](QPainter& p) {
        p.setPen(QPen(QColor(60, 60, 60), 1.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 3, 14, 10));
        p.setBrush(QColor(120, 130, 150));
        // Painted after the paper, so the sheet appears to enter from behind; the lower sheet
        // comes afterwards and lies in front.
        p.drawRoundedRect(QRectF(3, 11, 26, 12), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8, 19, 16, 10));
        p.setPen(QPen(navy, 1.2));
        p.drawLine(QPointF(11, 23), QPointF(21, 23));
        p.drawLine(QPointF(11, 26), QPointF(19, 26));
    });
    icon("icon_analysis.png", [](QPainter& p) {
        p.setPen(QPen(navy, 1.5));
        p.drawLine(QPointF(4, 4), QPointF(4, 28));
        p.drawLine(QPointF(4, 28), QPointF(29, 28));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 40, 40));
        // Top and height add up to 27 for each bar (18 + 9, 12 + 15, 7 + 20), so all stand just
        // above the axis at 28. Change both numbers together.
        p.drawRect(QRectF(8, 18, 5, 9));
        p.setBrush(QColor(40, 80, 200));
        p.drawRect(QRectF(15, 12, 5, 15));
        p.setBrush(QColor(40, 150, 60));
        p.drawRect(QRectF(22, 7, 5, 20));
    });
    icon("icon_welcome.png", [](QPainter& p) {
        p.setPen(QPen(QColor(0, 90, 90), 1.5));
        p.setBrush(QColor(40, 160, 160));
        QPainterPath roof;
        roof.moveTo(3, 15);
        roof.lineTo(16, 4);
        roof.lineTo(29, 15);
        roof.closeSubpath();
        p.drawPath(roof);
        p.setBrush(QColor(230, 245, 245));
        // The walls begin at the roof's lower edge, y 15, and are inset 4 on each side to leave
        // eaves. The door also ends at y 28.
        p.drawRect(QRectF(7, 15, 18, 13));
        p.setBrush(QColor(0, 110, 110));
        p.drawRect(QRectF(14, 19, 5, 9));
    });
    icon("icon_guide.png", [](QPainter& p) {
        p.setPen(QPen(QColor(90, 30, 110), 1.5));
        p.setBrush(QColor(150, 70, 170));
        p.drawRoundedRect(QRectF(6, 3, 21, 26), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 24, 18, 4));
        // Text is drawn with the pen, not the brush, so the pen must turn white here.
        p.setPen(Qt::white);
        p.setFont(font("Liberation Sans", 16, true));
        p.drawText(QRectF(6, 2, 21, 22), Qt::AlignCenter, "?");
    });
    icon("icon_start.png", [](QPainter& p) {
        p.setPen(QPen(QColor(20, 110, 20), 1.5));
        p.setBrush(QColor(50, 170, 50));
        p.drawEllipse(QRectF(2, 2, 28, 28));
        QPainterPath arrow;
        // The corners average to (16, 16), the centre of the disc, so the triangle looks balanced
        // although its box sits right of centre.
        arrow.moveTo(12, 8);
        arrow.lineTo(24, 16);
        arrow.lineTo(12, 24);
        arrow.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPath(arrow);
    });
    // Has to come last, because it reads the logo files back from disk; run earlier, it would
    // scale the previous pictures or find none.
    return SaveShownCopies() ? 0 : 1;
}
