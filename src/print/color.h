#pragma once
// Colours as the print engine stores them: a 32-bit value with red in the low byte, then green,
// then blue (0x00BBGGRR). Negative values name system colours (tooltip background, menu, ...),
// which a surface resolves from the desktop's palette when it draws.

#include <cstdint>

namespace korva {

using Color = std::int32_t;

constexpr Color rgbColor(int red, int green, int blue) {
    return static_cast<Color>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int colorRed(Color c) {
    return c & 0xFF;
}
constexpr int colorGreen(Color c) {
    return (c >> 8) & 0xFF;
}
constexpr int colorBlue(Color c) {
    return (c >> 16) & 0xFF;
}

// A system colour carries its palette entry in the low byte.
constexpr Color clSystemColor = static_cast<Color>(0xFF000000u);
constexpr bool isSystemColor(Color c) {
    return c < 0;
}
constexpr int systemColorIndex(Color c) {
    return c & 0xFF;
}

constexpr Color clBlack = rgbColor(0, 0, 0);
constexpr Color clMaroon = rgbColor(128, 0, 0);
constexpr Color clGreen = rgbColor(0, 128, 0);
constexpr Color clOlive = rgbColor(128, 128, 0);
constexpr Color clNavy = rgbColor(0, 0, 128);
constexpr Color clPurple = rgbColor(128, 0, 128);
constexpr Color clTeal = rgbColor(0, 128, 128);
constexpr Color clGray = rgbColor(128, 128, 128);
constexpr Color clSilver = rgbColor(192, 192, 192);
constexpr Color clRed = rgbColor(255, 0, 0);
constexpr Color clLime = rgbColor(0, 255, 0);
constexpr Color clYellow = rgbColor(255, 255, 0);
constexpr Color clBlue = rgbColor(0, 0, 255);
constexpr Color clFuchsia = rgbColor(255, 0, 255);
constexpr Color clAqua = rgbColor(0, 255, 255);
constexpr Color clWhite = rgbColor(255, 255, 255);
constexpr Color clMoneyGreen = rgbColor(192, 220, 192);

// System colours (palette entries).
constexpr Color clMenu = clSystemColor | 4;
constexpr Color clWindow = clSystemColor | 5;
constexpr Color clWindowText = clSystemColor | 8;
constexpr Color clAppWorkSpace = clSystemColor | 12;
constexpr Color clBtnFace = clSystemColor | 15;
constexpr Color clInfoText = clSystemColor | 23;
constexpr Color clInfoBk = clSystemColor | 24;

} // namespace korva
