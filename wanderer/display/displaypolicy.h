#pragma once
// When the game holds the display in its 800 x 600 mode: entered by the start
// menu's load step, given back by its EXIT, and by the exit hooks however else
// the game ends (the last window closed, the report of an unhandled failure,
// a termination signal). The application owns the one policy of a run; the
// start menu only asks it, handing it its own switch (GStart::ChangeRes) so
// that every switch goes through the menu's mode record.
#include <QSize>

#include <functional>
#include <optional>

namespace displaymode {

class DisplayPolicy {
public:
    // Switches the display to width x height pixels (neither is changed).
    using ModeSwitch = std::function<void(float& width, float& height)>;

    // The size the display had before the game touched it is kept in
    // savedWidth and savedHeight, where the rest of the game reads it.
    DisplayPolicy(float& savedWidth, float& savedHeight);

    // The start menu's load step. The first load of a run records the
    // display's size (or the one another game running on the display
    // recorded) and registers the exit hook; every load then switches to
    // the game's mode. Where the switch did not happen (no such mode, a
    // session that allows no switch, a refusal) the screens are enlarged
    // instead for the rest of the run. A game in a window leaves the display
    // alone.
    void enterGame(const ModeSwitch& changeRes);

    // EXIT: the size from before the game, unless another game still runs
    // on the display, or nothing was ever switched. Nothing is left for the
    // exit hooks afterwards.
    void leaveGame(const ModeSwitch& changeRes);

    // The game's display mode is in force (so that it is given back once).
    bool modeSet() const { return m_modeSet; }

    // Back to the state at program start (tests; the exit hook list is
    // theirs to run out).
    void reset();

private:
    std::optional<QSize> sizeToGiveBack() const;
    void restoreAtEnd();

    float& m_savedWidth;
    float& m_savedHeight;
    bool m_modeSet = false;
    bool m_restoreHookAdded = false;
};

} // namespace displaymode
