#pragma once
// The watcher that gives the display back when the game cannot.
//
// The game restores the user's display size however it ends by itself, but
// nothing in a process killed outright (SIGKILL, a crash, the out-of-memory
// killer) can. So before the first switch the game starts a small separate
// program beside it, `wanderer-guardian`, holding one end of a socket pair.
// The watcher holds no display connection and waits on its end: when the
// game has given the size back it sends one byte and the watcher leaves
// quietly; when the socket closes without it (the game is gone) the watcher
// leaves the display's record of games (see Backend::leaveUserMode) and,
// being the last, switches the display back, then ends; it never outlives
// the game by more than a second.
#include "display/displaymode.h"

#include <QByteArray>
#include <QSize>

#include <optional>

namespace displaymode {

// The game's part, around changeResolution. Entering records (or finds) the
// user's own size on the display and, when the game is about to switch the
// display or will switch it back at its end, starts the watcher. Leaving,
// with the user's size that entering gave and the game's size, says whether
// this game is the last one and gives the size it must give back itself
// (Backend::leaveUserMode); once it has (or has nothing to give back),
// releaseWatcher() lets the watcher go.
QSize enterGame(Backend& backend, QSize gameSize);
std::optional<QSize> leaveGame(Backend& backend, QSize userSize, QSize gameSize);
void releaseWatcher();

// Starts the watcher for the display (as X names it), the size to give back
// and the game's size. False when it could not be started (the game goes on
// without one).
bool startWatcher(const QByteArray& display, QSize restoreSize, QSize gameSize);
// The byte the game sends once it has given the size back itself.
constexpr char WatcherReleased = 'R';

} // namespace displaymode
