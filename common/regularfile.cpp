#include "common/regularfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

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

QString openFailureReason(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("文件不存在");
    if (info.isDir())
        return QStringLiteral("这是文件夹，不是文件");
    if (!info.isFile())
        return QStringLiteral("这不是普通文件");
    return QStringLiteral("无法打开文件（没有读取权限？）");
}

std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes, QString* reason)
{
    QFile file;
    if (!openRegularFile(file, path)) {
        *reason = openFailureReason(path);
        return std::nullopt;
    }
    if (file.size() > maxBytes) {
        *reason = QStringLiteral("文件太大（%1 字节，最多 %2 字节）").arg(file.size()).arg(maxBytes);
        return std::nullopt;
    }
    // Read to one byte past the limit: a file that grew meanwhile is refused too.
    QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        *reason = QStringLiteral("读取失败：%1").arg(file.errorString());
        return std::nullopt;
    }
    if (bytes.size() > maxBytes) {
        *reason = QStringLiteral("文件太大（超过 %1 字节）").arg(maxBytes);
        return std::nullopt;
    }
    return bytes;
}

QString writeFailureReason(const QString& errorString, const QString& folder)
{
    const QString full = QStringLiteral("设备上没有空间");
    if (errorString.contains(QLatin1String("No space left on device")))
        return QStringLiteral("%1（%2）").arg(full, errorString);
    // A full disk that the toolkit could not name: the file system tells.
    const QStorageInfo storage(folder);
    if (storage.isValid() && storage.bytesAvailable() == 0)
        return errorString.isEmpty() || errorString == QLatin1String("Unknown error")
                 ? full
                 : QStringLiteral("%1（%2）").arg(full, errorString);
    return errorString.isEmpty() ? QStringLiteral("未知原因") : errorString;
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* reason)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        if (reason)
            *reason = info.isDir() ? QStringLiteral("这是文件夹，不是文件") : QStringLiteral("这不是普通文件");
        return false;
    }
    QSaveFile file(path);
    // The explicit flush matters: a write that fails while commit() empties
    // the buffer (a full disk) is not seen by commit(), which would then put
    // a short or empty file in place of the old one.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() || !file.commit()) {
        if (reason)
            *reason = writeFailureReason(file.errorString(), info.absolutePath());
        file.cancelWriting();
        return false;
    }
    return true;
}

} // namespace common
