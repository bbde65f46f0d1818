#pragma once
// Whether a program can hope to open a window at all. On X11 and Wayland
// desktops a display is found through DISPLAY or WAYLAND_DISPLAY (or a
// platform chosen with QT_QPA_PLATFORM, such as offscreen); with none of them
// Qt would only fail with a less helpful message. Windows and macOS always
// have their one display and set none of these.
#include <functional>

namespace common {

enum class Platform { UnixDesktop, Windows, MacOS };

// The platform this program was built for.
Platform currentPlatform();

// True when the platform finds its display through the environment and none
// of DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM is set (isSet answers for
// one variable name).
bool lacksDisplay(Platform platform, const std::function<bool(const char* name)>& isSet);

// The same for this process's own environment.
bool lacksDisplay();

} // namespace common
