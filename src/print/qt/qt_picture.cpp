#include "print/qt/qt_picture.h"

#include <QFileInfo>
#include <QImageReader>
#include <new>

namespace korva {

QtPicture::QtPicture(QImage image, PictureKind kind) : image_(std::move(image)), kind_(kind) {}

QtPicture QtPicture::fromFile(const QString& path) {
    QImageReader reader(path);
    const QImage image = reader.read();
    const bool icon = QFileInfo(path).suffix().compare("ico", Qt::CaseInsensitive) == 0;
    return QtPicture(image, icon ? PictureKind::Icon : PictureKind::Bitmap);
}

std::unique_ptr<Picture> QtPicture::clone() const {
    // A deep copy, so the original can change or go away while the copy is kept.
    QImage copy = image_.copy();
    if (copy.isNull() && !image_.isNull()) {
        throw std::bad_alloc();
    }
    return std::make_unique<QtPicture>(std::move(copy), kind_);
}

} // namespace korva
