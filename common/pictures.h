#pragma once
// Pictures are read and decoded from their files every time they are needed;
// nothing is cached between loads.
#include <QPixmap>
#include <QString>
#include <optional>

namespace common {

// The decoded picture, or nothing when the file is missing or no picture.
std::optional<QPixmap> readPicture(const QString& path);

// The same for callers that let failures pass: throws GameError
// (file not found, or invalid picture).
QPixmap readPictureOrFail(const QString& path);

} // namespace common
