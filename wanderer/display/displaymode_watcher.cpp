#include "display/displaymode_watcher.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/socket.h>
#include <unistd.h>

extern char** environ;
#endif

Q_LOGGING_CATEGORY(lcWatcher, "wanderer.displaymode.watcher", QtInfoMsg)

namespace displaymode {

namespace {
int s_socket = -1; // the game's end; -1 when no watcher runs
} // namespace

QSize enterGame(Backend& backend, QSize gameSize)
{
    const QSize current = backend.primarySize();
    const QSize userSize = backend.joinUserMode(current, gameSize);
    // A watcher whenever the game changes the display: now (away from the
    // current size) or at its end (back to a user's size other than the
    // game's, as when games that died left the display at the game's size).
    // A game started on a display already at the game's size, with nothing
    // else to give back, needs none.
    if ((userSize != gameSize || current != gameSize) && s_socket < 0) {
        const QByteArray display = backend.watcherDisplay();
        if (!display.isEmpty())
            startWatcher(display, userSize, gameSize);
    }
    return userSize;
}

std::optional<QSize> leaveGame(Backend& backend, QSize userSize, QSize gameSize)
{
    return backend.leaveUserMode(userSize, gameSize);
}

#ifdef Q_OS_UNIX
bool startWatcher(const QByteArray& display, QSize restoreSize, QSize gameSize)
{
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/wanderer-guardian");
    if (!QFileInfo(program).isExecutable()) {
        qCWarning(lcWatcher) << "no display watcher beside the game:" << program;
        return false;
    }
    // Both ends close on exec: the watcher gets its end as standard input
    // (dup2 clears the flag on the copy), and no other program the game
    // might start holds the game's end open after the game is gone.
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        qCWarning(lcWatcher) << "no socket pair for the display watcher:" << strerror(errno);
        return false;
    }
    const QByteArray path = QFile::encodeName(program);
    const QByteArray width = QByteArray::number(restoreSize.width());
    const QByteArray height = QByteArray::number(restoreSize.height());
    const QByteArray game = QByteArray::number(qint64(::getpid()));
    const QByteArray gameWidth = QByteArray::number(gameSize.width());
    const QByteArray gameHeight = QByteArray::number(gameSize.height());
    char* argv[] = {const_cast<char*>(path.constData()),       const_cast<char*>(display.constData()),
                    const_cast<char*>(width.constData()),      const_cast<char*>(height.constData()),
                    const_cast<char*>(game.constData()),       const_cast<char*>(gameWidth.constData()),
                    const_cast<char*>(gameHeight.constData()), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    // Its own process group, so that a Ctrl+C or a kill of the game's group
    // does not take the watcher along before it has done its work; it ends
    // with the game all the same, through the socket.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGALRM})
        sigaddset(&defaults, signalNumber);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    pid_t pid = 0;
    const int failed = ::posix_spawn(&pid, path.constData(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (failed != 0) {
        qCWarning(lcWatcher) << "the display watcher did not start:" << strerror(failed);
        ::close(ends[0]);
        return false;
    }
    s_socket = ends[0];
    qCDebug(lcWatcher) << "display watcher" << pid << "gives back" << restoreSize;
    return true;
}

void releaseWatcher()
{
    if (s_socket < 0)
        return;
    const char released = WatcherReleased;
    // MSG_NOSIGNAL: a watcher already gone must not take the game with it.
    [[maybe_unused]] const ssize_t sent = ::send(s_socket, &released, 1, MSG_NOSIGNAL);
    ::close(s_socket);
    s_socket = -1;
}
#else
// Windows: no watcher yet; the game gives the size back on every ending it
// sees.
bool startWatcher(const QByteArray&, QSize, QSize)
{
    return false;
}

void releaseWatcher()
{
}
#endif

} // namespace displaymode
