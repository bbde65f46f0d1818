#pragma once
// How the game ends. Every ending runs the exit hooks first, which give the
// display its old mode back: EXIT, the last window closed by the window
// system, the report of an unhandled failure (common::endProgram), and the
// termination signals SIGINT, SIGTERM and SIGHUP.
#include <functional>

namespace ending {

// Runs the exit hooks, then ends the process with the code at once.
void endGame(int code);

// What ends the process after the hooks have run; tests put a recorder in its
// place so that the ending can be observed. Null restores the real one.
// Returns the one in place before.
using Terminator = std::function<void(int code)>;
Terminator setTerminator(Terminator terminator);

// Termination signals end the game the same way, code 128 + signal number.
// The handler only writes the signal to a pipe; the ending itself runs from
// the event loop, where restoring the display mode is safe. A second signal
// arriving before the loop got to the first kills the process the default
// way. A loop that has not come round to it within 0.6 s (a handler stuck
// somewhere) ends the process at once with that code, and the display
// watcher gives the display back. Needs the application object.
void installSignalEnding();
// Back to the default dispositions (tests).
void removeSignalEnding();

} // namespace ending
