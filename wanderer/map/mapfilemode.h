#pragma once
// `wanderer --map FILE [--cell N]`: the map screen at once, on a map file
// from anywhere, with the figure on cell N. There is no start menu and no
// story, the display is not switched, and the map screen is an ordinary
// window; leaving it ends the program. The file is watched, and every change
// shows in the running game (map/mapreload.h).
#include "common/core/cli.h"

#include <QPoint>
#include <QString>

#include <optional>

class QWidget;

namespace mapfilemode {

struct Request {
    QString file; // absolute path of the map file
    int cell = 0; // 0 to 449: where the figure stands
    // --place X,Y: where the window's frame opens (kept on the screen); the
    // window then tells each place it is moved to on standard output, one
    // line "place X Y" a moment after the move, for the program that
    // started it (the editor's play-test remembers it).
    std::optional<QPoint> place;
};

struct Parsed {
    std::optional<Request> request; // none: the game starts as always
    QString error;                  // a bad --map or --cell, naming it; no window then
};

// Reads --map, --cell and --place from the parsed command line. The file
// must be a readable regular file, the cell a whole number from 0 to 449 and
// the place two whole numbers "X,Y"; --cell and --place need --map.
Parsed fromCommandLine(const common::CommandLine& line);

// The window of a request with a place: opened there, kept on its screen,
// and its later places told on standard output.
void placeWindow(QWidget& window, const Request& request);

// The request of this run, or none in a normal game.
void set(std::optional<Request> request);
const std::optional<Request>& current();
inline bool active()
{
    return current().has_value();
}

} // namespace mapfilemode
