#pragma once
// What the bag holds: 24 cells, each with the id of its item, its tooltip
// and the picture it shows. The bag screen only shows these cells; the bag
// file's loader, the screen's construction and its delete command change
// them here.
#include <QPixmap>
#include <QString>

#include <array>
#include <functional>

namespace world {

struct BagCell {
    // The item id, written plainly; empty when no item was put in or after a
    // delete.
    QString Tag;
    QString ToolTip;
    QPixmap Picture;
};

class BagContents {
public:
    static constexpr int CellCount = 24;

    // True for 0 to 23.
    static bool isCell(int i) { return i >= 0 && i < CellCount; }

    // Cell i, 0 to 23; an empty cell for any other index.
    BagCell cell(int i) const;

    // Cell i takes an item (or whatever a test puts there). Other indexes
    // change nothing.
    void put(int i, BagCell cell);
    // The delete command: no item any more and the emptied cell's picture;
    // the tooltip stays the deleted item's.
    void empty(int i, const QPixmap& emptiedPicture);
    // Every cell as a newly built bag screen shows it: no item, the given
    // picture and tooltip.
    void setUp(const QPixmap& picture, const QString& toolTip);
    // Every cell back to nothing at all, as at the start of a run.
    void clear();

    // Who shows the cells (the bag screen) is told the index of every cell
    // that changed. One watcher at a time; dropWatcher only removes the
    // watcher its owner set, so a screen going away late cannot silence the
    // one built after it.
    using Watcher = std::function<void(int)>;
    void setWatcher(const void* owner, Watcher watcher);
    void dropWatcher(const void* owner);

private:
    void changed(int i) const;

    std::array<BagCell, CellCount> m_cells;
    const void* m_watcherOwner = nullptr;
    Watcher m_watcher;
};

} // namespace world
