#pragma once
// One picture palette of the tool window: entry k in column k mod 18 and row
// k div 18, 480 twips apart. The palette lies in an area of the window that
// scrolls when its rows do not fit, so any number of entries keeps a place
// and stays clickable.
// An entry shows its picture at the picture's own size.
#include "common/stage.h"

#include <QRect>

#include <functional>
#include <vector>

class QScrollArea;
class QWidget;

namespace mapsmith {

class Palette {
public:
    static constexpr int Columns = 18;
    static constexpr int EntryTwips = 480;
    static constexpr int RowsWithoutScrolling = 3;

    // An area of the window (in pixels) holding entries 0 to count; entry 0
    // is made here, with no picture and an empty tag.
    Palette(QWidget* window, QRect area, int count);

    // Where entry k lies in the palette, in twips.
    static QPoint placeTwips(int k);

    // Entry k with the picture read from path, which becomes its tag
    // (throws GameError when the picture cannot be read).
    void loadEntry(int k, const QString& path);

    // Entry k, or null when the palette has none of that index.
    common::Sprite* entry(int k) const;
    int size() const { return int(m_entries.size()); }

    QScrollArea* area() const { return m_area; }
    common::Stage* stage() const { return m_stage; }

    // Called with the entry's index.
    std::function<void(int)> onClick;
    std::function<void(int)> onDoubleClick;

private:
    QScrollArea* m_area;
    common::Stage* m_stage;
    std::vector<common::Sprite*> m_entries;
};

} // namespace mapsmith
