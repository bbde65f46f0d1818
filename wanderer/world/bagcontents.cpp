/*
 * Keeps the bag's 24 cells. Each change made through put or empty is reported to the single
 * watcher with the cell's index. Indexes outside 0 to 23 change nothing and are not reported.
 */
#include "world/bagcontents.h"

namespace world {

BagCell BagContents::cell(int i) const
{
    return isCell(i) ? m_cells[std::size_t(i)] : BagCell{};
}

void BagContents::put(int i, BagCell cell)
{
    if (!isCell(i))
        return;
    m_cells[std::size_t(i)] = std::move(cell);
    changed(i);
}

void BagContents::empty(int i, const QPixmap& emptiedPicture)
{
    if (!isCell(i))
        return;
    BagCell& target = m_cells[std::size_t(i)];
    target.Tag.clear();
    target.Picture = emptiedPicture;
    changed(i);
}

void BagContents::setUp(const QPixmap& picture, const QString& toolTip)
{
    // This goes through put, so the watcher is told 24 times, once for each cell.
    for (int i = 0; i < CellCount; ++i)
        put(i, BagCell{QString(), toolTip, picture});
}

void BagContents::clear()
{
    for (int i = 0; i < CellCount; ++i)
        put(i, BagCell{});
}

void BagContents::setWatcher(const void* owner, Watcher watcher)
{
    m_watcherOwner = owner;
    m_watcher = std::move(watcher);
}

void BagContents::dropWatcher(const void* owner)
{
    if (m_watcherOwner != owner)
        return;
    m_watcherOwner = nullptr;
    m_watcher = nullptr;
}

void BagContents::changed(int i) const
{
    // When no watcher is set, or it has been dropped, changes still happen but nobody is told.
    if (m_watcher)
        m_watcher(i);
}

} // namespace world
