/*
 * Ends the game through one replaceable terminator kept in a function-local static, so it exists
 * on first use. endGame runs the exit hooks before calling it and falls back to common::endProgram
 * when none is set; the installed signal handler goes through endGame too.
 */
#include "app/ending.h"

#include "common/core/errors.h"
#include "common/core/signalending.h"

namespace ending {

namespace {

Terminator& terminatorSlot()
{
    static Terminator terminator;
    return terminator;
}

} // namespace

void endGame(int code)
{
    common::runExitHooks();
    const Terminator& terminator = terminatorSlot();
    if (terminator)
        terminator(code);
    else
        common::endProgram(code);
}

Terminator setTerminator(Terminator terminator)
{
    // Moving out leaves the slot valid but unspecified, so it is overwritten at once.
    Terminator previous = std::move(terminatorSlot());
    terminatorSlot() = std::move(terminator);
    return previous;
}

void installSignalEnding()
{
    common::installSignalEnding([](int code) { endGame(code); });
}

void removeSignalEnding()
{
    common::removeSignalEnding();
}

} // namespace ending
