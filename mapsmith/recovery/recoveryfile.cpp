/*
 * Turns recovery data into bytes and back, and keeps one recovery file on disk. encodeRecovery
 * streams the file name and each cell's two ids into a payload, then writes the magic line, the
 * format number, the payload and its SHA-256. decodeRecovery checks these in the same order before
 * it reads the payload. RecoveryFile wraps both with folder making, atomic replacement, size and
 * error checks, and ways to set the file aside or remove it.
 */
#include "recovery/recoveryfile.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace mapsmith {

namespace {
const QByteArray Magic = QByteArrayLiteral("MAPSMITH RECOVERY\n");
constexpr auto StreamVersion = QDataStream::Qt_6_0;
// A recovery file is a few kilobytes; anything far larger is no recovery file.
constexpr qint64 MaxBytes = 64 * 1024 * 1024;

QByteArray hash(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}
} // namespace

QByteArray encodeRecovery(const RecoveryData& data)
{
    QByteArray payload;
    {
        // The payload stream lives in its own block, so it is gone before payload is used below.
        QDataStream out(&payload, QIODevice::WriteOnly);
        out.setVersion(StreamVersion);
        out << data.fileName;
        // For each cell the background id comes before the thing id; decodeRecovery reads them
        // back in this same order.
        for (int k = 0; k < common::MapCellCount; ++k)
            out << data.ids.background[std::size_t(k)] << data.ids.thing[std::size_t(k)];
    }
    QByteArray bytes = Magic;
    QDataStream out(&bytes, QIODevice::Append);
    out.setVersion(StreamVersion);
    // QDataStream writes each QByteArray with its length first, so the reader can tell where the
    // payload and the sum end.
    out << RecoveryFormat << payload << hash(payload);
    return bytes;
}

std::optional<common::GameError> decodeRecovery(const QByteArray& bytes, RecoveryData& data)
{
    auto fail = [](int number, const QString& why) { return common::GameError(number, why); };
    // Empty bytes get their own message, apart from damaged ones.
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
    // A newer format is named as such. Any other format that is not the current one, such as 0, is
    // called unrecognised.
    if (format > RecoveryFormat)
        return fail(common::ErrTypeMismatch, QStringLiteral("恢复文件来自更新版本的编辑器（格式 %1）").arg(format));
    if (format != RecoveryFormat)
        return fail(common::ErrTypeMismatch, QStringLiteral("恢复文件的格式 %1 无法识别").arg(format));
    QByteArray payload;
    QByteArray sum;
    in >> payload >> sum;
    if (in.status() != QDataStream::Ok)
        return fail(common::ErrInputPastEnd, QStringLiteral("恢复文件不完整"));
    // The sum is checked before the payload is parsed, so damaged bytes never reach the fields.
    if (sum != hash(payload))
        return fail(common::ErrTypeMismatch, QStringLiteral("恢复文件已损坏（校验和不符）"));
    RecoveryData read;
    QDataStream fields(payload);
    fields.setVersion(StreamVersion);
    fields >> read.fileName;
    for (int k = 0; k < common::MapCellCount; ++k)
        fields >> read.ids.background[std::size_t(k)] >> read.ids.thing[std::size_t(k)];
    // Bytes left over after the last pair fail as well as bytes that run short.
    if (fields.status() != QDataStream::Ok || !fields.atEnd())
        return fail(common::ErrInputPastEnd, QStringLiteral("恢复文件的内容不完整"));
    // All fields are read into a local first, so data stays as it was on every failure.
    data = std::move(read);
    return std::nullopt;
}

RecoveryFile::RecoveryFile(QString path)
    : m_path(std::move(path))
{
}

bool RecoveryFile::exists() const
{
    return QFileInfo::exists(m_path);
}

std::optional<common::GameError> RecoveryFile::write(const RecoveryData& data) const
{
    const QString folder = QFileInfo(m_path).absolutePath();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        return common::GameError(common::ErrPathFileAccess, QStringLiteral("无法创建文件夹 %1").arg(folder));
    const QByteArray bytes = encodeRecovery(data);
    QSaveFile file(m_path);
    // As with map files, a failed flush is a failed write: commit() alone
    // would not see a full disk.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() || !file.commit()) {
        // The reason is taken before cancelWriting, which leaves the previous file in place.
        const QString why = file.errorString();
        file.cancelWriting();
        return common::GameError(common::ErrPathFileAccess, why);
    }
    return std::nullopt;
}

std::optional<common::GameError> RecoveryFile::read(RecoveryData& data) const
{
    QFile file(m_path);
    // A directory or a missing path is refused here, before it can be opened.
    if (!QFileInfo(m_path).isFile() || !file.open(QIODevice::ReadOnly))
        return common::GameError(common::ErrPathFileAccess,
                                 QStringLiteral("无法读取恢复文件（%1）").arg(file.errorString()));
    // The size is checked before readAll, so an oversized file is never loaded into memory.
    if (file.size() > MaxBytes)
        return common::GameError(common::ErrPathFileAccess,
                                 QStringLiteral("恢复文件大得不正常（%1 字节）").arg(file.size()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return common::GameError(common::ErrPathFileAccess,
                                 QStringLiteral("无法读取恢复文件（%1）").arg(file.errorString()));
    return decodeRecovery(bytes, data);
}

QString RecoveryFile::setAside(const QString& why) const
{
    // The new name is the path, then the reason, a dash and the time stamp, with -2, -3 and so on
    // added until no file has that name.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = m_path + QLatin1Char('.') + why + QLatin1Char('-') + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = m_path + QLatin1Char('.') + why + QLatin1Char('-') + stamp + QLatin1Char('-') + QString::number(n);
    // QFile::rename does not replace an existing file, which is why the loop above looks for a
    // free name first.
    return QFile::rename(m_path, aside) ? aside : QString();
}

void RecoveryFile::remove() const
{
    QFile::remove(m_path);
}

} // namespace mapsmith
