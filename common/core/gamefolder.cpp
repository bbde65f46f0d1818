/*
 * Finds the game's program and judges a folder as a data tree. findGame tries the path beside the
 * editor first and the program on PATH second. It appends each place it tries to searched, so the
 * caller can report a failed search, and leaves program and folder empty unless a try succeeds.
 * dataTreeProblem runs its checks in order and returns the message of the first one that fails.
 */
#include "common/core/gamefolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace common {

namespace {
bool isProgram(const QFileInfo& info)
{
    // A folder, or a file without execute permission, fails, so only a runnable program counts.
    return info.isFile() && info.isExecutable();
}
} // namespace

GameLocation findGame(const QString& editorFolder)
{
    GameLocation found;
    // cleanPath folds the "..", so an editor folder /opt/w/editor gives /opt/w/wanderer/wanderer.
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
    // canonicalFilePath follows links, so the folder is the one the program really lives in; for a
    // dangling link it is empty, and isProgram then fails.
    const QFileInfo real(QFileInfo(onPath).canonicalFilePath());
    if (!isProgram(real))
        return found;
    // Some other program of that name (or a game without its data) is no
    // game: its rules and pictures would all be missing.
    if (!QFileInfo(real.absolutePath() + QStringLiteral("/bases")).isDir()) {
        // Replaces the PATH entry added above, so searched keeps one line per place tried.
        found.searched.last() = QStringLiteral("wanderer on PATH (%1: no data tree \"bases\" beside it)")
                                    .arg(real.absoluteFilePath());
        return found;
    }
    found.program = real.absoluteFilePath();
    found.folder = real.absolutePath();
    return found;
}

std::optional<QString> dataTreeProblem(const QString& folder)
{
    const QString shown = QDir::toNativeSeparators(folder);
    if (folder.isEmpty())
        return QStringLiteral("没有给出游戏数据文件夹");
    const QFileInfo info(folder);
    if (!info.exists())
        return QStringLiteral("游戏数据文件夹“%1”不存在").arg(shown);
    if (!info.isDir())
        return QStringLiteral("游戏数据文件夹“%1”不是文件夹").arg(shown);
    if (!info.isReadable() || !info.isExecutable())
        return QStringLiteral("游戏数据文件夹“%1”读不了").arg(shown);
    for (const char* part : {"bases/pic", "bases/thi", "bases/man"}) {
        const QFileInfo below(QDir(folder).filePath(QLatin1String(part)));
        if (!below.isDir() || !below.isReadable() || !below.isExecutable())
            return QStringLiteral("“%1”不是游戏的数据文件夹：其中没有可读的 %2").arg(shown, QLatin1String(part));
    }
    return std::nullopt;
}

} // namespace common
