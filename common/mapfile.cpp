#include "common/mapfile.h"

#include "common/fields.h"
#include "common/regularfile.h"

#include <QFile>
#include <QSaveFile>

namespace common {

namespace {
MapIds readFields(FieldReader& reader)
{
    MapIds ids;
    for (int k = 0; k < MapCellCount; ++k) {
        if (auto field = reader.next())
            ids.background[k] = QString::fromLatin1(*field);
        if (auto field = reader.next())
            ids.thing[k] = QString::fromLatin1(*field);
    }
    return ids;
}
} // namespace

MapIds readMapFile(const QString& path)
{
    QFile file;
    if (!openRegularFile(file, path))
        return MapIds{};
    FieldReader reader(&file);
    return readFields(reader);
}

MapIds readMapBytes(const QByteArray& bytes)
{
    FieldReader reader(bytes);
    return readFields(reader);
}

QByteArray mapFileBytes(const MapIds& ids)
{
    QByteArray out;
    out.reserve(MapCellCount * 16);
    for (int k = 0; k < MapCellCount; ++k) {
        const QString& thing = ids.thing[k].isEmpty() ? QStringLiteral("0") : ids.thing[k];
        out += '"';
        out += ids.background[k].toLatin1();
        out += "\",\"";
        out += thing.toLatin1();
        out += "\"\r\n";
    }
    return out;
}

bool writeMapFile(const QString& path, const MapIds& ids, QString* reason)
{
    QSaveFile file(path);
    const QByteArray bytes = mapFileBytes(ids);
    // The explicit flush matters: a write that fails while commit() empties
    // the buffer (a full disk) is not seen by commit(), which would then put
    // a short or empty file in place of the old map.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() || !file.commit()) {
        if (reason)
            *reason = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

} // namespace common
