#include "common/gamefolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace common {

namespace {
bool isProgram(const QFileInfo& info)
{
    return info.isFile() && info.isExecutable();
}
} // namespace

GameLocation findGame(const QString& editorFolder)
{
    GameLocation found;
    const QString beside = QDir::cleanPath(editorFolder + QStringLiteral("/../wanderer/wanderer"));
    found.searched << beside;
    if (const QFileInfo info(beside); isProgram(info)) {
        found.program = info.absoluteFilePath();
        found.folder = info.absolutePath();
        return found;
    }
    found.searched << QStringLiteral("wanderer on PATH");
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("wanderer"));
    if (onPath.isEmpty())
        return found;
    const QFileInfo real(QFileInfo(onPath).canonicalFilePath());
    if (!isProgram(real))
        return found;
    // Some other program of that name (or a game without its data) is no
    // game: its rules and pictures would all be missing.
    if (!QFileInfo(real.absolutePath() + QStringLiteral("/bases")).isDir()) {
        found.searched.last() = QStringLiteral("wanderer on PATH (%1: no data tree \"bases\" beside it)")
                                    .arg(real.absoluteFilePath());
        return found;
    }
    found.program = real.absoluteFilePath();
    found.folder = real.absolutePath();
    return found;
}

} // namespace common
