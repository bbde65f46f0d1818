/*
 * Decides whether a Unix desktop run has any way to find a display. The first form takes the
 * platform and an environment lookup as parameters. The second applies it to this build's platform
 * and this process's environment.
 */
#include "common/core/displaycheck.h"

#include <QtGlobal>

namespace common {

Platform currentPlatform()
{
#if defined(Q_OS_WIN)
    return Platform::Windows;
#elif defined(Q_OS_MACOS)
    return Platform::MacOS;
#else
    return Platform::UnixDesktop;
#endif
}

bool lacksDisplay(Platform platform, const std::function<bool(const char* name)>& isSet)
{
    if (platform != Platform::UnixDesktop)
        return false;
    return !isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY") && !isSet("QT_QPA_PLATFORM");
}

bool lacksDisplay()
{
    // A variable that is set but empty counts as unset.
    return lacksDisplay(currentPlatform(), [](const char* name) { return !qEnvironmentVariableIsEmpty(name); });
}

} // namespace common
