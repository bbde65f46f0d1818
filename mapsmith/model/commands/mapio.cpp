#include "commands/mapio.h"

#include "common/core/paths.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace mapsmith {

namespace {
constexpr int ReportedLines = 3;
constexpr int ReportedLineLength = 80;
// How far a long line is followed to its end; past it no further lines are quoted.
constexpr qint64 SkippedLineBytes = qint64(1) << 20;

// Reads on to the end of the line a chunk at a time (a file of one huge
// line is never held whole). False when the line runs on past the limit.
bool skipRestOfLine(QFile& file)
{
    for (qint64 skipped = 0; skipped < SkippedLineBytes;) {
        const QByteArray chunk = file.readLine(64 * 1024);
        if (chunk.isEmpty() || chunk.endsWith('\n'))
            return true;
        skipped += chunk.size();
    }
    return false;
}

QStringList firstLines(QFile& file)
{
    QStringList lines;
    if (!file.seek(0))
        return lines;
    for (int n = 0; n < ReportedLines && !file.atEnd(); ++n) {
        QByteArray line = file.readLine(ReportedLineLength + 1);
        if (line.isEmpty())
            break;
        lines.append(QString::fromLatin1(line.left(ReportedLineLength)).trimmed());
        // A long line is shown cut; the rest of it is not a line of its own.
        if (!line.endsWith('\n') && !skipRestOfLine(file))
            break;
    }
    return lines;
}
} // namespace

std::optional<QString> editorPicture(Layer layer, const QString& id)
{
    // The editor's own picture folders: the ids of a map name files there.
    const auto path = layer == Layer::Background ? common::picturePath(u"\\pic\\", id, u".jpg")
                                                 : common::picturePath(u"\\thi\\", id, u".gif");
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

bool showsItsId(Layer layer, const QString& id)
{
    if (layer == Layer::Background && id == QStringLiteral("0"))
        return true;
    return editorPicture(layer, id).has_value();
}

std::optional<common::GameError> saveDocument(const QString& path, MapDocument& document)
{
    if (auto failure = common::writeMapFile(path, document.ids()))
        return failure;
    document.markSaved(path);
    return std::nullopt;
}

std::optional<common::GameError> readMapForEditor(const QString& path, MapFileRead& read)
{
    auto fail = [](int number, const QString& why) { return common::GameError(number, why); };
    const QFileInfo info(path);
    if (!info.exists())
        return fail(common::ErrFileNotFound, QStringLiteral("文件不存在"));
    if (info.isDir())
        return fail(common::ErrPathFileAccess, QStringLiteral("这是一个文件夹，不是地图文件"));
    if (!info.isFile())
        return fail(common::ErrPathFileAccess, QStringLiteral("这不是一个普通文件"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (file.error() == QFileDevice::PermissionsError)
            return fail(common::ErrPathFileAccess, QStringLiteral("没有读取权限"));
        return fail(common::ErrPathFileAccess, QStringLiteral("无法打开（%1）").arg(file.errorString()));
    }
    // Opening is not reading: a file that refuses its first byte (a folder
    // mounted oddly, a broken device) cannot be read at all.
    char first = 0;
    if (file.size() > 0 && file.peek(&first, 1) != 1)
        return fail(common::ErrPathFileAccess, QStringLiteral("无法读取（%1）").arg(file.errorString()));
    read.ids = common::readMapDevice(&file);
    read.firstLines = firstLines(file);
    return std::nullopt;
}

} // namespace mapsmith
