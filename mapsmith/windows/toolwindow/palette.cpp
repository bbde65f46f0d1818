/*
 * Shows a scrolling grid of pictures, one common::Sprite per entry, placed by placeTwips on a
 * Stage that a QScrollArea on the window holds. A click on a sprite calls onClick or onDoubleClick
 * with that entry's index. A PointerWatch on the stage's viewport turns pointer moves into the
 * hover frame, using entryAt, and tooltip events into beforeToolTip. Two overlay frames mark the
 * hovered and the selected entry; hover and setSelected move a frame onto an entry's position, or
 * hide it for an index with no entry.
 */
#include "toolwindow/palette.h"

#include <QEvent>
#include <QHelpEvent>
#include <QGraphicsRectItem>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QScrollArea>

#include <algorithm>
#include <cmath>

using common::px;

namespace mapsmith {

namespace {
// Hands the pointer's moves over the palette, and its leaving, to a
// function; and a tooltip's place to another, before the tooltip is shown.
class PointerWatch : public QObject {
public:
    PointerWatch(std::function<void(std::optional<QPoint>)> moved, std::function<void(QPoint)> toolTip)
        : m_moved(std::move(moved))
        , m_toolTip(std::move(toolTip))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseMove)
            m_moved(static_cast<QMouseEvent*>(event)->position().toPoint());
        else if (event->type() == QEvent::Leave)
            m_moved(std::nullopt);
        else if (event->type() == QEvent::ToolTip)
            m_toolTip(static_cast<QHelpEvent*>(event)->pos());
        // The base filter returns false, so each event still reaches the viewport; a tooltip
        // therefore shows the text beforeToolTip has just refreshed.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(std::optional<QPoint>)> m_moved;
    std::function<void(QPoint)> m_toolTip;
};

// The palette's background: a light checker under each entry, so that a
// picture that is mostly see-through (the blocking water "水面") still shows
// what it holds and where it lies, as picture editors show transparency.
QPixmap entryBackdrop(QSize size, int entries, const QColor& window)
{
    QPixmap backdrop(size);
    backdrop.fill(window);
    QPainter painter(&backdrop);
    const int cell = int(px(Palette::EntryTwips));
    // Each cell gets a 4×4 checker; integer division can leave a thin strip of window colour at a
    // cell's right and bottom edges.
    const int square = cell / 4;
    for (int k = 0; k < entries; ++k) {
        const QPoint place = Palette::placeTwips(k);
        const QPoint origin(int(px(place.x())), int(px(place.y())));
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x)
                painter.fillRect(origin.x() + x * square, origin.y() + y * square, square, square,
                                 (x + y) % 2 == 0 ? QColor(255, 255, 255) : QColor(214, 222, 232));
        }
    }
    return backdrop;
}

QGraphicsRectItem* frame(const QPen& pen)
{
    const double size = px(Palette::EntryTwips);
    // A pen is centred on the rectangle's edge, so insetting by half its width keeps the whole
    // stroke inside the cell: a width of 3 gives a rectangle from 1.5 to size − 1.5.
    const double inset = pen.widthF() / 2;
    auto* item = new QGraphicsRectItem(inset, inset, size - 2 * inset, size - 2 * inset);
    item->setPen(pen);
    // Clicks pass through the frame to the sprite beneath it.
    item->setAcceptedMouseButtons(Qt::NoButton);
    item->setVisible(false);
    return item;
}
} // namespace

Palette::Palette(QWidget* window, QRect area, int count)
    : m_area(new QScrollArea(window))
{
    // Entries run from 0 to count inclusive, and a negative count still gives one entry; rows
    // rounds up, so with 18 columns, 37 entries need (37 + 17) / 18 = 3 rows.
    const int entries = std::max(count, 0) + 1;
    const int rows = (entries + Columns - 1) / Columns;
    const QSize size(int(px(Columns * EntryTwips)), int(px(rows * EntryTwips)));

    m_area->setGeometry(area);
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Up to three rows fit the area whole; more rows than that scroll.
    m_area->setVerticalScrollBarPolicy(rows > RowsWithoutScrolling ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    m_area->setBackgroundRole(QPalette::Window);

    m_stage = new common::Stage(size);
    // As the scene's background, the checker lies under every sprite and shows through transparent
    // pixels.
    m_stage->setBackgroundBrush(QBrush(entryBackdrop(size, entries, window->palette().window().color())));
    m_area->setWidget(m_stage);

    m_entries.reserve(entries);
    for (int k = 0; k < entries; ++k) {
        auto* sprite = new common::Sprite;
        const QPoint place = placeTwips(k);
        sprite->setPos(px(place.x()), px(place.y()));
        sprite->setStretch(false);
        // The callback is looked up at click time, so onClick may be set after construction.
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

    // The hover frame under the selection frame: the selected entry stays clearly marked.
    m_hoverFrame = m_stage->addOverlay(frame(QPen(QColor(120, 160, 230), 1)));
    // Added after the hover frame, so it is drawn above it.
    m_selectionFrame = m_stage->addOverlay(frame(QPen(QColor(220, 30, 30), 3)));
    m_pointerWatch = std::make_unique<PointerWatch>(
        [this](std::optional<QPoint> at) { hover(at ? entryAt(*at) : std::nullopt); },
        [this](QPoint at) {
            const auto k = entryAt(at);
            if (k && beforeToolTip)
                beforeToolTip(*k);
        });
    // The positions handed on are viewport coordinates, which entryAt maps into the scene, so
    // scrolling is taken into account.
    m_stage->viewport()->installEventFilter(m_pointerWatch.get());
}

Palette::~Palette()
{
    // The filter is removed while the watch still exists; deleting the area also deletes the stage
    // that setWidget gave it.
    if (m_stage)
        m_stage->viewport()->removeEventFilter(m_pointerWatch.get());
    // The area goes with the palette: the tool window makes new palettes
    // when the picture folders change.
    delete m_area;
}

void Palette::setSelected(int k)
{
    common::Sprite* chosen = entry(k);
    // An index with no entry, such as −1, hides the frame and stores −1.
    m_selected = chosen ? k : -1;
    m_selectionFrame->setVisible(chosen != nullptr);
    if (chosen)
        m_selectionFrame->setPos(chosen->pos());
}

void Palette::hover(std::optional<int> k)
{
    common::Sprite* under = k ? entry(*k) : nullptr;
    m_hoverFrame->setVisible(under != nullptr);
    if (under)
        m_hoverFrame->setPos(under->pos());
}

std::optional<int> Palette::entryAt(QPoint viewportPoint) const
{
    const QPointF at = m_stage->mapToScene(viewportPoint);
    const double size = px(EntryTwips);
    // floor rather than truncation: x = −3 with a 40-pixel cell gives column −1, which is
    // rejected, where int() would give 0.
    const int column = int(std::floor(at.x() / size));
    const int row = int(std::floor(at.y() / size));
    if (column < 0 || column >= Columns || row < 0)
        return std::nullopt;
    const int k = row * Columns + column;
    // The last row may be only partly filled, and points past its final entry belong to no entry.
    if (k >= int(m_entries.size()))
        return std::nullopt;
    return k;
}

QPoint Palette::placeTwips(int k)
{
    // With 18 columns, k = 20 lies at column 2, row 1, that is at (2·EntryTwips, EntryTwips).
    return QPoint((k % Columns) * EntryTwips, (k / Columns) * EntryTwips);
}

void Palette::setEntry(int k, const QString& path, const QPixmap& picture)
{
    common::Sprite* sprite = entry(k);
    // An index out of range is ignored.
    if (!sprite)
        return;
    sprite->setPicture(picture);
    sprite->Tag = path;
}

common::Sprite* Palette::entry(int k) const
{
    if (k < 0 || k >= int(m_entries.size()))
        return nullptr;
    return m_entries[std::size_t(k)];
}

} // namespace mapsmith
