#pragma once
// A picture drawn through the print object straight onto a surface (canvas mode), as the charts
// on the windows are: the surface is whitened, the object measures in inches, and its margins
// are the picture's edges, so the same drawing code serves a window's picture and a report page.

#include "print/canvas.h"

#include <functional>

namespace korva {

class TKpPrintObject;

// Whitens `width` x `height` pixels of `picture` from its top left corner and calls draw with a
// print object in canvas mode on it and the picture's size in inches. Nothing is left to finish:
// in canvas mode everything is drawn when draw returns.
void DrawWhitePicture(
    Canvas& picture, int width, int height,
    const std::function<void(TKpPrintObject& po, float widthInches, float heightInches)>& draw);

} // namespace korva
