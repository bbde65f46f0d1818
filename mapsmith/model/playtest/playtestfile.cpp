/*
 * Keeps one play-test map file in a private temporary folder that is made on the first write.
 * name() only records the file name; write() turns it into a path, drops the file of an earlier
 * name and writes the ids; remove() drops the folder and the path together, so the next write
 * makes a fresh folder.
 */
#include "playtest/playtestfile.h"

#include "common/core/elide.h"
#include "common/core/regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace mapsmith {

namespace {
const QString NewMapName = QStringLiteral("新地图.txt");
}

QString playTestParent()
{
    // QDir::tempPath() is $TMPDIR made canonical: empty for a folder that is
    // not there, which would put the play-test folder at the root.
    const QString given = QDir::tempPath();
    const QFileInfo info(given);
    // An empty, relative, missing or unwritable temporary path sends the folder to /tmp instead.
    if (!given.isEmpty() && info.isAbsolute() && info.isDir() && info.isWritable())
        return given;
    return QStringLiteral("/tmp");
}

PlayTestFile::PlayTestFile()
    : m_name(NewMapName)
{
}

PlayTestFile::~PlayTestFile() = default;

void PlayTestFile::name(const QString& mapFile)
{
    const QString own = QFileInfo(mapFile).fileName();
    // A path with no file name in it, such as an empty one, gives the new-map name.
    m_name = own.isEmpty() ? NewMapName : own;
}

void PlayTestFile::remove()
{
    // QTemporaryDir removes its folder and contents when destroyed; clearing the path keeps the
    // next write from removing a file that is already gone.
    m_folder.reset();
    m_path.clear();
}

std::optional<common::GameError> PlayTestFile::write(const common::MapIds& ids)
{
    if (!m_folder) {
        const QString parent = playTestParent();
        auto folder = std::make_unique<QTemporaryDir>(parent + QStringLiteral("/mapsmith-playtest-XXXXXX"));
        if (!folder->isValid())
            return common::GameError(common::ErrPathFileAccess,
                                     QStringLiteral("无法在 %1 建立试玩文件夹：%2")
                                         .arg(common::elidedPath(parent),
                                              common::writeFailureReason(folder->errorString(), parent)));
        m_folder = std::move(folder);
    }
    const QString path = m_folder->filePath(m_name);
    // One play-test file at a time: the one of a map tried before goes.
    if (!m_path.isEmpty() && m_path != path)
        QFile::remove(m_path);
    // Set before writing, so path() names the attempted file even when the write fails.
    m_path = path;
    if (const auto failure = common::writeMapFile(m_path, ids))
        return common::GameError(failure->number(), QStringLiteral("试玩文件 %1 未能写入：%2")
                                                        .arg(common::elidedPath(m_path), failure->description()));
    return std::nullopt;
}

} // namespace mapsmith
