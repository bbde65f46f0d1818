#include "common/core/regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <cerrno>

#ifdef Q_OS_UNIX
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

GameError openFailure(const QString& path)
{
    return GameError(QFileInfo::exists(path) ? ErrPathFileAccess : ErrFileNotFound, openFailureReason(path));
}

Result<QByteArray> readRegularFile(const QString& path, qint64 maxBytes)
{
    QFile file;
    if (!openRegularFile(file, path))
        return openFailure(path);
    if (file.size() > maxBytes)
        return GameError(ErrBadFileFormat,
                         QStringLiteral("文件太大（%1 字节，最多 %2 字节）").arg(file.size()).arg(maxBytes));
    // Read to one byte past the limit: a file that grew meanwhile is refused too.
    errno = 0;
    QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        const QString known = systemErrorText(errno);
        return GameError(ErrDeviceIO, QStringLiteral("读取失败：%1").arg(known.isEmpty() ? file.errorString() : known));
    }
    if (bytes.size() > maxBytes)
        return GameError(ErrBadFileFormat, QStringLiteral("文件太大（超过 %1 字节）").arg(maxBytes));
    return bytes;
}

namespace {
const QString DiskFull = QStringLiteral("设备上没有空间");

// Whether the file system under folder has no room left: what a failed copy
// or rename that the toolkit calls "Unknown error" may really be.
bool diskFull(const QString& folder)
{
    const QStorageInfo storage(folder);
    return storage.isValid() && storage.bytesAvailable() == 0;
}
} // namespace

QString systemErrorText(int systemError)
{
    switch (systemError) {
    case ENOENT: return QStringLiteral("文件或文件夹不存在");
    case EACCES:
    case EPERM: return QStringLiteral("没有权限");
    case ENOSPC: return DiskFull;
#ifdef EDQUOT
    case EDQUOT: return QStringLiteral("超出了磁盘配额");
#endif
    case EROFS: return QStringLiteral("只读的文件系统");
    case EISDIR: return QStringLiteral("这是文件夹，不是文件");
    case ENOTDIR: return QStringLiteral("路径中有一段不是文件夹");
    case ENAMETOOLONG: return QStringLiteral("文件名太长");
    case EIO: return QStringLiteral("读写设备出错");
    case EMFILE:
    case ENFILE: return QStringLiteral("打开的文件太多");
    default: return {};
    }
}

namespace {
// The number of a write the system refused with systemError.
int writeErrorNumber(int systemError)
{
    switch (systemError) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return ErrDiskFull;
    case ENOENT: return ErrPathNotFound;
    case EIO: return ErrDeviceIO;
    default: return ErrPathFileAccess;
    }
}
} // namespace

GameError writeFailure(const QString& path, int systemError, const QString& systemText)
{
    const QFileInfo info(path);
    const QFileInfo folder(info.absolutePath());
    const QString shown = QDir::toNativeSeparators(folder.absoluteFilePath());
    if (!folder.exists())
        return GameError(ErrPathNotFound, QStringLiteral("文件夹“%1”不存在").arg(shown));
    if (!folder.isDir())
        return GameError(ErrPathFileAccess, QStringLiteral("“%1”不是文件夹").arg(shown));
    if (!folder.isWritable())
        return GameError(ErrPathFileAccess, QStringLiteral("没有在文件夹“%1”里写文件的权限").arg(shown));
    const QString known = systemErrorText(systemError);
    if (!known.isEmpty()) {
        return GameError(writeErrorNumber(systemError), QStringLiteral("无法写入：%1").arg(known));
    }
    if (diskFull(folder.absoluteFilePath()))
        return GameError(ErrDiskFull, QStringLiteral("无法写入：%1").arg(DiskFull));
    return GameError(ErrPathFileAccess, systemText.isEmpty() ? QStringLiteral("无法写入")
                                                             : QStringLiteral("无法写入（系统：%1）").arg(systemText));
}

QString writeFailureReason(const QString& errorString, const QString& folder)
{
    if (errorString.contains(QLatin1String("No space left on device")))
        return QStringLiteral("%1（%2）").arg(DiskFull, errorString);
    if (diskFull(folder))
        return errorString.isEmpty() || errorString == QLatin1String("Unknown error")
                 ? DiskFull
                 : QStringLiteral("%1（%2）").arg(DiskFull, errorString);
    return errorString.isEmpty() ? QStringLiteral("未知原因") : errorString;
}

std::optional<GameError> writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return GameError(ErrPathFileAccess,
                         info.isDir() ? QStringLiteral("这是文件夹，不是文件") : QStringLiteral("这不是普通文件"));
    QSaveFile file(path);
    // The explicit flush matters: a write that fails while commit() empties
    // the buffer (a full disk) is not seen by commit(), which would then put
    // a short or empty file in place of the old one.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() || !file.commit()) {
        const int systemError = errno;
        GameError failure = writeFailure(path, systemError, file.errorString());
        file.cancelWriting();
        return failure;
    }
    return std::nullopt;
}

} // namespace common
