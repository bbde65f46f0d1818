#pragma once
// Tests that play the game on a copy of its shipped data tree: the copy made
// before a case, and every screen gone after it.
#include "bag/gbag.h"
#include "flow/gamedisplay.h"
#include "flow/screens.h"
#include "map/map1.h"
#include "start/gstart.h"
#include "story/story.h"
#include "world/session.h"

#include "common/core/errors.h"
#include "screen/presentation.h"
#include "support/bad_files.h"
#include "support/fixtures.h"

namespace testing_support {

// Fresh shared state, and the shipped game tree copied into the tree.
inline void startOnShippedGame(const DataTree& tree)
{
    world::session().reset();
    gameflow::display().reset();
    common::Presentation::instance().reset();
    copyTreeQuickly(sourceDataDir() + QStringLiteral("/wanderer"), tree.root());
}

// Every screen unloaded and deleted, and nothing left registered to run at
// the end of the program, so that the next case starts from nothing.
inline void endGame()
{
    Screen<GBag>::unload();
    Screen<map1>::unload();
    Screen<story>::unload();
    Screen<GStart>::unload();
    processEvents();
    common::runExitHooks();
}

} // namespace testing_support
