#pragma once
// The logos the reports print, as images from the program's resources. Kept apart from the print
// engine's headers, whose picture type shares its name with the resource loader.

#include <QImage>

namespace korva {

QImage MakerLogoImage();   // the maker's logo (the main window's ImageLogoMaker)
QImage ProgramLogoImage(); // the program's picture (the main window's ImageLogoFeed)

} // namespace korva
