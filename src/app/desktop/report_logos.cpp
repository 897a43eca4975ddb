/*
 * Turns two of the program's pictures into QImage values for the reports to print.
 */
#include "app/desktop/report_logos.h"

#include "app/desktop/pictures.h"

namespace korva {

QImage MakerLogoImage() {
    return ProgramPicture(picture::MakerLogo).toImage();
}

QImage ProgramLogoImage() {
    return ProgramPicture(picture::ProgramLogo).toImage();
}

} // namespace korva
