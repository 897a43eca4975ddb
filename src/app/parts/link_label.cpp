#include "app/parts/link_label.h"

#include "app/parts/accessible_names.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>

namespace korva {

LinkLabel::LinkLabel(const QString& text, QWidget* parent, const LinkLook& look)
    : QLabel(text, parent), look_(look) {
    QFont linkFont = font();
    linkFont.setUnderline(look_.underlined);
    setFont(linkFont);
    setCursor(Qt::PointingHandCursor);
    // Reached by Tab (after the window's fields); the hot look shows where the focus is.
    setFocusPolicy(Qt::StrongFocus);
    hot_ = true; // so that the rest look is set below
    setHot(false);
    InstallAccessibleRoles();
}

void LinkLabel::activate() {
    emit clicked();
}

QColor LinkLabel::currentColour() const {
    return palette().color(QPalette::WindowText);
}

void LinkLabel::setHot(bool hot) {
    if (hot == hot_)
        return;
    hot_ = hot;
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, hot ? look_.hot : look_.rest);
    setPalette(pal);
    QFont f = font();
    f.setBold(hot || look_.boldAtRest);
    setFont(f);
}

void LinkLabel::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    setHot(true);
    QLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent* event) {
    hovered_ = false;
    setHot(!look_.restWhenLeft && hasFocus());
    QLabel::leaveEvent(event);
}

void LinkLabel::focusInEvent(QFocusEvent* event) {
    setHot(true);
    QLabel::focusInEvent(event);
}

void LinkLabel::focusOutEvent(QFocusEvent* event) {
    setHot(hovered_);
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
    // under the pointer now decides the look.
    hovered_ = rect().contains(mapFromGlobal(QCursor::pos()));
    setHot(hovered_ || (!look_.restWhenLeft && hasFocus()));
}

void LinkLabel::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        activate();
        // Worked from the keyboard: the link keeps the focus look.
        setHot(true);
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}

} // namespace korva
