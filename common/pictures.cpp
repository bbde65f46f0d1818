#include "common/pictures.h"

#include "common/errors.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace common {

namespace {
// Pictures of this game are small; a header claiming more is damaged.
constexpr int maxPictureSide = 4096;

std::optional<QImage> decode(const QString& path, bool* exists)
{
    QImageReader reader(path);
    reader.setAutoTransform(false);
    *exists = true;
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > maxPictureSide || size.height() > maxPictureSide))
        return std::nullopt;
    QImage image;
    if (!reader.read(&image)) {
        *exists = reader.error() != QImageReader::FileNotFoundError;
        return std::nullopt;
    }
    return image;
}
} // namespace

std::optional<QPixmap> readPicture(const QString& path)
{
    bool exists = false;
    auto image = decode(path, &exists);
    if (!image)
        return std::nullopt;
    return QPixmap::fromImage(std::move(*image));
}

QPixmap readPictureOrFail(const QString& path)
{
    bool exists = false;
    auto image = decode(path, &exists);
    if (!image) {
        if (!exists || !QFileInfo(path).isFile())
            throw GameError::fileNotFound(path);
        throw GameError::invalidPicture(path);
    }
    return QPixmap::fromImage(std::move(*image));
}

} // namespace common
