/*
 * Paints the program icon once per size from the same vector shapes, so each pixmap is drawn at
 * its own resolution rather than scaled from another.
 */
#include "app/desktop/program_icon.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace korva {

namespace {

// One size, drawn on the 128-unit grid of the SVG.
QPixmap IconPixmap(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // From here on coordinates are grid units: at 16 pixels the factor is 0.125.
    p.scale(size / 128.0, size / 128.0);

    p.setPen(Qt::NoPen);
    p.setBrush(kProgramIconTile);
    p.drawRoundedRect(QRectF(4, 4, 120, 120), 18, 18);

    QPen axis(Qt::white, 4, Qt::SolidLine, Qt::RoundCap);
    p.setPen(axis);
    p.drawLine(QPointF(20, 100), QPointF(108, 100));
    p.drawLine(QPointF(20, 100), QPointF(20, 22));

    // The cumulative curve: two cubic pieces, the second continuing the first smoothly.
    QPainterPath curve(QPointF(20, 100));
    curve.cubicTo(QPointF(40, 98), QPointF(52, 90), QPointF(60, 70));
    // The first control point mirrors (52, 90) about the joint (60, 70), which keeps the curve
    // free of a kink.
    curve.cubicTo(QPointF(68, 50), QPointF(80, 30), QPointF(108, 26));
    p.setPen(QPen(QColor(0xff, 0xd2, 0x3f), 8, Qt::SolidLine, Qt::RoundCap));
    // Without this the tile's brush would still be set and fill the area enclosed by the curve.
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);

    // At 48 pixels the 16-unit letters are 6 pixels high; at 32 they would be 4.
    if (size >= 48) {
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(16);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(0, 102, 128, 20), Qt::AlignHCenter | Qt::AlignBottom,
                   QStringLiteral("KORVA"));
    }
    return pixmap;
}

} // namespace

QIcon ProgramIcon() {
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(IconPixmap(size));
    return icon;
}

} // namespace korva
