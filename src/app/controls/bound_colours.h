#pragma once
// The named colours the data-entry windows paint their fields, bands and totals with. The system
// colours are fixed at their familiar desktop values, so the windows look the same everywhere.

#include <QColor>

namespace korva::colour {

// System colours.
inline QColor Highlight() {
    return {185, 209, 234};
} // light-blue gradient caption
inline QColor ScrollBar() {
    return {200, 200, 200};
} // the grey of read-only fields
inline QColor ButtonFace() {
    return {240, 240, 240};
} // dialog background
inline QColor Tooltip() {
    return {255, 255, 225};
} // tooltip background, pale yellow
inline QColor Window() {
    return {255, 255, 255};
}

// Named colours.
inline QColor MoneyGreen() {
    return {192, 220, 192};
}
inline QColor SkyBlue() {
    return {166, 202, 240};
}
inline QColor Navy() {
    return {0, 0, 128};
}
inline QColor Teal() {
    return {0, 128, 128};
}
inline QColor Green() {
    return {0, 128, 0};
}
inline QColor Purple() {
    return {128, 0, 128};
}
inline QColor Fuchsia() {
    return {255, 0, 255};
}
inline QColor Blue() {
    return {0, 0, 255};
}
inline QColor Aqua() {
    return {0, 255, 255};
}
inline QColor Red() {
    return {255, 0, 0};
}
inline QColor Yellow() {
    return {255, 255, 0};
}
inline QColor DarkGrey() {
    return {128, 128, 128};
}

} // namespace korva::colour
