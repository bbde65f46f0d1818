/*
 * Each read stats the path once through current(), which returns the kept entry only when the
 * identity just taken equals the stored one. On a miss the old entry is dropped, the decode
 * counter grows and the file is decoded. worthKeeping() then stats again and compares against that
 * first identity, taken before the decode.
 */
#include "map/picturecache.h"

#include "common/core/pictures.h"

#include <QFile>

#include <sys/stat.h>
#include <time.h>

namespace common {

namespace {
qint64 nowNs()
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // Nanoseconds on the same clock and in the same unit as the st_mtim time in fileIdentity(), so
    // the two can be subtracted.
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Kept only when the file did not change while it was read and has settled.
bool worthKeeping(const QString& path, const std::optional<FileIdentity>& before)
{
    // A missing identity is never kept. For example, a file modified 40 ms ago gives 40'000'000 <
    // SettleNs, so it is decoded again at its next read.
    return before && fileIdentity(path) == before && nowNs() - before->modifiedNs >= PictureFileCache::SettleNs;
}
} // namespace

std::optional<FileIdentity> fileIdentity(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    FileIdentity identity;
    identity.device = qint64(info.st_dev);
    identity.inode = qint64(info.st_ino);
    identity.size = qint64(info.st_size);
    identity.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    identity.changedNs = qint64(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    return identity;
}

const PictureFileCache::Entry* PictureFileCache::current(const QString& path,
                                                         std::optional<FileIdentity>* identity) const
{
    *identity = fileIdentity(path);
    const auto found = m_entries.constFind(path);
    // *identity is filled even on a miss, so the caller's later comparison uses a stat taken
    // before its decode.
    if (!*identity || found == m_entries.constEnd() || found->identity != **identity)
        return nullptr;
    return &*found;
}

std::optional<QPixmap> PictureFileCache::read(const QString& path)
{
    std::optional<FileIdentity> identity;
    if (const Entry* entry = current(path, &identity))
        return entry->picture;
    m_entries.remove(path);
    ++m_decodes;
    auto picture = readPicture(path);
    // A failed decode is not kept, so a missing or broken file is tried again at every read.
    if (picture && worthKeeping(path, identity))
        m_entries.insert(path, {*identity, *picture});
    return picture;
}

QPixmap PictureFileCache::readOrFail(const QString& path)
{
    std::optional<FileIdentity> identity;
    if (const Entry* entry = current(path, &identity))
        return entry->picture;
    m_entries.remove(path);
    ++m_decodes;
    QPixmap picture = readPictureOrFail(path);
    // If readPictureOrFail() throws, the stale entry is already gone and nothing is inserted.
    if (worthKeeping(path, identity))
        m_entries.insert(path, {*identity, picture});
    return picture;
}

} // namespace common
