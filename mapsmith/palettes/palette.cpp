/*
 * Builds a palette as a scroll area holding a Stage with one Sprite for each entry, placed by
 * placeTwips. Each sprite forwards its click and double-click to the palette's callbacks with the
 * entry's index. loadEntry fills a sprite's picture and tag; entry checks the index.
 */
#include "palettes/palette.h"

#include <QScrollArea>

#include <algorithm>

using common::px;

namespace mapsmith {

Palette::Palette(QWidget* window, QRect area, int count)
    : m_area(new QScrollArea(window))
{
    // A negative count counts as 0, so entry 0 always exists. For example, a count of 40 gives 41
    // entries and 3 rows, while a count of 54 gives 55 entries and 4 rows, which turns the
    // scrollbar on.
    const int entries = std::max(count, 0) + 1;
    const int rows = (entries + Columns - 1) / Columns;
    // The stage covers every row, while the scroll area shows only the window region it was given.
    const QSize size(int(px(Columns * EntryTwips)), int(px(rows * EntryTwips)));

    m_area->setGeometry(area);
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Up to three rows fit the area whole; more rows than that scroll.
    m_area->setVerticalScrollBarPolicy(rows > RowsWithoutScrolling ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    m_area->setBackgroundRole(QPalette::Window);

    m_stage = new common::Stage(size);
    // The stage takes the window's background, so empty places blend with the window.
    m_stage->setBackgroundBrush(window->palette().window());
    m_area->setWidget(m_stage);

    m_entries.reserve(entries);
    for (int k = 0; k < entries; ++k) {
        auto* sprite = new common::Sprite;
        const QPoint place = placeTwips(k);
        sprite->setPos(px(place.x()), px(place.y()));
        sprite->setStretch(false);
        // The callbacks are looked up at click time, so the owner can set them after construction;
        // while unset, clicks do nothing.
        sprite->onClick = [this, k] {
            if (onClick)
                onClick(k);
        };
        sprite->onDoubleClick = [this, k] {
            if (onDoubleClick)
                onDoubleClick(k);
        };
        m_stage->add(sprite);
        m_entries.push_back(sprite);
    }
}

QPoint Palette::placeTwips(int k)
{
    // For example, entry 19 lies in column 1 and row 1, at (480, 480) twips.
    return QPoint((k % Columns) * EntryTwips, (k / Columns) * EntryTwips);
}

void Palette::loadEntry(int k, const QString& path)
{
    common::Sprite* sprite = entry(k);
    if (!sprite)
        return;
    sprite->loadPictureOrFail(path);
    // The tag is set only once loadPictureOrFail has returned.
    sprite->Tag = path;
}

common::Sprite* Palette::entry(int k) const
{
    // Negative indexes and indexes at or past the count give null instead of reading outside the
    // vector.
    if (k < 0 || k >= int(m_entries.size()))
        return nullptr;
    return m_entries[std::size_t(k)];
}

} // namespace mapsmith
