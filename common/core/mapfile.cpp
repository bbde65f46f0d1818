/*
 * Reads and writes map files as two quoted fields per cell. All four readers go through readFields
 * over a FieldReader, so a file, a device and bytes in memory are parsed alike. The writer filters
 * ids through fitsMapField, so that a written file reads back as idsAsWritten gives.
 */
#include "common/core/mapfile.h"

#include "common/core/fields.h"
#include "common/core/regularfile.h"

#include <QFile>
#include <QLoggingCategory>

// Map reading skips what fails; each skip is told here
// (QT_LOGGING_RULES="common.mapfile.debug=true").
Q_LOGGING_CATEGORY(lcMapFile, "common.mapfile", QtWarningMsg)

namespace common {

namespace {
MapIds readFields(FieldReader& reader, const QString& source)
{
    MapIds ids;
    for (int k = 0; k < MapCellCount; ++k) {
        auto background = reader.next();
        // The thing field is only asked for when a background came. For a file of 7 fields, cells
        // 0 to 2 are full, cell 3 gets only its background, and the loop stops there.
        auto thing = background ? reader.next() : std::nullopt;
        if (background)
            ids.background[k] = QString::fromLatin1(*background);
        if (thing) {
            ids.thing[k] = QString::fromLatin1(*thing);
            continue;
        }
        qCDebug(lcMapFile, "%s ends at cell %d of %d: the cells from here on get empty ids", qUtf8Printable(source), k,
                MapCellCount);
        break;
    }
    return ids;
}
} // namespace

MapIds readMapFile(const QString& path)
{
    return readMapFileIfReadable(path).value_or(MapIds{});
}

std::optional<MapIds> readMapFileIfReadable(const QString& path)
{
    QFile file;
    if (!openRegularFile(file, path)) {
        qCDebug(lcMapFile, "%s cannot be opened (%s): every cell gets empty ids", qUtf8Printable(path),
                qUtf8Printable(file.errorString()));
        return std::nullopt;
    }
    FieldReader reader(&file);
    MapIds ids = readFields(reader, path);
    // next() gives no sign of a failed read, so the file's error state is checked after parsing,
    // and the partly read ids are dropped.
    if (file.error() != QFileDevice::NoError) {
        qCDebug(lcMapFile, "%s could not be read to its end (%s)", qUtf8Printable(path),
                qUtf8Printable(file.errorString()));
        return std::nullopt;
    }
    return ids;
}

MapIds readMapDevice(QIODevice* device)
{
    FieldReader reader(device);
    // The label only shows in debug messages.
    return readFields(reader, QStringLiteral("the map"));
}

MapIds readMapBytes(const QByteArray& bytes)
{
    FieldReader reader(bytes);
    return readFields(reader, QStringLiteral("the map"));
}

bool fitsMapField(const QString& id)
{
    // Checks UTF-16 units: any unit above 0xff fails, each half of a surrogate pair included,
    // because toLatin1 could not keep it.
    for (const QChar c : id) {
        if (c.unicode() > 0xff || c == u'"' || c == u'\r' || c == u'\n')
            return false;
    }
    return true;
}

MapIds idsAsWritten(const MapIds& ids)
{
    MapIds out;
    for (int k = 0; k < MapCellCount; ++k) {
        if (fitsMapField(ids.background[k]))
            out.background[k] = ids.background[k];
        // Makes the same choices as mapFileBytes for each cell, so out equals what reading the
        // written file gives.
        out.thing[k] = ids.thing[k].isEmpty() || !fitsMapField(ids.thing[k]) ? QStringLiteral("0") : ids.thing[k];
    }
    return out;
}

QByteArray mapFileBytes(const MapIds& ids)
{
    QByteArray out;
    // Each line has 7 fixed bytes (four quotes, a comma, CR LF) plus its ids, so 16 per cell only
    // reserves ahead; the array still grows as needed.
    out.reserve(MapCellCount * 16);
    for (int k = 0; k < MapCellCount; ++k) {
        const QString& background = fitsMapField(ids.background[k]) ? ids.background[k] : QString();
        // An empty thing becomes "0": ids ("abc", "") give the line "abc","0" followed by CR LF.
        const QString& thing
            = ids.thing[k].isEmpty() || !fitsMapField(ids.thing[k]) ? QStringLiteral("0") : ids.thing[k];
        out += '"';
        // Nothing is lost here, since fitsMapField has ruled out every character above 0xff.
        out += background.toLatin1();
        out += "\",\"";
        out += thing.toLatin1();
        out += "\"\r\n";
    }
    return out;
}

std::optional<GameError> writeMapFile(const QString& path, const MapIds& ids)
{
    return writeFileAtomically(path, mapFileBytes(ids));
}

} // namespace common
