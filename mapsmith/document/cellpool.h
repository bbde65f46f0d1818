#pragma once
// Every distinct cell value the document has held, each kept once under a
// small number. The undo history stores these numbers instead of the values,
// so a whole-map change costs a few kilobytes however long its ids are.
#include "common/mapfile.h"

#include <QHash>
#include <QString>

#include <array>
#include <cstdint>
#include <deque>

namespace mapsmith {

// What one layer of one cell holds.
struct CellValue {
    QString id;      // what a save writes ("2", "-3", "0", or empty after a short load)
    QString picture; // the file its picture is shown from; empty: no picture
    bool operator==(const CellValue&) const = default;
};

inline size_t qHash(const CellValue& value, size_t seed = 0)
{
    return qHashMulti(seed, value.id, value.picture);
}

using CellKey = std::uint32_t;

class CellPool {
public:
    // The number of the value, taken into the pool when new.
    CellKey intern(const CellValue& value);
    // The value of a number intern() gave; stays in place while the pool lives.
    const CellValue& value(CellKey key) const { return m_values[key]; }
    std::size_t size() const { return m_values.size(); }

private:
    std::deque<CellValue> m_values; // a deque: values never move, references stay good
    QHash<CellValue, CellKey> m_keys;
};

// One cell of one layer changed: its index and its values' numbers. 12 bytes.
struct CellStep {
    std::uint16_t cell = 0;
    CellKey before = 0;
    CellKey after = 0;
};

// Both layers of every cell, as numbers.
struct MapKeys {
    std::array<CellKey, common::MapCellCount> background{};
    std::array<CellKey, common::MapCellCount> thing{};
};

} // namespace mapsmith
