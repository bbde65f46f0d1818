/*
 * Opens the folder that recovery files live in, making it this user's alone and refusing one that
 * is a link, belongs to someone else or cannot be made private. The returned descriptor anchors
 * the later calls: lookAt, renameAside and asideName resolve names relative to it with the *at
 * system calls, so the folder is not looked up by path again. asideName picks a free timestamped
 * name and renameAside moves a file there without overwriting anything.
 */
#include "recovery/ownfolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio> // renameat2
#include <fcntl.h>
#include <unistd.h>

namespace mapsmith {

FolderHandle::~FolderHandle()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

common::Result<FolderHandle> openOwnFolder(const QString& folder)
{
    auto fail = [](const QString& reason) { return common::GameError(common::ErrPathFileAccess, reason); };
    const QFileInfo info(folder);
    // Only the parent is made here; the folder itself comes from mkdir below so that it gets mode
    // 0700.
    if (!QDir().mkpath(info.absolutePath()))
        return fail(QStringLiteral("无法创建文件夹 %1").arg(info.absolutePath()));
    const QByteArray name = QFile::encodeName(info.absoluteFilePath());
    // Made for this user alone; an existing one is checked below.
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) {
        // errno is saved before the message is built, since building it may change errno.
        const int error = errno;
        return fail(QStringLiteral("无法创建文件夹 %1（%2）").arg(folder, qt_error_string(error)));
    }
    // O_NOFOLLOW refuses a link as the last component, O_DIRECTORY anything that is not a folder.
    FolderHandle handle(::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!handle.isOpen()) {
        const int error = errno;
        // A link gives ELOOP, or ENOTDIR where O_DIRECTORY is checked first.
        struct stat link { };
        if (error == ELOOP || (::lstat(name.constData(), &link) == 0 && S_ISLNK(link.st_mode)))
            return fail(QStringLiteral("恢复文件夹 %1 是符号链接，不予使用").arg(folder));
        if (error == ENOTDIR)
            return fail(QStringLiteral("%1 不是文件夹").arg(folder));
        return fail(QStringLiteral("无法打开文件夹 %1（%2）").arg(folder, qt_error_string(error)));
    }
    struct stat status { };
    if (::fstat(handle.fd(), &status) != 0)
        return fail(QStringLiteral("无法查看文件夹 %1").arg(folder));
    if (status.st_uid != ::geteuid())
        return fail(QStringLiteral("恢复文件夹 %1 属于其他用户，不予使用").arg(folder));
    // Others who may write here could put anything under our names: they may not.
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0
        && ::fchmod(handle.fd(), status.st_mode & 07777 & ~mode_t(S_IWGRP | S_IWOTH)) != 0)
        return fail(QStringLiteral("恢复文件夹 %1 其他用户也可写入，且无法更改").arg(folder));
    return handle;
}

// Kinds are tested before ownership, so a link or folder is named by its kind even when it is this
// user's; an empty result means a plain file of this user.
QString foreignKind(const struct stat& info)
{
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("符号链接");
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("文件夹");
    if (S_ISFIFO(info.st_mode))
        return QStringLiteral("命名管道");
    if (S_ISSOCK(info.st_mode))
        return QStringLiteral("套接字");
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        return QStringLiteral("设备文件");
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("特殊文件");
    if (info.st_uid != ::geteuid())
        return QStringLiteral("其他用户的文件");
    return QString();
}

FoundThere lookAt(int folderFd, const QString& name)
{
    struct stat info { };
    // A link is examined itself, not followed; any failure but ENOENT counts as something present
    // so that nothing overwrites it.
    if (::fstatat(folderFd, QFile::encodeName(name).constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? FoundThere{} : FoundThere{true, QStringLiteral("无法查看的东西")};
    return FoundThere{true, foreignKind(info)};
}

bool renameAside(int folderFd, const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(folderFd, source.constData(), folderFd, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // EINVAL or ENOSYS mean the no-replace flag is not supported; any other failure, including
    // EEXIST for a taken target, is final.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the no-replace rename: checked just before instead.
    if (lookAt(folderFd, to).exists)
        return false;
    return ::renameat(folderFd, source.constData(), folderFd, target.constData()) == 0;
}

QString asideName(int folderFd, const QString& name, const QString& why)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString base = name + QLatin1Char('.') + why + QLatin1Char('-') + stamp;
    QString aside = base;
    // Names made in the same second get numbered suffixes: base, then base-2, base-3 and so on.
    for (int n = 2; lookAt(folderFd, aside).exists; ++n)
        aside = base + QLatin1Char('-') + QString::number(n);
    return aside;
}

} // namespace mapsmith
