#include "game/setgamemap.h"

#include "common/core/regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace mapsmith {

QString gameMapPath(const QString& gameFolder)
{
    return QDir(gameFolder).filePath(QStringLiteral("data/maps/44.txt"));
}

int nextBackupNumber(const QString& file)
{
    const QFileInfo info(file);
    const QString prefix = info.fileName() + QLatin1Char('.');
    int highest = 0;
    QSet<int> taken;
    for (const QString& name : info.dir().entryList({prefix + QLatin1Char('*')}, QDir::AllEntries | QDir::System)) {
        const QStringView suffix = QStringView(name).mid(prefix.size());
        bool number = false;
        const int n = suffix.toInt(&number);
        // Only numbers written as this editor writes them, and small enough
        // that the next one is still small: anything else someone put there
        // ("44.txt.2147483647") is not counted on.
        if (!number || n < 1 || n > MaxBackupNumber || suffix != QString::number(n))
            continue;
        taken.insert(n);
        highest = std::max(highest, n);
    }
    if (highest < MaxBackupNumber)
        return highest + 1;
    // Every number up to the limit has been used: the first free one.
    int n = 1;
    while (taken.contains(n))
        ++n;
    return n;
}

common::Result<GameMapWritten> setGameMap(const common::MapIds& ids, const QString& gameFolder,
                                          const std::vector<common::CheckFinding>& findings)
{
    if (gameFolder.isEmpty())
        return common::GameError(common::ErrFileNotFound, QStringLiteral("没有找到游戏：地图没有写入。"));
    GameMapWritten result;
    result.path = gameMapPath(gameFolder);
    const QString shown = QDir::toNativeSeparators(result.path);
    const auto unreadable = std::count_if(findings.begin(), findings.end(), common::isUnreadable);
    // The game would stop at the first cell it cannot read as a number.
    if (unreadable > 0)
        return common::GameError(common::ErrTypeMismatch,
                                 QStringLiteral("地图检查发现游戏读不懂的地方（%1 处，见“检查地图”窗口）：没有写入 %2。")
                                     .arg(unreadable)
                                     .arg(shown));
    const QFileInfo target(result.path);
    if (!QDir().mkpath(target.absolutePath()))
        return common::GameError(common::ErrPathFileAccess,
                                 QStringLiteral("游戏的地图文件夹 %1 不能写入：地图没有写入。")
                                     .arg(QDir::toNativeSeparators(target.absolutePath())));
    // The old map is copied, not moved: until the new one is in place the
    // game still finds a whole map there.
    if (target.exists()) {
        const QString backup = result.path + QLatin1Char('.') + QString::number(nextBackupNumber(result.path));
        QFile old(result.path);
        if (!target.isFile() || !old.copy(backup))
            return common::GameError(
                common::ErrPathFileAccess,
                QStringLiteral("旧的游戏地图 %1 不能备份（%2）：地图没有写入。")
                    .arg(shown, target.isFile() ? common::writeFailureReason(old.errorString(), target.absolutePath())
                                                : QStringLiteral("不是普通文件")));
        result.backup = backup;
    }
    if (const auto failure = common::writeMapFile(result.path, ids)) {
        // Nothing changed: the copy would only be a second one of the same map.
        if (!result.backup.isEmpty())
            QFile::remove(result.backup);
        return common::GameError(failure->number(),
                                 QStringLiteral("游戏地图 %1 不能写入：%2").arg(shown, failure->description()));
    }
    return result;
}

QString GameMapWritten::message() const
{
    const QString shown = QDir::toNativeSeparators(path);
    return backup.isEmpty() ? QStringLiteral("已设为游戏地图：%1").arg(shown)
                            : QStringLiteral("已设为游戏地图：%1（旧地图保存为 %2）").arg(shown, QFileInfo(backup).fileName());
}

} // namespace mapsmith
