#include "app/desktop/pictures.h"

#include <QImageReader>
#include <QtGlobal>

// The resource file lives in a static library: register it explicitly before the first use.
static void RegisterKorvaResources() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    (void)registered;
}

namespace korva {

QPixmap ProgramPicture(const char* name) {
    RegisterKorvaResources();
    // Every picture is a PNG, which Qt reads itself: named so, the reader asks none of the image
    // format plugins, which it would otherwise load one by one at the first picture.
    QImageReader reader(QStringLiteral(":/korva/") + QLatin1String(name), "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

QIcon PictureIcon(const char* name) {
    return QIcon(ProgramPicture(name));
}

} // namespace korva
