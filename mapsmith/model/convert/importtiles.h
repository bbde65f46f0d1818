#pragma once
// `mapsmith --convert IN.tmx|IN.tmj OUT --import-tiles [--game DIR]`: a
// peer map drawn with tiles of its own art is converted after its tiles are
// imported into the editor's and the game's picture trees (see
// convert/tileimport.h). Prints one line per imported tile (on stdout).
#include "common/core/cli.h"
#include "formats/mapformats.h"

#include <QString>

#include <cstdio>

namespace mapsmith {

common::OptionSpec importTilesOption();

// The game folder is --game DIR, else the one the editor works with; one
// that cannot be written ends it (nothing written, the way to a folder of
// one's own named). 0 all carried over, 1 written with findings, 2 nothing
// written.
int runConvertImportingTiles(const common::CommandLine& line, const QString& in, const QString& out,
                             common::MapFormat outFormat, const common::MapReadOptions& options,
                             const QString& editorFolder, std::FILE* err, std::FILE* tilesOut);

} // namespace mapsmith
