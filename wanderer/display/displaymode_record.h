#pragma once
// The record of games on one display, and how much of it to believe.
//
// Several games can share a display: the first one in records the user's own
// size, later ones find it there instead of the 800 x 600 the first switched
// to, and only the last one out gives it back. The record lives where every
// client of the display can write it (on X11 a root window property), so it
// is read as a claim, never as a fact:
// - a game entry counts only while its process is a running game of this
//   user on this host, started when the entry says (a process id alone can
//   belong to anything, or to something started since);
// - a recorded size counts only when the display offers it;
// - a record whose games are all gone still holds the user's size when the
//   display stands at the game's size, as dead games leave it.
//
// As values (X11: CARDINAL, format 32): width, height, then one
// (host, process id, start time) triple per game. Anything that does not fit
// that shape is dropped when read.
#include <QSize>

#include <cstddef>
#include <functional>
#include <vector>

namespace displaymode::record {

struct Game {
    unsigned long host = 0;    // hostId() of the machine it runs on
    unsigned long process = 0; // its process id
    unsigned long started = 0; // processStartTime() of that process
    friend bool operator==(const Game&, const Game&) = default;
};

struct Contents {
    bool present = false;
    QSize userSize; // as written, believed or not
    std::vector<Game> games;
};

// Format-32 property values as Xlib gives them (an array of long).
Contents parse(const long* values, std::size_t count);
std::vector<long> values(const Contents& contents);

// What the record is judged against: the sizes the display offers, and
// whether an entry's process is a running game.
struct Judge {
    std::vector<QSize> offered;
    std::function<bool(const Game&)> isRunningGame;
};

// A game joins the record. Entries that are not running games, and any of
// this game's own, are dropped; this game's entry goes in. Returns the user's
// own size to give back at the end:
// - the recorded size, when the display offers it and either other games run
//   or the display stands at the game's size (games that died left it so);
// - otherwise the current size, except when the record holds no usable size
//   and the display stands at the game's size: something has switched the
//   display and lost the user's size, and the largest size the display offers
//   is a better guess than keeping the game's;
// and writes that size into the record.
QSize join(Contents& contents, const Game& self, QSize current, QSize gameSize, const Judge& judge);

// A game leaves the record (its entry matched by host and process, so that a
// watcher can leave for a game that is gone), knowing `ownUserSize`, the size
// it took for the user's when it joined. Entries that are not running games
// are dropped. `last` when no other game is left: the display is this game's
// to give back, at `restore`. That is its own size, unless it took the
// game's size for the user's and the record holds another the display
// offers: a record deleted or rewritten while games ran can have made a
// later game take the switched display for the user's, and an earlier one
// that knew better left the right size there on its way out. So a game
// leaving others behind puts its own size into the record when the record
// has no usable size or only the game's.
struct Leaving {
    bool last = true;
    QSize restore;
};
Leaving leave(Contents& contents, const Game& self, QSize ownUserSize, QSize gameSize, const Judge& judge);

// This host and this process as the record names them.
unsigned long hostId();
Game thisGame();
// The process's start time (in the platform's ticks since boot, cut to the
// 32 bits a record value keeps); 0 where the platform does not tell.
unsigned long processStartTime(unsigned long process);

// True when `game` names a process of this host, owned by this user, that
// runs the executable called `programName` and started when the entry says.
// Where the platform cannot tell (no /proc), a live process of this host
// counts.
bool isRunningGame(const Game& game, const char* programName = "wanderer");

} // namespace displaymode::record
