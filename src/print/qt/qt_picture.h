#pragma once
// A picture for the print engine: a QImage, marked as a bitmap or an icon.

#include "print/canvas.h"

#include <QImage>

namespace korva {

class QtPicture : public Picture {
public:
    explicit QtPicture(QImage image, PictureKind kind = PictureKind::Bitmap);
    // A picture loaded from a file (PNG, JPEG, BMP, ICO, ...); empty when it cannot be read.
    static QtPicture fromFile(const QString& path);

    PictureKind kind() const override { return kind_; }
    int width() const override { return image_.width(); }
    int height() const override { return image_.height(); }
    std::unique_ptr<Picture> clone() const override;

    const QImage& image() const { return image_; }

private:
    QImage image_;
    PictureKind kind_;
};

} // namespace korva
