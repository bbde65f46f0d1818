#include "recovery/recoveryfolder.h"

#include "recovery/ownfolder.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace mapsmith {

namespace {
QString lockPath(const QString& file)
{
    return file + QStringLiteral(".lock");
}

// Unique to this editor: the time it started and its process number (and a
// count, should one process run several editors in the same second).
QString ownName()
{
    static int made = 0;
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = QStringLiteral("recovery-%1-%2").arg(stamp).arg(::getpid());
    if (made++ > 0)
        name += QLatin1Char('-') + QString::number(made);
    return name + QStringLiteral(".mapsmith");
}
} // namespace

RecoveryFolder::RecoveryFolder(QString folder)
    : m_folder(std::move(folder))
    , m_own(QDir(m_folder).filePath(ownName()))
    , m_ownLock(lockPath(m_own.path()))
{
}

RecoveryFolder::~RecoveryFolder() = default;

void RecoveryFolder::releaseAll()
{
    m_held.clear();
    m_ownLock.release();
}

bool RecoveryFolder::claimOwn()
{
    if (m_ownLock.isLocked())
        return true;
    return openOwnFolder(m_folder).hasValue() && m_ownLock.tryLock();
}

std::vector<RecoveryFile> RecoveryFolder::takeLeftBehind()
{
    std::vector<RecoveryFile> files;
    const QDir dir(m_folder);
    // Whatever stands under such a name is offered, even what is no file
    // (it is then told and set aside, not silently passed over).
    const QFileInfoList found
        = dir.entryInfoList({QStringLiteral("recovery*.mapsmith")},
                            QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Time);
    for (const QFileInfo& info : found) {
        const QString path = info.absoluteFilePath();
        if (path == QFileInfo(m_own.path()).absoluteFilePath() || m_held.count(path))
            continue;
        auto lock = std::make_unique<OwnerLock>(lockPath(path));
        // Held by its editor: that editor is running, its work is its own.
        if (!lock->tryLock())
            continue;
        m_held.emplace(path, std::move(lock));
        files.emplace_back(path);
    }
    // Locks of editors that ended before writing anything guard nothing.
    for (const QFileInfo& info : dir.entryInfoList({QStringLiteral("recovery*.mapsmith.lock")}, QDir::Files)) {
        const QString guarded = info.absoluteFilePath().chopped(5);
        if (QFileInfo::exists(guarded) || guarded == QFileInfo(m_own.path()).absoluteFilePath())
            continue;
        OwnerLock stale(info.absoluteFilePath());
        if (stale.tryLock())
            stale.release();
    }
    return files;
}

void RecoveryFolder::release(const RecoveryFile& file)
{
    m_held.erase(QFileInfo(file.path()).absoluteFilePath());
}

void RecoveryFolder::releaseAllBut(const RecoveryFile& keep)
{
    const QString kept = QFileInfo(keep.path()).absoluteFilePath();
    for (auto it = m_held.begin(); it != m_held.end();) {
        if (it->first == kept)
            ++it;
        else
            it = m_held.erase(it);
    }
}

} // namespace mapsmith
