/*
 * Turns recovery data into bytes and back, and reads, replaces, sets aside and removes one
 * recovery file on disk. encodeRecovery serialises the name and every cell's two ids into a
 * payload, then frames it as magic, format number, payload and its SHA-256; decodeRecovery checks
 * those in that order and only then parses the payload. write and read each open the file's folder
 * through openOwnFolder and act on names relative to that descriptor, using lookAt and foreignKind
 * to describe whatever else stands there. Each failure is a GameError with a message for the user.
 */
#include "recovery/recoveryfile.h"

#include "recovery/ownfolder.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mapsmith {

namespace {
const QByteArray Magic = QByteArrayLiteral("MAPSMITH RECOVERY\n");
constexpr auto StreamVersion = QDataStream::Qt_6_0;

QByteArray hash(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}
} // namespace

// The payload is streamed into its own array first so the hash below covers exactly the bytes
// stored; QDataStream writes the QByteArray with a length prefix, which lets decodeRecovery find
// where the payload ends and the sum begins.
QByteArray encodeRecovery(const RecoveryData& data)
{
    QByteArray payload;
    {
        QDataStream out(&payload, QIODevice::WriteOnly);
        out.setVersion(StreamVersion);
        out << data.fileName;
        for (int k = 0; k < common::MapCellCount; ++k)
            out << data.ids.background[std::size_t(k)] << data.ids.thing[std::size_t(k)];
    }
    QByteArray bytes = Magic;
    QDataStream out(&bytes, QIODevice::Append);
    out.setVersion(StreamVersion);
    out << RecoveryFormat << payload << hash(payload);
    return bytes;
}

// The result goes into data only after every check passes, so a failure leaves the caller's data
// untouched. A format above RecoveryFormat is reported as coming from a newer editor; any other
// mismatch, including 0, as unrecognised.
std::optional<common::GameError> decodeRecovery(const QByteArray& bytes, RecoveryData& data)
{
    auto fail = [](int number, const QString& why) { return common::GameError(number, why); };
    if (bytes.isEmpty())
        return fail(common::ErrInputPastEnd, QStringLiteral("恢复文件是空的"));
    if (!bytes.startsWith(Magic))
        return fail(common::ErrTypeMismatch, QStringLiteral("不是恢复文件，或开头已损坏"));
    QDataStream in(bytes.mid(Magic.size()));
    in.setVersion(StreamVersion);
    quint32 format = 0;
    in >> format;
    if (in.status() != QDataStream::Ok)
        return fail(common::ErrInputPastEnd, QStringLiteral("恢复文件不完整"));
    if (format > RecoveryFormat)
        return fail(common::ErrTypeMismatch, QStringLiteral("恢复文件来自更新版本的编辑器（格式 %1）").arg(format));
    if (format != RecoveryFormat)
        return fail(common::ErrTypeMismatch, QStringLiteral("恢复文件的格式 %1 无法识别").arg(format));
    QByteArray payload;
    QByteArray sum;
    in >> payload >> sum;
    if (in.status() != QDataStream::Ok)
        return fail(common::ErrInputPastEnd, QStringLiteral("恢复文件不完整"));
    if (sum != hash(payload))
        return fail(common::ErrTypeMismatch, QStringLiteral("恢复文件已损坏（校验和不符）"));
    RecoveryData read;
    QDataStream fields(payload);
    fields.setVersion(StreamVersion);
    fields >> read.fileName;
    for (int k = 0; k < common::MapCellCount; ++k)
        fields >> read.ids.background[std::size_t(k)] >> read.ids.thing[std::size_t(k)];
    // Trailing bytes after the last cell count as damage just as missing ones do.
    if (fields.status() != QDataStream::Ok || !fields.atEnd())
        return fail(common::ErrInputPastEnd, QStringLiteral("恢复文件的内容不完整"));
    data = std::move(read);
    return std::nullopt;
}

RecoveryFile::RecoveryFile(QString path)
    : m_path(std::move(path))
{
}

bool RecoveryFile::exists() const
{
    struct stat info { };
    return ::lstat(QFile::encodeName(m_path).constData(), &info) == 0;
}

std::optional<common::GameError> RecoveryFile::write(const RecoveryData& data, QString* setAsideNotice) const
{
    auto fail = [](const QString& why) { return common::GameError(common::ErrPathFileAccess, why); };
    const QByteArray bytes = encodeRecovery(data);
    if (bytes.size() > MaxRecoveryBytes)
        return fail(QStringLiteral("地图太大（%1 字节，最多 %2 字节）").arg(bytes.size()).arg(MaxRecoveryBytes));
    const QFileInfo info(m_path);
    auto opened = openOwnFolder(info.absolutePath());
    if (!opened)
        return opened.error();
    const FolderHandle folder = std::move(*opened);
    const QString name = info.fileName();

    // A name of our own beside it; O_EXCL | O_NOFOLLOW: nothing that stands
    // there is opened.
    static std::atomic<int> made{0};
    // For own file recovery-x.mapsmith in process 1234, the first write uses
    // .recovery-x.mapsmith.1234-0.new; the leading dot keeps it outside the recovery*.mapsmith
    // pattern that takeLeftBehind lists, and the shared counter separates writes running at once
    // in one process.
    const QString temporary
        = QStringLiteral(".%1.%2-%3.new").arg(name).arg(::getpid()).arg(made.fetch_add(1, std::memory_order_relaxed));
    const QByteArray temporaryName = QFile::encodeName(temporary);
    const int fd = ::openat(folder.fd(), temporaryName.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) {
        const int error = errno;
        return fail(QStringLiteral("无法创建文件 %1（%2）")
                        .arg(QDir(info.absolutePath()).filePath(temporary), qt_error_string(error)));
    }
    qint64 done = 0;
    int error = 0;
    // A short write continues from where it stopped; EINTR retries, and a write of zero bytes is
    // taken as ENOSPC so the loop cannot spin.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        done += n;
    }
    // On the disk before it takes the name: a dead machine leaves the old
    // copy or the new one.
    if (error == 0 && ::fdatasync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    // Every failure after the temporary exists removes it by name in the folder, so no
    // half-written .new file stays.
    auto dropTemporary = [&] { ::unlinkat(folder.fd(), temporaryName.constData(), 0); };
    if (error != 0) {
        dropTemporary();
        return fail(QStringLiteral("无法写入恢复文件（%1）").arg(qt_error_string(error)));
    }

    // The rename replaces a link rather than following it, but whatever is
    // not our own file there is somebody's doing: kept, and told.
    const FoundThere there = lookAt(folder.fd(), name);
    // The existing own file is left in place to be replaced; only something foreign is renamed
    // aside first, and a failure to move it ends the write with the old content untouched.
    if (!there.foreign.isEmpty()) {
        const QString aside = asideName(folder.fd(), name, QStringLiteral("unsafe"));
        if (!renameAside(folder.fd(), name, aside)) {
            dropTemporary();
            return fail(QStringLiteral("恢复文件的位置上有%1，无法移开：%2").arg(there.foreign, m_path));
        }
        if (setAsideNotice)
            *setAsideNotice = QStringLiteral("自动恢复文件的位置上有%1，已移到：%2")
                                  .arg(there.foreign, QDir(info.absolutePath()).filePath(aside));
    }
    // A rename within one folder swaps the name atomically, so a reader sees the previous copy or
    // this one.
    if (::renameat(folder.fd(), temporaryName.constData(), folder.fd(), QFile::encodeName(name).constData()) != 0) {
        error = errno;
        dropTemporary();
        return fail(QStringLiteral("无法写入恢复文件（%1）").arg(qt_error_string(error)));
    }
    return std::nullopt;
}

std::optional<common::GameError> RecoveryFile::read(RecoveryData& data) const
{
    auto fail = [](const QString& why) { return common::GameError(common::ErrPathFileAccess, why); };
    const QFileInfo info(m_path);
    auto opened = openOwnFolder(info.absolutePath());
    if (!opened)
        return fail(QStringLiteral("无法读取恢复文件（%1）").arg(opened.error().description()));
    const FolderHandle folder = std::move(*opened);
    // Not blocking on a FIFO, not following a link, not taking a terminal.
    const int fd = ::openat(folder.fd(), QFile::encodeName(info.fileName()).constData(),
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // When the open fails, lookAt tells whether a link, folder or other foreign thing is the
    // reason, so the message names it instead of a bare system error text.
    if (fd < 0) {
        const int error = errno;
        const FoundThere there = lookAt(folder.fd(), info.fileName());
        return fail(!there.foreign.isEmpty() ? QStringLiteral("恢复文件的位置上是%1，不是恢复文件").arg(there.foreign)
                                             : QStringLiteral("无法读取恢复文件（%1）").arg(qt_error_string(error)));
    }
    QFile file;
    // From here the QFile owns fd and closes it on every return.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(QStringLiteral("无法读取恢复文件（%1）").arg(file.errorString()));
    }
    struct stat status { };
    if (::fstat(fd, &status) != 0)
        return fail(QStringLiteral("无法读取恢复文件"));
    // fstat checks the descriptor actually opened, not the name, so a file swapped in after openat
    // cannot slip past.
    if (const QString foreign = foreignKind(status); !foreign.isEmpty())
        return fail(QStringLiteral("恢复文件的位置上是%1，不是恢复文件").arg(foreign));
    if (qint64(status.st_size) > MaxRecoveryBytes)
        return fail(QStringLiteral("恢复文件大得不正常（%1 字节）").arg(qint64(status.st_size)));
    (void)::fcntl(fd, F_SETFL, 0);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(QStringLiteral("无法读取恢复文件（%1）").arg(file.errorString()));
    return decodeRecovery(bytes, data);
}

QString RecoveryFile::setAside(const QString& why) const
{
    const QFileInfo info(m_path);
    const auto folder = openOwnFolder(info.absolutePath());
    if (!folder)
        return QString();
    const QString aside = asideName(folder->fd(), info.fileName(), why);
    return renameAside(folder->fd(), info.fileName(), aside) ? QDir(info.absolutePath()).filePath(aside) : QString();
}

void RecoveryFile::remove() const
{
    // The name goes, not what a link there names.
    ::unlink(QFile::encodeName(m_path).constData());
}

} // namespace mapsmith
