#include "print/picture_drawing.h"

#include "print/print_object.h"

namespace korva {

void DrawWhitePicture(
    Canvas& picture, int width, int height,
    const std::function<void(TKpPrintObject& po, float widthInches, float heightInches)>& draw) {
    TKpPrintObject printObject;
    printObject.TargetCanvas = &picture;
    printObject.Start();
    printObject.SetMeasurement(mtInches);

    // The whole picture is whitened directly on its surface; a chart box is then filled with
    // that white brush.
    picture.setBrushStyle(BrushStyle::Solid);
    picture.setBrushColor(clWhite);
    picture.fillRect(0, 0, width, height);

    const float w = printObject.PixelsToUnitsX(width);
    const float h = printObject.PixelsToUnitsY(height);
    printObject.SetMargins(0.0f, h, 0.0f, w);
    draw(printObject, w, h);
}

} // namespace korva
