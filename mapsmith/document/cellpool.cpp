/*
 * Interns cell values: an equal value always gets the key it was first given, and new keys count
 * up from zero.
 */
#include "document/cellpool.h"

namespace mapsmith {

CellKey CellPool::intern(const CellValue& value)
{
    const auto found = m_keys.constFind(value);
    if (found != m_keys.cend())
        return *found;
    const auto key = CellKey(m_values.size());
    m_values.push_back(value);
    m_keys.insert(value, key);
    return key;
}

} // namespace mapsmith
