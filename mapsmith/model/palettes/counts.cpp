/*
 * Reads a palette's picture count as the first whole 16-bit field of a count file.
 */
#include "palettes/counts.h"

#include "common/core/errors.h"
#include "common/core/fields.h"

namespace mapsmith {

std::int16_t readPictureCount(const QString& path)
{
    common::FieldFile file(path);
    return file.nextWhole16OrFail();
}

} // namespace mapsmith
