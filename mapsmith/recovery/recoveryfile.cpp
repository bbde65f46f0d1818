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

std::optional<RecoveryData> decodeRecovery(const QByteArray& bytes, QString* reason)
{
    auto fail = [reason](const QString& why) -> std::optional<RecoveryData> {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    if (bytes.isEmpty())
        return fail(QStringLiteral("恢复文件是空的"));
    if (!bytes.startsWith(Magic))
        return fail(QStringLiteral("不是恢复文件，或开头已损坏"));
    QDataStream in(bytes.mid(Magic.size()));
    in.setVersion(StreamVersion);
    quint32 format = 0;
    in >> format;
    if (in.status() != QDataStream::Ok)
        return fail(QStringLiteral("恢复文件不完整"));
    if (format > RecoveryFormat)
        return fail(QStringLiteral("恢复文件来自更新版本的编辑器（格式 %1）").arg(format));
    if (format != RecoveryFormat)
        return fail(QStringLiteral("恢复文件的格式 %1 无法识别").arg(format));
    QByteArray payload;
    QByteArray sum;
    in >> payload >> sum;
    if (in.status() != QDataStream::Ok)
        return fail(QStringLiteral("恢复文件不完整"));
    if (sum != hash(payload))
        return fail(QStringLiteral("恢复文件已损坏（校验和不符）"));
    RecoveryData data;
    QDataStream fields(payload);
    fields.setVersion(StreamVersion);
    fields >> data.fileName;
    for (int k = 0; k < common::MapCellCount; ++k)
        fields >> data.ids.background[std::size_t(k)] >> data.ids.thing[std::size_t(k)];
    if (fields.status() != QDataStream::Ok || !fields.atEnd())
        return fail(QStringLiteral("恢复文件的内容不完整"));
    return data;
}

RecoveryFile::RecoveryFile(QString folder)
    : m_folder(std::move(folder))
{
}

QString RecoveryFile::path() const
{
    return QDir(m_folder).filePath(QStringLiteral("recovery.mapsmith"));
}

bool RecoveryFile::exists() const
{
    return QFileInfo::exists(path());
}

bool RecoveryFile::write(const RecoveryData& data, QString* reason) const
{
    if (!QDir().mkpath(m_folder)) {
        if (reason)
            *reason = QStringLiteral("无法创建文件夹 %1").arg(m_folder);
        return false;
    }
    const QByteArray bytes = encodeRecovery(data);
    QSaveFile file(path());
    // As with map files, a failed flush is a failed write: commit() alone
    // would not see a full disk.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() || !file.commit()) {
        if (reason)
            *reason = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

std::optional<RecoveryData> RecoveryFile::read(QString* reason) const
{
    QFile file(path());
    if (!QFileInfo(path()).isFile() || !file.open(QIODevice::ReadOnly)) {
        if (reason)
            *reason = QStringLiteral("无法读取恢复文件（%1）").arg(file.errorString());
        return std::nullopt;
    }
    if (file.size() > MaxBytes) {
        if (reason)
            *reason = QStringLiteral("恢复文件大得不正常（%1 字节）").arg(file.size());
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (reason)
            *reason = QStringLiteral("无法读取恢复文件（%1）").arg(file.errorString());
        return std::nullopt;
    }
    return decodeRecovery(bytes, reason);
}

QString RecoveryFile::setAside(const QString& why) const
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = path() + QLatin1Char('.') + why + QLatin1Char('-') + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = path() + QLatin1Char('.') + why + QLatin1Char('-') + stamp + QLatin1Char('-') + QString::number(n);
    return QFile::rename(path(), aside) ? aside : QString();
}

void RecoveryFile::remove() const
{
    QFile::remove(path());
}

} // namespace mapsmith
