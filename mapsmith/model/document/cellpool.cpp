/*
 * Interns cell values under reusable keys with holder counts; at zero holders, release drops the
 * value and recycles its key.
 */
#include "document/cellpool.h"

namespace mapsmith {

CellKey CellPool::intern(const CellValue& value)
{
    const auto found = m_keys.constFind(value);
    if (found != m_keys.cend())
        return *found;
    CellKey key = 0;
    if (m_unused.empty()) {
        key = CellKey(m_values.size());
        m_values.push_back(value);
        // New keys start with no holders; callers retain them.
        m_holders.push_back(0);
    } else {
        key = m_unused.back();
        m_unused.pop_back();
        m_values[key] = value;
    }
    m_keys.insert(value, key);
    return key;
}

void CellPool::release(CellKey key)
{
    if (--m_holders[key] > 0)
        return;
    m_keys.remove(m_values[key]);
    m_values[key] = CellValue();
    m_unused.push_back(key);
}

} // namespace mapsmith
