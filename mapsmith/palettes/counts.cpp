#include "palettes/counts.h"

#include "common/errors.h"
#include "common/fields.h"

namespace mapsmith {

// Returns the first 16-bit whole number that FieldFile reads from the file at path.
std::int16_t readPictureCount(const QString& path)
{
    common::FieldFile file(path);
    return file.nextWhole16OrFail();
}

} // namespace mapsmith
