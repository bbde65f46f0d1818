#pragma once
// Termination signals (SIGINT, SIGTERM and SIGHUP) end a program the way its
// own ending does, code 128 + the signal number. The handler only writes the
// signal to a pipe; the ending itself runs from the event loop, where
// cleaning up (the display mode, temporary folders) is safe. A second signal
// arriving before the loop got to the first kills the process the default
// way. A loop that has not come round to it within 0.6 s (a handler stuck
// somewhere) ends the process at once with that code.
#include <functional>

namespace common {

// Needs the application object. `end` gets the exit code; it normally ends
// the process (only a test's returns, and the next signal is then awaited).
void installSignalEnding(std::function<void(int code)> end);
// Back to the default dispositions (tests).
void removeSignalEnding();

} // namespace common
