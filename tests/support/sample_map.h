#pragma once
// Sample maps for the tests of map reading: a varied complete map, files of
// any number of lines, and the ids a reader has to give for a list of fields.
#include "common/core/mapfile.h"

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace testing_support {

using MapCellIds = std::pair<QString, QString>; // background id, thing id

// The ids of a varied, complete map: backgrounds 1 to 9, things "0" and -1 to -3.
inline MapCellIds sampleCell(int k)
{
    const QString thing = k % 4 == 0 ? QStringLiteral("0") : QStringLiteral("-%1").arg(k % 4);
    return {QString::number(1 + k % 9), thing};
}

// One line of a map file, quoted as the editor writes it or not.
inline QByteArray mapLine(const MapCellIds& cell, bool quoted = true)
{
    const QByteArray bg = cell.first.toLatin1();
    const QByteArray thing = cell.second.toLatin1();
    return quoted ? "\"" + bg + "\",\"" + thing + "\"\r\n" : bg + "," + thing + "\r\n";
}

// The first `lines` cells of the sample map.
inline QByteArray sampleMap(int lines, bool quoted = true)
{
    QByteArray out;
    for (int k = 0; k < lines; ++k)
        out += mapLine(sampleCell(k), quoted);
    return out;
}

// The fields of the first `cells` cells of the sample map, in order.
inline std::vector<QString> sampleFields(int cells)
{
    std::vector<QString> fields;
    for (int k = 0; k < cells; ++k) {
        fields.push_back(sampleCell(k).first);
        fields.push_back(sampleCell(k).second);
    }
    return fields;
}

// The cells' expected ids from the fields of a file, paired strictly in order.
inline common::MapIds pairFields(const std::vector<QString>& fields)
{
    common::MapIds ids;
    for (int k = 0; k < common::MapCellCount; ++k) {
        if (2 * k < int(fields.size()))
            ids.background[k] = fields[2 * k];
        if (2 * k + 1 < int(fields.size()))
            ids.thing[k] = fields[2 * k + 1];
    }
    return ids;
}

inline std::vector<QString> withInserted(std::vector<QString> fields, std::size_t at, const QString& extra)
{
    fields.insert(fields.begin() + std::ptrdiff_t(at), extra);
    return fields;
}

// A complete map whose first cells hold the given ids (written as UTF-8,
// whatever they are) and every other cell "7", "0".
inline QByteArray quotedMap(const std::vector<MapCellIds>& cells)
{
    QByteArray out;
    for (int k = 0; k < common::MapCellCount; ++k) {
        const auto& [bg, thing] = k < int(cells.size()) ? cells[std::size_t(k)] : MapCellIds{"7", "0"};
        out += "\"" + bg.toUtf8() + "\",\"" + thing.toUtf8() + "\"\r\n";
    }
    return out;
}

} // namespace testing_support
