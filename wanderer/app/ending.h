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

// Termination signals end the game the same way, code 128 + signal number
// (common/signalending.h); where the loop is stuck and the process ends at
// once, the display watcher gives the display back. Needs the application
// object.
void installSignalEnding();
// Back to the default dispositions (tests).
void removeSignalEnding();

} // namespace ending
