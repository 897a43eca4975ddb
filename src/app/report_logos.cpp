/*
 * Supplies the two logos as images, converting the picture on each call.
 */
#include "app/report_logos.h"

#include "app/pictures.h"

namespace korva {

QImage MakerLogoImage() {
    return Picture(picture::MakerLogo).toImage();
}

QImage ProgramLogoImage() {
    return Picture(picture::ProgramLogo).toImage();
}

} // namespace korva
