#pragma once
// The recovery folder is the user's own: every file in it is opened and
// replaced relative to the folder, never through a symbolic link, so that
// nothing placed under a recovery file's name (a link to some other file, a
// folder, a FIFO, a file of another user) is ever written through or read
// as the user's work.
#include "common/core/errors.h"

#include <QString>

#include <sys/stat.h>

namespace mapsmith {

// An open descriptor of a folder, closed with the object.
class FolderHandle {
public:
    FolderHandle() = default;
    explicit FolderHandle(int fd)
        : m_fd(fd)
    {
    }
    ~FolderHandle();
    FolderHandle(FolderHandle&& other) noexcept
        : m_fd(other.m_fd)
    {
        other.m_fd = -1;
    }
    FolderHandle& operator=(FolderHandle&&) = delete;
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;

    int fd() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// Opens the folder (making it, only this user may enter, when missing;
// its parents as usual). The folder itself must not be a symbolic link and
// must belong to this user; one that others may write into is closed to
// them first. Gives the open folder, or the failure ("path/file access")
// saying in the user's words what is wrong.
common::Result<FolderHandle> openOwnFolder(const QString& folder);

// What stands at a name in a folder, not following a link: nothing (empty,
// exists false), this user's regular file (empty, exists true), or what
// else it is, in the user's words ("符号链接", "文件夹", ...).
struct FoundThere {
    bool exists = false;
    QString foreign; // empty: nothing there, or a regular file of this user
};
FoundThere lookAt(int folderFd, const QString& name);

// What a file's status says it is, when it is no regular file of this user
// (else empty).
QString foreignKind(const struct stat& info);

// Renames within the folder without replacing what stands under the new
// name; false when something does or the rename failed.
bool renameAside(int folderFd, const QString& from, const QString& to);

// A new name beside `name` for something set aside: "<name>.<why>-<time>",
// with a number added while that is taken.
QString asideName(int folderFd, const QString& name, const QString& why);

} // namespace mapsmith
