/*
 * Connects map files to the editor's cells. A load goes through readMapForEditor, which checks
 * that the path is a regular file that can be opened and read, lets common::readMapDevice parse
 * the ids, and keeps the first few lines for reports. cellsForIds then pairs each id with the
 * picture that editorPicture finds in the editor's folders. For writing, cellIds collects ids from
 * the sprites' tags, and saveDocument writes the document's ids and marks it saved only once the
 * write has succeeded.
 */
#include "commands/mapio.h"

#include "common/paths.h"
#include "common/stage.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace mapsmith {

namespace {
constexpr int ReportedLines = 3;
constexpr int ReportedLineLength = 80;

QStringList firstLines(QFile& file)
{
    QStringList lines;
    // Reads from the start, wherever parsing left the file position.
    if (!file.seek(0))
        return lines;
    for (int n = 0; n < ReportedLines && !file.atEnd(); ++n) {
        QByteArray line = file.readLine(ReportedLineLength + 1);
        if (line.isEmpty())
            break;
        // A long line is shown cut; the rest of it is not a line of its own.
        if (!line.endsWith('\n'))
            file.readLine();
        // Latin-1 turns each byte into one character, so any bytes can be shown. trimmed removes
        // the newline and the surrounding spaces.
        lines.append(QString::fromLatin1(line.left(ReportedLineLength)).trimmed());
    }
    return lines;
}
} // namespace

common::MapIds cellIds(const std::vector<common::Sprite*>& backgrounds, const std::vector<common::Sprite*>& things)
{
    common::MapIds ids;
    for (int k = 0; k < common::MapCellCount; ++k) {
        // With fewer sprites than cells, the remaining ids stay empty.
        if (k < int(backgrounds.size()))
            ids.background[k] = backgrounds[k]->Tag;
        if (k < int(things.size()))
            ids.thing[k] = things[k]->Tag;
    }
    return ids;
}

std::optional<QString> editorPicture(Layer layer, const QString& id)
{
    // Background ids name .jpg files in the background folder; thing ids name .gif files in the
    // thing folder.
    const auto path = layer == Layer::Background ? common::picturePath(EditorFolders.background, id, u".jpg")
                                                 : common::picturePath(EditorFolders.thing, id, u".gif");
    // An id that gives no path and a path with no regular file behind it both give none.
    if (!path || !QFileInfo(*path).isFile())
        return std::nullopt;
    return path;
}

MapCells cellsForIds(const common::MapIds& ids)
{
    MapCells cells;
    // A map uses few ids: each is looked up once.
    QHash<QString, QString> known[2];
    auto value = [&](Layer layer, const QString& id) {
        QHash<QString, QString>& seen = known[int(layer)];
        auto it = seen.find(id);
        if (it == seen.end())
            it = seen.insert(id, editorPicture(layer, id).value_or(QString()));
        return CellValue{id, *it};
    };
    for (std::size_t k = 0; k < std::size_t(common::MapCellCount); ++k) {
        cells.background[k] = value(Layer::Background, ids.background[k]);
        cells.thing[k] = value(Layer::Thing, ids.thing[k]);
    }
    return cells;
}

bool saveDocument(const QString& path, MapDocument& document, QString* reason)
{
    if (!common::writeMapFile(path, document.ids(), reason))
        return false;
    // Reached only after the write has succeeded, so a failed save leaves the file name and the
    // saved state unchanged.
    document.markSaved(path);
    return true;
}

std::optional<MapFileRead> readMapForEditor(const QString& path, QString* reason)
{
    auto fail = [reason](const QString& why) -> std::optional<MapFileRead> {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    const QFileInfo info(path);
    // The checks run from the broadest to the narrowest: missing, a folder, then anything else
    // that is not a regular file, such as a device.
    if (!info.exists())
        return fail(QStringLiteral("文件不存在"));
    if (info.isDir())
        return fail(QStringLiteral("这是一个文件夹，不是地图文件"));
    if (!info.isFile())
        return fail(QStringLiteral("这不是一个普通文件"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (file.error() == QFileDevice::PermissionsError)
            return fail(QStringLiteral("没有读取权限"));
        return fail(QStringLiteral("无法打开（%1）").arg(file.errorString()));
    }
    // Opening is not reading: a file that refuses its first byte (a folder
    // mounted oddly, a broken device) cannot be read at all.
    char first = 0;
    // An empty file skips this test. peek does not move the position, so parsing still starts at
    // the first byte.
    if (file.size() > 0 && file.peek(&first, 1) != 1)
        return fail(QStringLiteral("无法读取（%1）").arg(file.errorString()));
    MapFileRead read;
    read.ids = common::readMapDevice(&file);
    // Runs after parsing because firstLines seeks back to the start on its own.
    read.firstLines = firstLines(file);
    return read;
}

} // namespace mapsmith
