#pragma once
// The X11 display mode outside Qt: for the watcher, which opens its own
// display connection only once the game is gone (display/displaymode_watcher.h).
//
// The record of games on a display (display/displaymode_record.h) is a
// property of its root window, `_WANDERER_USER_MODE` (CARDINAL, 32 bits).
// The first game in writes it, the last one out deletes it; every change
// happens under a server grab, and entries that are not running games are
// dropped from it whenever a game joins or leaves.
#include "display/displaymode.h"
#include "display/displaymode_record.h"

#include <memory>

typedef struct _XDisplay Display;

namespace displaymode::x11 {

// A backend on a display connection the caller owns and keeps open.
std::unique_ptr<Backend> makeBackend(Display* display, long long gameProcess);

// The record itself: a game joins it (Backend::joinUserMode), and a game of
// this host leaves it, itself or through its watcher once it is gone.
QSize joinUserMode(Display* display, const record::Game& self, QSize current, QSize gameSize);
std::optional<QSize> leaveUserMode(Display* display, long long gameProcess, QSize ownUserSize, QSize gameSize);

} // namespace displaymode::x11
