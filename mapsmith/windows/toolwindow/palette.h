#pragma once
// One picture palette of the tool window: entry k in column k mod 18 and row
// k div 18, 480 twips apart. The palette lies in an area of the window that
// scrolls when its rows do not fit, so any number of entries keeps a place
// and stays clickable.
// An entry shows its picture at the picture's own size. The selected entry
// has a clear frame, the entry under the pointer a light one.
#include "common/widgets/stage.h"

#include <QRect>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QGraphicsRectItem;
class QObject;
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
    ~Palette();
    Palette(const Palette&) = delete;
    Palette& operator=(const Palette&) = delete;

    // Where entry k lies in the palette, in twips.
    static QPoint placeTwips(int k);

    // Entry k with the picture read from path, which becomes its tag.
    void setEntry(int k, const QString& path, const QPixmap& picture);

    // Entry k, or null when the palette has none of that index.
    common::Sprite* entry(int k) const;
    int size() const { return int(m_entries.size()); }

    // Frames entry k as the selected one (-1: none).
    void setSelected(int k);
    int selected() const { return m_selected; }
    // The frames (hidden while they mark nothing).
    const QGraphicsRectItem* selectionFrame() const { return m_selectionFrame; }
    const QGraphicsRectItem* hoverFrame() const { return m_hoverFrame; }

    QScrollArea* area() const { return m_area; }
    common::Stage* stage() const { return m_stage; }

    // Called with the entry's index.
    std::function<void(int)> onClick;
    std::function<void(int)> onDoubleClick;
    // Called with the index of the entry under the pointer just before its
    // tooltip shows, so that the tooltip can be completed then.
    std::function<void(int)> beforeToolTip;

private:
    void hover(std::optional<int> k);
    std::optional<int> entryAt(QPoint viewportPoint) const;

    QScrollArea* m_area;
    common::Stage* m_stage;
    std::vector<common::Sprite*> m_entries;
    QGraphicsRectItem* m_selectionFrame;
    QGraphicsRectItem* m_hoverFrame;
    int m_selected = -1;
    std::unique_ptr<QObject> m_pointerWatch;
};

} // namespace mapsmith
