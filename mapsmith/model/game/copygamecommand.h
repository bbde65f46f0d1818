#pragma once
// `mapsmith --copy-game [--game DIR]`: a game folder of the map maker's own
// made on the command line, with no display: the game's data tree (the
// game found beside the editor or on PATH, or DIR) is copied to a new folder
// below ~/.local/share/wanderer/games, which the editor, `--import` and
// `--check` use from then on. Where the installed game's folder belongs to
// the system, this is how `--import` gets a folder it may write into.
#include "game/gamechoice.h"

#include "common/core/cli.h"

#include <cstdio>

namespace mapsmith {

common::OptionSpec copyGameOption();

bool wantsCopyGame(const common::CommandLine& line);

// Copies and remembers (in the folders' settings); says where the copy went
// and how to play it on `out`, or why not on `err`. 0 done, 2 nothing made.
int runCopyGame(const common::CommandLine& line, GameFolders& folders, std::FILE* out = stdout,
                std::FILE* err = stderr);

} // namespace mapsmith
