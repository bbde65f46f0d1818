// wanderer-guardian: gives the display its size back when the game dies
// without doing so itself (see display/displaymode_watcher.h).
//
//   wanderer-guardian DISPLAY WIDTH HEIGHT GAME_PID GAME_WIDTH GAME_HEIGHT
//
// WIDTH x HEIGHT is the size the game took for the user's, GAME_WIDTH x
// GAME_HEIGHT the size it switched the display to.
//
// Standard input is the watcher's end of a socket pair whose other end only
// the game holds. It takes no other input and opens no display connection
// until the game is gone.
#include "display/displaymode.h"
#include "display/displaymode_watcher.h"
#include "display/displaymode_x11.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include <unistd.h>

#include <X11/Xlib.h>

namespace {

// Released: the game gave the size back itself. Gone: the game ended
// without doing so (the socket closed, or failed).
enum class GameEnd { Released, Gone };

GameEnd waitForGame()
{
    for (;;) {
        char byte = 0;
        const ssize_t got = ::read(STDIN_FILENO, &byte, 1);
        if (got == 1 && byte == displaymode::WatcherReleased)
            return GameEnd::Released;
        if (got == 1)
            continue;
        if (got < 0 && errno == EINTR)
            continue;
        return GameEnd::Gone;
    }
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 7) {
        std::fprintf(stderr, "usage: wanderer-guardian DISPLAY WIDTH HEIGHT GAME_PID GAME_WIDTH GAME_HEIGHT"
                             " (started by the game)\n");
        return 2;
    }
    const char* displayName = argv[1];
    const QSize userSize(std::atoi(argv[2]), std::atoi(argv[3]));
    const long long game = std::atoll(argv[4]);
    const QSize gameSize(std::atoi(argv[5]), std::atoi(argv[6]));

    // The terminal's and the session's signals are the game's business: the
    // watcher ends with the game, through the socket.
    for (int signalNumber : {SIGINT, SIGHUP, SIGTERM, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU})
        std::signal(signalNumber, SIG_IGN);

    if (waitForGame() == GameEnd::Released)
        return 0;

    // The game is gone. Whatever the server does, one second more at most:
    // the default action of SIGALRM ends the process.
    std::signal(SIGALRM, SIG_DFL);
    ::alarm(1);

    Display* display = XOpenDisplay(displayName);
    if (!display) {
        std::fprintf(stderr, "wanderer-guardian: cannot open display %s\n", displayName);
        return 1;
    }
    if (const std::optional<QSize> restore = displaymode::x11::leaveUserMode(display, game, userSize, gameSize)) {
        auto backend = displaymode::x11::makeBackend(display, game);
        displaymode::ModeRecord record{};
        displaymode::changeResolution(record, float(restore->width()), float(restore->height()), *backend);
    }
    XCloseDisplay(display);
    return 0;
}
