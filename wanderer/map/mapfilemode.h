#pragma once
// `wanderer --map FILE [--cell N]`: the map screen at once, on a map file
// from anywhere, with the figure on cell N. There is no start menu and no
// story, the display is not switched, and the map screen is an ordinary
// window; leaving it ends the program. The file is watched, and every change
// shows in the running game (map/mapreload.h).
#include "common/cli.h"

#include <QString>

#include <optional>

namespace mapfilemode {

struct Request {
    QString file; // absolute path of the map file
    int cell = 0; // 0 to 449: where the figure stands
};

struct Parsed {
    std::optional<Request> request; // none: the game starts as always
    QString error;                  // a bad --map or --cell, naming it; no window then
};

// Reads --map and --cell from the parsed command line. The file must be a
// readable regular file and the cell a whole number from 0 to 449; --cell
// needs --map.
Parsed fromCommandLine(const common::CommandLine& line);

// The request of this run, or none in a normal game.
void set(std::optional<Request> request);
const std::optional<Request>& current();
inline bool active()
{
    return current().has_value();
}

} // namespace mapfilemode
