/*
 * Sizes a window at its design size at once and corrects that when it is first shown, since its
 * screen and frame matter only then. OpenInsideScreen installs an event filter that waits for the
 * first Show event, takes the frame's margins from FrameMargins and asks FittedSize what the
 * screen's free area allows. A window that had to shrink is centred; one that fits is only moved
 * in from the edges.
 */
#include "app/parts/window_fit.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace korva {
namespace {

// What the window manager adds around a window: read from a framed window already shown (the
// main window is), else a common title bar and border.
QMargins FrameMargins(const QWidget* window) {
    // A widget has no window handle until its native window exists, so this is checked before the
    // margins are read.
    const auto framed = [](const QWidget* w) {
        return w != nullptr && w->isVisible() && w->windowHandle() != nullptr
                   ? w->windowHandle()->frameMargins()
                   : QMargins();
    };
    if (const QMargins own = framed(window); !own.isNull())
        return own;
    for (const QWidget* top : QApplication::topLevelWidgets()) {
        if (const QMargins other = framed(top); !other.isNull())
            return other;
    }
    return {4, 30, 4, 4};
}

class InsideScreen : public QObject {
public:
    // The window is the filter's parent and deletes it.
    InsideScreen(QWidget* window, QSize design) : QObject(window), design_(design) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only the first showing places the window; a later one keeps the size and position it has
        // by then.
        if (event->type() == QEvent::Show && !placed_) {
            placed_ = true;
            place(static_cast<QWidget*>(watched));
        }
        return false;
    }

private:
    void place(QWidget* window) const {
        const QScreen* screen = window->screen();
        if (screen == nullptr)
            return;
        const QRect area = screen->availableGeometry();
        const QMargins frame = FrameMargins(window);
        const QSize size = FittedSize(design_, area, frame);
        if (size != design_) {
            // The minimum is lowered first, as resize() would not go below it.
            window->setMinimumSize(window->minimumSize().boundedTo(size));
            window->resize(size);
            // A window's position is that of its frame.
            window->move(CentredIn(area, size.grownBy(frame)));
            return;
        }
        // It fits: keep where the toolkit put it, moved in where it reaches past an edge.
        const QRect outer(window->pos(), window->size().grownBy(frame));
        // right() is left + width - 1, hence the + 1: on an area of 1024 from 0, a frame 808 wide
        // may start at 216 at most. The std::max keeps the upper bound from falling below the
        // lower one, which std::clamp requires.
        const int x = std::clamp(outer.left(), area.left(),
                                 std::max(area.left(), area.right() + 1 - outer.width()));
        const int y = std::clamp(outer.top(), area.top(),
                                 std::max(area.top(), area.bottom() + 1 - outer.height()));
        if (x != outer.left() || y != outer.top())
            window->move(x, y);
    }

    QSize design_;
    bool placed_ = false;
};

} // namespace

QPoint CentredIn(const QRect& over, QSize outer) {
    return over.topLeft() +
           QPoint((over.width() - outer.width()) / 2, (over.height() - outer.height()) / 2);
}

QSize FittedSize(QSize design, const QRect& area, const QMargins& frame) {
    // A design of 1000 x 800 on an area of 1024 x 728 with margins 4, 30, 4, 4 has room for 1016 x
    // 694 and opens at 1000 x 694.
    const QSize room = area.size().shrunkBy(frame);
    return design.boundedTo(room).expandedTo(QSize(1, 1));
}

void OpenInsideScreen(QWidget* window, QSize design) {
    window->resize(design);
    window->installEventFilter(new InsideScreen(window, design));
}

} // namespace korva
