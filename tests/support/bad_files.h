#pragma once
// Damaged data files for the bad-data tests: one good file of a data tree
// replaced by a missing one, an empty one, a cut one, binary garbage, a
// folder, an unreadable one, a very large one, or something that is no file
// at all: a FIFO nobody writes to (a plain open() of it waits for ever), a
// socket, a device.
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace testing_support {

enum class Damage { Missing, Empty, Truncated, Garbage, Directory, Unreadable, Huge, Fifo, Socket, Device };

inline constexpr std::array<Damage, 10> AllDamages{
    Damage::Missing,    Damage::Empty, Damage::Truncated, Damage::Garbage, Damage::Directory,
    Damage::Unreadable, Damage::Huge,  Damage::Fifo,      Damage::Socket,  Damage::Device};

inline const char* damageName(Damage damage)
{
    switch (damage) {
    case Damage::Missing: return "Missing";
    case Damage::Empty: return "Empty";
    case Damage::Truncated: return "Truncated";
    case Damage::Garbage: return "Garbage";
    case Damage::Directory: return "Directory";
    case Damage::Unreadable: return "Unreadable";
    case Damage::Huge: return "Huge";
    case Damage::Fifo: return "Fifo";
    case Damage::Socket: return "Socket";
    case Damage::Device: return "Device";
    }
    return "?";
}

// Copies a shipped tree (data/<name>) into folder with plain reads and
// writes: QFile::copy syncs every file to the disk, which makes a hundred
// cases of a hundred files each take minutes on a busy disk.
inline void copyTreeQuickly(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(source);
        QDir().mkpath(QFileInfo(target).path());
        QFile in(source);
        QFile out(target);
        if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(in.readAll());
    }
}

// The very large file: its good content followed by zero bytes up to 2 GiB,
// made sparse so that it costs no disk space.
inline constexpr qint64 HugeFileBytes = qint64(2) << 30;

// A number from one of this process's own files under /proc ("rchar:" of
// io, "VmHWM:" of status), or -1 where it is not there.
inline qint64 ownProcessCount(const char* file, const QByteArray& key)
{
    QFile counts(QStringLiteral("/proc/self/") + QLatin1String(file));
    if (!counts.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : counts.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// How many bytes this process has read so far, by the kernel's count: what
// a reader really took from a file, whatever it kept of it.
inline qint64 bytesReadByThisProcess()
{
    return ownProcessCount("io", "rchar:");
}

// The most resident memory this process has had, in bytes. A reader that
// holds a whole huge file raises it by the file's size.
inline qint64 peakResidentBytes()
{
    const qint64 kib = ownProcessCount("status", "VmHWM:");
    return kib < 0 ? -1 : kib * 1024;
}

// Bytes that are no text and no picture, the same for the same seed.
inline QByteArray garbageBytes(qsizetype size, std::uint32_t seed)
{
    QByteArray bytes(size, '\0');
    std::uint32_t state = seed * 2654435761u + 1;
    for (qsizetype i = 0; i < size; ++i) {
        state = state * 1664525u + 1013904223u;
        bytes[i] = char(state >> 24);
    }
    return bytes;
}

// Replaces the (existing, good) file at path by the damage. Nothing when it
// is made; else why it cannot be made here.
inline std::optional<QString> applyDamage(const QString& path, Damage damage)
{
    QByteArray good;
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("the good file is not there: ") + path;
        good = file.readAll();
    }
    const auto made = [&path](bool done) -> std::optional<QString> {
        if (done)
            return std::nullopt;
        return QStringLiteral("the damage could not be made: ") + path;
    };
    auto rewrite = [&](const QByteArray& bytes) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        return file.write(bytes) == bytes.size();
    };
    switch (damage) {
    case Damage::Missing: return made(QFile::remove(path));
    case Damage::Empty: return made(rewrite(QByteArray()));
    case Damage::Truncated: return made(rewrite(good.left(good.size() / 2)));
    case Damage::Garbage:
        return made(rewrite(garbageBytes(std::max<qsizetype>(good.size(), 256), std::uint32_t(qHash(path)))));
    case Damage::Directory: return made(QFile::remove(path) && QDir().mkpath(path));
    case Damage::Unreadable: return made(QFile::setPermissions(path, QFileDevice::Permissions()));
    case Damage::Huge: {
        QFile file(path);
        return made(file.resize(HugeFileBytes));
    }
    case Damage::Fifo: return made(QFile::remove(path) && ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0);
    case Damage::Socket: {
        // A socket file stays in the folder after its socket is closed.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        if (std::size_t(name.size()) >= sizeof address.sun_path)
            return QStringLiteral("the path is too long for a socket: ") + path;
        std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const bool bound = fd >= 0 && QFile::remove(path)
                        && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        if (fd >= 0)
            ::close(fd);
        return made(bound);
    }
    case Damage::Device:
        // A device that reads forever: a link to it is what open() sees.
        return made(QFile::remove(path) && QFile::link(QStringLiteral("/dev/zero"), path));
    }
    return made(false);
}

// While it lives, file access of the whole process honours permission bits
// even when the tests run as root: the effective user becomes an unprivileged
// one (which also drops the capabilities that let root read anything), for
// every thread, since the programs read pictures on a pool of threads too
// (glibc hands seteuid to all threads; setfsuid would change only this one).
// The tree must be readable by others for everything else to stay readable.
class UnprivilegedFileAccess {
public:
    UnprivilegedFileAccess()
    {
        if (::geteuid() == 0) {
            m_changed = ::setegid(65534) == 0 && ::seteuid(65534) == 0;
        }
    }
    ~UnprivilegedFileAccess()
    {
        if (m_changed) {
            // The real and saved user stay root, so root can be taken back;
            // the permitted capabilities come back with it.
            [[maybe_unused]] const int user = ::seteuid(0);
            [[maybe_unused]] const int group = ::setegid(0);
        }
    }
    UnprivilegedFileAccess(const UnprivilegedFileAccess&) = delete;
    UnprivilegedFileAccess& operator=(const UnprivilegedFileAccess&) = delete;

private:
    bool m_changed = false;
};

// Makes every folder of the tree enterable and every file readable by
// others, so that only the damaged file is unreadable to the unprivileged
// file-system user.
inline void openTreeToOthers(const QString& root)
{
    QFile::setPermissions(root, QFile::permissions(root) | QFileDevice::ReadOther | QFileDevice::ExeOther
                                    | QFileDevice::ReadGroup | QFileDevice::ExeGroup);
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString entry = it.next();
        QFileDevice::Permissions permissions = QFile::permissions(entry) | QFileDevice::ReadOther;
        if (QFileInfo(entry).isDir())
            permissions |= QFileDevice::ExeOther;
        QFile::setPermissions(entry, permissions);
    }
}

// True when, under UnprivilegedFileAccess, the file really cannot be read.
inline bool unreadableHere(const QString& path)
{
    UnprivilegedFileAccess access;
    QFile file(path);
    return !file.open(QIODevice::ReadOnly);
}

// What a case of a bad-data matrix must come to.
enum class Outcome {
    GoesOn, // no report of any kind
    Fails,  // the report the program gives for that file, naming it
    Either, // the file may still be usable; if it is not, the report names it
};

inline constexpr Outcome G = Outcome::GoesOn, F = Outcome::Fails, E = Outcome::Either;
// One outcome per damage, in the order of AllDamages: missing, empty,
// truncated, garbage, directory, unreadable, huge. A FIFO, a socket and a
// device are no more a data file than a folder is: they share its outcome.
using Outcomes = std::array<Outcome, 7>;
inline constexpr Outcomes AlwaysGoesOn{G, G, G, G, G, G, G};
// A picture cut in half may still decode; one of 2 GiB is refused as damaged.
inline constexpr Outcomes PictureNeeded{F, F, E, E, F, F, F};

// A row of a bad-data matrix: one data file, how the program handles a
// failure to read it, where a user has to go for it to be read, and the
// outcome of each damage.
template <class Style, class Reach>
struct DamageRow {
    const char* name;
    const char* file; // below the program folder
    Style style;
    Reach reach;
    Outcomes outcomes;
};

// One case of a bad-data matrix: a row (one data file, with the outcome
// expected for each damage) and one damage of it.
template <class Row>
struct DamageCase {
    const Row* row;
    std::size_t damageIndex;
    Damage damage() const { return AllDamages[damageIndex]; }
    auto outcome() const
    {
        const bool noFile = damage() == Damage::Fifo || damage() == Damage::Socket || damage() == Damage::Device;
        return row->outcomes[noFile ? std::size_t(Damage::Directory) : damageIndex];
    }
};

// Every row with every damage.
template <class Row, std::size_t N>
std::vector<DamageCase<Row>> allDamageCases(const Row (&rows)[N])
{
    std::vector<DamageCase<Row>> cases;
    for (const Row& row : rows)
        for (std::size_t d = 0; d < AllDamages.size(); ++d)
            cases.push_back({&row, d});
    return cases;
}

// The name ctest shows for a case (not the bytes of the pointers in it).
template <class Row>
void PrintTo(const DamageCase<Row>& c, std::ostream* out)
{
    *out << c.row->name << ", " << damageName(c.damage());
}

template <class Row>
std::string damageCaseName(const ::testing::TestParamInfo<DamageCase<Row>>& info)
{
    return std::string(info.param.row->name) + "_" + damageName(info.param.damage());
}

} // namespace testing_support
