#pragma once
// `wanderer --data DIR`: the game plays with the data tree in DIR (bases/,
// data/, story.txt) instead of the one beside the program, as a game folder
// of the map maker's own is played. Everything the game reads is then read
// below DIR; the program's own files (the display watcher) stay beside it.
#include "common/core/cli.h"

#include <QString>

namespace datafolder {

struct Parsed {
    QString folder; // the data tree's absolute path; empty: the one beside the program
    QString error;  // a --data that names no readable data tree, naming it
};

Parsed fromCommandLine(const common::CommandLine& line);

} // namespace datafolder
