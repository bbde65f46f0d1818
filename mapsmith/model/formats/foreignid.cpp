/*
 * Tells why an outside id cannot be a cell's id, checking length before control characters.
 */
#include "formats/foreignid.h"

#include "common/core/elide.h"

#include <algorithm>

namespace common {

std::optional<QString> foreignIdProblem(const QString& id)
{
    // The message quotes only the first 16 characters, through escapedControls, so a huge id gives
    // a short line.
    if (id.size() > MaxIdChars)
        return QStringLiteral("编号“%1”太长（%2 个字符，最多 %3 个）")
            .arg(escapedControls(id.left(16)) + QStringLiteral("…"))
            .arg(id.size())
            .arg(MaxIdChars);
    const bool control
        = std::any_of(id.begin(), id.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
    if (control)
        return QStringLiteral("编号“%1”里有控制字符").arg(escapedControls(id));
    return std::nullopt;
}

} // namespace common
