#include "display/displaypolicy.h"

#include "display/displaymode.h"
#include "display/displaymode_watcher.h"

#include "common/core/errors.h"
#include "screen/presentation.h"

namespace displaymode {

namespace {

constexpr float GameWidth = 800;
constexpr float GameHeight = 600;
const QSize GameSize{int(GameWidth), int(GameHeight)};

} // namespace

DisplayPolicy::DisplayPolicy(float& savedWidth, float& savedHeight)
    : m_savedWidth(savedWidth)
    , m_savedHeight(savedHeight)
{
}

void DisplayPolicy::enterGame(const ModeSwitch& changeRes)
{
    // Only the first load of a run records the size: later loads (coming
    // back from the map screen) find the display already switched, and EXIT
    // has to give back the size from before the game started. With another
    // game already running on the display, the size is the one it recorded,
    // not the 800 x 600 it switched to.
    common::Presentation& presentation = common::Presentation::instance();
    if (presentation.mode() == common::screenfit::Mode::Window)
        return;
    if (!m_modeSet) {
        const QSize size = displaymode::enterGame(backend(), GameSize);
        m_savedWidth = float(size.width());
        m_savedHeight = float(size.height());
        m_modeSet = true;
        if (!m_restoreHookAdded) {
            m_restoreHookAdded = true;
            common::addExitHook([this] { restoreAtEnd(); });
        }
    }

    float width = GameWidth;
    float height = GameHeight;
    changeRes(width, height);

    // No 800 x 600 mode, a session that gives no program the right to switch
    // (Wayland), or a refused switch: the screens fill the display by
    // enlarging instead, for the rest of the run (F11 may make that a window).
    if (presentation.mode() == common::screenfit::Mode::Switched && backend().primarySize() != GameSize)
        presentation.setMode(common::screenfit::Mode::FullScreen);
}

void DisplayPolicy::leaveGame(const ModeSwitch& changeRes)
{
    // A game that never switched the display (played in a window from the
    // start) has no size to give back, and asks for no mode: the display is
    // the player's own.
    const bool neverSwitched
        = !m_modeSet && common::Presentation::instance().mode() != common::screenfit::Mode::Switched;
    if (neverSwitched) {
    } else if (!m_modeSet) {
        changeRes(m_savedWidth, m_savedHeight);
    } else if (const std::optional<QSize> restore = sizeToGiveBack()) {
        float width = float(restore->width());
        float height = float(restore->height());
        changeRes(width, height);
    }
    m_modeSet = false; // given back: nothing left for the exit hooks
    releaseWatcher();
}

void DisplayPolicy::reset()
{
    m_modeSet = false;
    m_restoreHookAdded = false;
}

// Leaves the display's record of games: the size to give back (the one
// recorded at the first load, unless the record knows better), none while
// another game still runs on the display.
std::optional<QSize> DisplayPolicy::sizeToGiveBack() const
{
    const QSize saved{int(m_savedWidth), int(m_savedHeight)};
    return displaymode::leaveGame(backend(), saved, GameSize);
}

// The display keeps the game's mode until the game ends, however it ends.
// The hook switches with a record of its own: the start menu may be gone.
void DisplayPolicy::restoreAtEnd()
{
    m_restoreHookAdded = false; // the hook list has let go of this hook
    if (!m_modeSet)
        return; // never switched, or EXIT gave the size back already
    m_modeSet = false;
    // Another game still running on the display keeps it at 800 x 600.
    if (const std::optional<QSize> restore = sizeToGiveBack()) {
        ModeRecord record{};
        changeResolution(record, float(restore->width()), float(restore->height()), backend());
    }
    releaseWatcher();
}

} // namespace displaymode
