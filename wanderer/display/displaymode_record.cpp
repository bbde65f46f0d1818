/*
 * Turns the display's record of games into values and back, and decides from it which size is the
 * user's when a game joins or leaves. Parsing keeps only the low 32 bits of each value and drops
 * any trailing partial triple. join and leave change the Contents they are given in place, so a
 * caller reads the record, calls one of them, then writes the record back. Entries are judged
 * through the Judge: its offered sizes and its isRunningGame check, which on Linux reads /proc, on
 * Windows counts no entry, and elsewhere asks kill.
 */
#include "display/displaymode_record.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <process.h>
#else
#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace displaymode::record {

namespace {

// A record value as the server keeps it: 32 bits. Xlib hands format-32 data
// out as long, sign-extended on some platforms, so only the low 32 bits are
// compared.
unsigned long cardinal(long value)
{
    // A sign-extended -1, all ones in a 64-bit long, becomes 0xFFFFFFFF here.
    return static_cast<unsigned long>(value) & 0xFFFFFFFFul;
}

int dimension(long value)
{
    const unsigned long v = cardinal(value);
    // A stored 0x80000000 turns into -1, which offers() rejects as non-positive, so a nonsensical
    // size is never believed.
    return v > static_cast<unsigned long>(INT_MAX) ? -1 : int(v);
}

bool offers(const Judge& judge, QSize size)
{
    // With an empty offered list, no size counts.
    return size.width() > 0 && size.height() > 0
        && std::find(judge.offered.begin(), judge.offered.end(), size) != judge.offered.end();
}

QSize largestOffered(const Judge& judge, QSize fallback)
{
    // The fallback is kept unless an offered size has a strictly larger area, so ties keep the
    // earlier one. Areas are taken in 64 bits so that width times height cannot overflow int.
    QSize largest = fallback;
    for (QSize size : judge.offered) {
        if (qint64(size.width()) * size.height() > qint64(largest.width()) * largest.height())
            largest = size;
    }
    return largest;
}

bool sameProcess(const Game& a, const Game& b)
{
    // The start time is not compared, so an entry can be matched by a game whose start time is
    // unknown (0).
    return a.host == b.host && a.process == b.process;
}

#ifdef __linux__
// The fields of /proc/<pid>/stat after the command name, which may itself
// hold spaces and parentheses (it ends at the last ')').
bool readStat(unsigned long process, char& state, unsigned long long& startTime)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%lu/stat", process);
    // The "e" mode opens the file close-on-exec.
    std::FILE* file = std::fopen(path, "re");
    if (!file)
        return false;
    char line[1024] = {};
    const bool read = std::fgets(line, sizeof line, file) != nullptr;
    std::fclose(file);
    // A line cut off at 1024 bytes before its last ')' is read as a failure.
    const char* end = read ? std::strrchr(line, ')') : nullptr;
    if (!end)
        return false;
    // Field 3 is the state, field 22 the start time: 19 fields further on.
    return std::sscanf(end + 1, " %c %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %llu",
                       &state, &startTime)
        == 2;
}

bool runsProgram(unsigned long process, const char* programName)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%lu/exe", process);
    char target[4096];
    // readlink does not terminate the string, so its length is used as returned, and one byte is
    // kept spare.
    const ssize_t length = ::readlink(path, target, sizeof target - 1);
    if (length <= 0)
        return false; // gone, or not this user's to look at
    std::string exe(target, std::size_t(length));
    // A game whose program file was replaced (a rebuild, an upgrade) still
    // runs the old one.
    const std::string deleted = " (deleted)";
    if (exe.size() > deleted.size() && exe.compare(exe.size() - deleted.size(), deleted.size(), deleted) == 0)
        exe.resize(exe.size() - deleted.size());
    const std::size_t slash = exe.rfind('/');
    // Only the file name after the last '/' is compared, so the program may sit in any directory.
    return exe.substr(slash == std::string::npos ? 0 : slash + 1) == programName;
}
#endif

} // namespace

Contents parse(const long* values, std::size_t count)
{
    Contents contents;
    // With fewer than two values, present stays false and join treats the display as having no
    // record.
    if (!values || count < 2)
        return contents;
    contents.present = true;
    contents.userSize = QSize(dimension(values[0]), dimension(values[1]));
    // A trailing triple that is not complete is dropped: with count 7 only values 2 to 4 make a
    // game, and values 5 and 6 are ignored.
    for (std::size_t i = 2; i + 2 < count; i += 3)
        contents.games.push_back({cardinal(values[i]), cardinal(values[i + 1]), cardinal(values[i + 2])});
    return contents;
}

std::vector<long> values(const Contents& contents)
{
    std::vector<long> out{long(contents.userSize.width()), long(contents.userSize.height())};
    for (const Game& game : contents.games) {
        out.push_back(long(game.host));
        out.push_back(long(game.process));
        out.push_back(long(game.started));
    }
    return out;
}

QSize join(Contents& contents, const Game& self, QSize current, QSize gameSize, const Judge& judge)
{
    // Taken before entries are removed, so a record whose games are all dead still counts as
    // recorded.
    const bool recorded = contents.present;
    std::erase_if(contents.games,
                  [&](const Game& game) { return sameProcess(game, self) || !judge.isRunningGame(game); });
    const bool othersRun = !contents.games.empty();
    const bool usable = recorded && offers(judge, contents.userSize);

    QSize userSize = current;
    // With current 800x600 equal to gameSize, a recorded 1024x768 that is offered, and no other
    // games, the result is 1024x768. If the recorded size is not offered, the result is the
    // largest offered size instead.
    if (usable && (othersRun || current == gameSize))
        userSize = contents.userSize;
    else if (recorded && !usable && current == gameSize)
        userSize = largestOffered(judge, current);

    // The record is always rewritten with this game's entry last, whatever the size chosen.
    contents.present = true;
    contents.userSize = userSize;
    contents.games.push_back(self);
    return userSize;
}

Leaving leave(Contents& contents, const Game& self, QSize ownUserSize, QSize gameSize, const Judge& judge)
{
    std::erase_if(contents.games,
                  [&](const Game& game) { return sameProcess(game, self) || !judge.isRunningGame(game); });
    const bool recordedUsable = contents.present && offers(judge, contents.userSize);
    Leaving leaving;
    // The game is last when nothing is left after its own entry and the dead ones are removed.
    leaving.last = contents.games.empty();
    leaving.restore = ownUserSize;
    if (leaving.last) {
        if (ownUserSize == gameSize && recordedUsable)
            leaving.restore = contents.userSize;
    } else if (ownUserSize != gameSize && offers(judge, ownUserSize)
               && (!recordedUsable || contents.userSize == gameSize)) {
        contents.userSize = ownUserSize;
    }
    return leaving;
}

unsigned long hostId()
{
#ifdef _WIN32
    // Every Windows host is 0.
    return 0;
#else
    // A short stand-in for this host's name: enough to tell games of this
    // host, whose processes can be asked after, from those of others.
    char name[256] = {};
    ::gethostname(name, sizeof name - 1);
    // The zeroed buffer, one byte larger than gethostname may fill, keeps the name terminated even
    // when it is cut short.
    std::uint32_t hash = 2166136261u; // FNV-1a
    for (const char* c = name; *c; ++c)
        hash = (hash ^ std::uint8_t(*c)) * 16777619u;
    return hash;
#endif
}

unsigned long processStartTime(unsigned long process)
{
#ifdef __linux__
    char state = 0;
    unsigned long long startTime = 0;
    if (readStat(process, state, startTime))
        return static_cast<unsigned long>(startTime & 0xFFFFFFFFull);
#else
    (void)process;
#endif
    return 0;
}

Game thisGame()
{
#ifdef _WIN32
    const unsigned long process = static_cast<unsigned long>(::_getpid());
#else
    const unsigned long process = static_cast<unsigned long>(::getpid());
#endif
    return {hostId(), process, processStartTime(process)};
}

bool isRunningGame(const Game& game, const char* programName)
{
    // Process 0 and ids above INT_MAX are refused, since they are later cast to pid_t.
    if (game.host != hostId() || game.process == 0 || game.process > static_cast<unsigned long>(INT_MAX))
        return false;
#if defined(__linux__)
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%lu", game.process);
    struct stat info { };
    // The owner of /proc/<pid> must be this process's real user.
    if (::stat(path, &info) != 0 || info.st_uid != ::getuid())
        return false;
    char state = 0;
    unsigned long long startTime = 0;
    // Zombie ('Z') and dead ('X') processes count as gone.
    if (!readStat(game.process, state, startTime) || state == 'Z' || state == 'X'
        || (startTime & 0xFFFFFFFFull) != game.started)
        return false;
    if (!runsProgram(game.process, programName))
        return false;
    // Still the same process: it did not end, and another take its id,
    // while the program was looked at.
    return readStat(game.process, state, startTime) && (startTime & 0xFFFFFFFFull) == game.started;
#elif defined(_WIN32)
    (void)programName;
    return false;
#else
    (void)programName;
    // Signal 0 only tests for the process; it fails for a process that is gone and for one of
    // another user.
    return ::kill(pid_t(game.process), 0) == 0;
#endif
}

} // namespace displaymode::record
