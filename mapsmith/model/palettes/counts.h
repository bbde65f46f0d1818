#pragma once
// The count files of the picture folders: the first field is how many
// pictures the palette shows, a 16-bit signed number.
#include <QString>

#include <cstdint>

namespace mapsmith {

// Throws common::GameError naming the file when it is missing, empty, or its
// first field is no number (type mismatch) or out of range (overflow).
std::int16_t readPictureCount(const QString& path);

} // namespace mapsmith
