#pragma once
// Windows that open inside the screen. A window is designed for one size; on a smaller screen (a
// 1024 x 768 laptop) it opens as large as the screen's free area allows, inside it, and its
// content scrolls where it no longer fits.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace korva {

// The size a window designed at `design` opens at on `area` (a screen's available area) when the
// window manager's frame adds `frame`: `design` where it fits, else as much of it as fits.
QSize FittedSize(QSize design, const QRect& area, const QMargins& frame);

// Where a window whose frame is `outer` large stands centred over `over` (both with frames).
QPoint CentredIn(const QRect& over, QSize outer);

// From its next showing on, `window` opens at `design` where that fits its screen's available
// area, else at the fitted size, centred; either way with its frame inside the area. Sizes the
// user gives it later are kept.
void OpenInsideScreen(QWidget* window, QSize design);

} // namespace korva
