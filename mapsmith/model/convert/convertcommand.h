#pragma once
// `mapsmith --convert IN OUT [--crop]`: a map file from one format into
// another, with no display and no window. Runs before any QApplication.
#include "common/core/cli.h"

#include <QString>

#include <cstdio>

namespace mapsmith {

// Exit codes of --convert.
enum ConvertExit : int {
    ConvertDone = 0,     // everything carried over
    ConvertPartial = 1,  // written, but something could not be carried over (said on stderr)
    ConvertFailed = 2,   // the input cannot be read or the output cannot be written: nothing written
};

// The command-line rows of the mode, and what --help says about its exit codes.
common::OptionSpec convertOption();
common::OptionSpec cropOption();
common::OptionSpec usedPicturesOption();
QString convertHelp();

// Whether the command line asks for the mode.
bool wantsConvert(const common::CommandLine& line);

// Runs the mode on a parsed command line. `pictureFolder` holds the editor's
// pic/ and thi/ folders, which TMX and JSON output name. Messages go to
// `err` (standard error), the tiles --import-tiles took to `tilesOut`.
int runConvert(const common::CommandLine& line, const QString& pictureFolder, std::FILE* err = stderr,
               std::FILE* tilesOut = stdout);

} // namespace mapsmith
