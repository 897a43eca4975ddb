#include "app/link_label.h"

#include "app/accessible_names.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>

namespace korva {

namespace {
const QColor kRestColour(0, 128, 128); // teal
const QColor kHoverColour(0, 0, 255);  // blue
} // namespace

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    QFont linkFont = font();
    linkFont.setBold(true);
    linkFont.setUnderline(true);
    setFont(linkFont);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setColour(kRestColour);
    InstallAccessibleRoles();
}

void LinkLabel::activate() {
    emit clicked();
}

QColor LinkLabel::currentColour() const {
    return palette().color(QPalette::WindowText);
}

void LinkLabel::setColour(const QColor& colour) {
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, colour);
    setPalette(pal);
}

void LinkLabel::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    setColour(kHoverColour);
    QLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent* event) {
    // The pointer leaving always brings the rest colour back, also when a click gave the link the
    // focus.
    hovered_ = false;
    setColour(kRestColour);
    QLabel::leaveEvent(event);
}

void LinkLabel::focusInEvent(QFocusEvent* event) {
    setColour(kHoverColour);
    QLabel::focusInEvent(event);
}

void LinkLabel::focusOutEvent(QFocusEvent* event) {
    if (!hovered_)
        setColour(kRestColour);
    QLabel::focusOutEvent(event);
}

void LinkLabel::mousePressEvent(QMouseEvent* event) {
    // Taken here, so a press on the link does not count as a press on what lies behind it.
    event->accept();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        activate();
        followPointer();
    }
}

void LinkLabel::followPointer() {
    // A message box opened by the click may have taken the pointer's leave event; what lies
    // under the pointer now decides the colour.
    hovered_ = rect().contains(mapFromGlobal(QCursor::pos()));
    setColour(hovered_ ? kHoverColour : kRestColour);
}

void LinkLabel::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        activate();
        // Worked from the keyboard: the link keeps the focus colour.
        setColour(kHoverColour);
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}

} // namespace korva
