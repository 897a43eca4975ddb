#include "app/pictures.h"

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
    return QPixmap(QStringLiteral(":/korva/") + QLatin1String(name));
}

QIcon PictureIcon(const char* name) {
    return QIcon(ProgramPicture(name));
}

} // namespace korva
