#include "common/regularfile.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace common {

#ifdef Q_OS_UNIX
int openRegularFileDescriptor(const QString& path)
{
    return openRegularFileDescriptor(path, nullptr);
}

int openRegularFileDescriptor(const QString& path, qint64* size)
{
    // O_NONBLOCK makes the open of a FIFO without a writer return at once;
    // O_NOCTTY keeps a terminal device from becoming ours.
    int fd = -1;
    do {
        fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    struct stat info { };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    // Regular files ignore O_NONBLOCK; cleared all the same so that reads
    // keep their ordinary meaning. Of the flags F_SETFL changes, the open
    // set none but O_NONBLOCK, so no F_GETFL is needed first: pictures are
    // opened hundreds of times in a load, and each system call counts.
    (void)::fcntl(fd, F_SETFL, 0);
    if (size)
        *size = qint64(info.st_size);
    return fd;
}

bool openRegularFile(QFile& file, const QString& path)
{
    const int fd = openRegularFileDescriptor(path);
    if (fd < 0)
        return false;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}
#else
int openRegularFileDescriptor(const QString&)
{
    return -1;
}

int openRegularFileDescriptor(const QString&, qint64*)
{
    return -1;
}

bool openRegularFile(QFile& file, const QString& path)
{
    // Devices (CON, NUL, pipes) are no files to QFileInfo.
    if (!QFileInfo(path).isFile())
        return false;
    file.setFileName(path);
    return file.open(QIODevice::ReadOnly);
}
#endif

} // namespace common
