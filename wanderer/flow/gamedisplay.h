#pragma once
// The display policy of the run, owned by the application: the start menu's
// load step enters the game's display mode through it, its EXIT gives the
// display back.
#include "display/displaypolicy.h"

namespace gameflow {

displaymode::DisplayPolicy& display();

} // namespace gameflow
