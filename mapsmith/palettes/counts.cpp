#include "palettes/counts.h"

#include "common/errors.h"
#include "common/fields.h"
#include "common/numbers.h"

namespace mapsmith {

std::int16_t readPictureCount(const QString& path)
{
    common::FieldFile file(path);
    const QString text = file.nextOrFail();
    const auto number = common::strictNumber(text);
    if (!number)
        throw common::GameError::typeMismatch(path, text);
    const double whole = common::roundHalfEven(*number);
    if (whole < -32768.0 || whole > 32767.0)
        throw common::GameError(common::ErrOverflow, QStringLiteral("溢出：%1").arg(path));
    return std::int16_t(whole);
}

} // namespace mapsmith
