#pragma once
// The X11 display mode outside Qt: for the watcher, which opens its own
// display connection only once the game is gone (display/displaymode_watcher.h).
//
// The record of games on a display is a property of its root window,
// `_WANDERER_USER_MODE` (CARDINAL, 32 bits): the user's own width and
// height, then one (host, process id) pair per game running on it. The
// first game in writes it, the last one out deletes it; every change happens
// under a server grab, and games of this host that no longer run are
// dropped from it whenever it is read.
#include "display/displaymode.h"

#include <memory>

typedef struct _XDisplay Display;

namespace displaymode::x11 {

// A backend on a display connection the caller owns and keeps open.
std::unique_ptr<Backend> makeBackend(Display* display, long long gameProcess);

// The record itself, for game `gameProcess` of this host.
QSize joinUserMode(Display* display, long long gameProcess, QSize current);
bool leaveUserMode(Display* display, long long gameProcess);

} // namespace displaymode::x11
