#pragma once
// Every distinct cell value the map or its undo history holds, each kept
// once under a small number. The undo history stores these numbers instead
// of the values, so a whole-map change costs a few kilobytes however long
// its ids are; a value nothing holds any more (its steps dropped from the
// history, the map changed) is let go and its number used again.
#include "common/core/mapfile.h"

#include <QHash>
#include <QString>

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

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
    // The number of the value, taken into the pool when new. It stays at
    // least until it has been retained and released again.
    CellKey intern(const CellValue& value);
    // Holders of a number retain it while they keep it and release it after.
    void retain(CellKey key) { ++m_holders[key]; }
    void release(CellKey key);
    // The value of a number held; stays in place while it is held.
    const CellValue& value(CellKey key) const { return m_values[key]; }
    // How many values the pool keeps.
    std::size_t size() const { return m_values.size() - m_unused.size(); }

private:
    std::deque<CellValue> m_values; // a deque: values never move, references stay good
    std::deque<std::uint32_t> m_holders;
    std::vector<CellKey> m_unused; // numbers let go, for new values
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
