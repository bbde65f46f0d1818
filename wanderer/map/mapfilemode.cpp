#include "map/mapfilemode.h"

#include "common/mapfile.h"
#include "common/regularfile.h"

#include <QFile>
#include <QFileInfo>

namespace mapfilemode {

namespace {
std::optional<Request>& slot()
{
    static std::optional<Request> request;
    return request;
}

// Digits only, so "+3", " 3", "3.0" and "0x3" are refused rather than guessed at.
std::optional<int> cellNumber(const QString& text)
{
    if (text.isEmpty() || text.size() > 3)
        return std::nullopt;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    const int cell = text.toInt();
    if (cell >= common::MapCellCount)
        return std::nullopt;
    return cell;
}
} // namespace

Parsed fromCommandLine(const common::CommandLine& line)
{
    Parsed parsed;
    const bool hasMap = line.isSet(QStringLiteral("map"));
    const bool hasCell = line.isSet(QStringLiteral("cell"));
    if (!hasMap) {
        if (hasCell)
            parsed.error = QStringLiteral("--cell 只能与 --map 一起用");
        return parsed;
    }
    const QString given = line.value(QStringLiteral("map"));
    const QFileInfo info(given);
    if (given.isEmpty()) {
        parsed.error = QStringLiteral("--map 需要一个地图文件");
        return parsed;
    }
    if (info.isDir()) {
        parsed.error = QStringLiteral("地图文件“%1”是文件夹").arg(given);
        return parsed;
    }
    if (!info.exists()) {
        parsed.error = QStringLiteral("地图文件“%1”不存在").arg(given);
        return parsed;
    }
    // Opened as every data file is: never waiting on a FIFO, refusing what
    // is not a regular file.
    QFile probe;
    if (!common::openRegularFile(probe, given)) {
        parsed.error = QStringLiteral("地图文件“%1”读不了，或不是普通文件").arg(given);
        return parsed;
    }
    Request request;
    request.file = info.absoluteFilePath();
    if (hasCell) {
        const QString text = line.value(QStringLiteral("cell"));
        const auto cell = cellNumber(text);
        if (!cell) {
            parsed.error = QStringLiteral("单元格“%1”不是 0 到 449 之间的整数").arg(text);
            return parsed;
        }
        request.cell = *cell;
    }
    parsed.request = request;
    return parsed;
}

void set(std::optional<Request> request)
{
    slot() = std::move(request);
}

const std::optional<Request>& current()
{
    return slot();
}

} // namespace mapfilemode
