#pragma once
// Positions and measures become whole pixels by cutting off the fraction (towards zero), as the
// layout was made with: rounding would move every text and line by up to half a pixel.

#include <cmath>

namespace korva {

inline int TruncToInt(double value) {
    return static_cast<int>(std::trunc(value));
}

} // namespace korva
