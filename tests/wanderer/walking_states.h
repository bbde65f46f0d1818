#pragma once
// The four states the two walking timers make, by name, as the tests of the
// walker and of the map screen check them.
#include <QString>

namespace testing_support {

inline QString walkingState(bool walk1On, bool walk2On)
{
    if (!walk1On && !walk2On)
        return QStringLiteral("standing");
    if (walk1On && !walk2On)
        return QStringLiteral("about to step");
    if (walk1On && walk2On)
        return QStringLiteral("walking");
    return QStringLiteral("finishing");
}

} // namespace testing_support
