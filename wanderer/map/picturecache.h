#pragma once
// Pictures read again and again from files that seldom change (the walking
// figure's frames, read at every animation tick): each is decoded once and
// kept with its file's identity, and one stat() per read decides whether the
// file is still the one decoded. A file that was changed, replaced, removed or
// had its permissions changed is read and decoded afresh, with the same
// outcome, picture or failure, as a read without the cache.
//
// File times advance in steps of the kernel's coarse clock (a few ms), so
// two writes of the same size close together can leave a file with the same
// identity. A file modified less than SettleNs ago is therefore decoded at
// every read and kept only once it has settled.
#include <QHash>
#include <QPixmap>
#include <QString>

#include <optional>

namespace common {

// What tells one version of a file from another without reading it.
struct FileIdentity {
    qint64 device = 0;
    qint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0; // the inode's change time: a chmod moves it
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of the file a path names now (links followed, as an open
// does), or nothing when there is none.
std::optional<FileIdentity> fileIdentity(const QString& path);

class PictureFileCache {
public:
    static constexpr qint64 SettleNs = 100'000'000;

    std::optional<QPixmap> read(const QString& path);
    // Throws GameError as readPictureOrFail() does.
    QPixmap readOrFail(const QString& path);

    // How many reads decoded their file (for tests and benchmarks).
    int decodes() const { return m_decodes; }

private:
    struct Entry {
        FileIdentity identity;
        QPixmap picture;
    };
    const Entry* current(const QString& path, std::optional<FileIdentity>* identity) const;

    QHash<QString, Entry> m_entries;
    int m_decodes = 0;
};

} // namespace common
