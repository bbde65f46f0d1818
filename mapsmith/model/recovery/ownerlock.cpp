#include "recovery/ownerlock.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mapsmith {

OwnerLock::OwnerLock(QString path)
    : m_path(std::move(path))
{
}

OwnerLock::~OwnerLock()
{
    release();
}

bool OwnerLock::tryLock()
{
    if (m_fd >= 0)
        return true;
    const QByteArray name = QFile::encodeName(m_path);
    // The holder before may remove the file between our open and our lock;
    // the lock counts only when the file locked is still the one at the path.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        // flock locks belong to the open file: a second open in this same
        // process is refused too, and the system drops the lock with the process.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return false;
        }
        struct stat opened { };
        struct stat atPath { };
        // Only a plain file is a lock (O_NOFOLLOW above: never one a link names).
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::lstat(name.constData(), &atPath) == 0
            && opened.st_dev == atPath.st_dev && opened.st_ino == atPath.st_ino) {
            m_fd = fd;
            return true;
        }
        ::close(fd);
    }
    return false;
}

void OwnerLock::release()
{
    if (m_fd < 0)
        return;
    // Removed while still held, so nobody takes a lock on a file about to go.
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
    m_fd = -1;
}

} // namespace mapsmith
