/*
 * Paints the tool and view overlays in scene pixels, with each cell CellPixels square: the grid
 * lines, area outlines and the stamp preview. None of them accepts mouse buttons. AreaOutline
 * holds an optional rectangle of cells and a dash phase that advance() steps. StampPreview reads
 * the block's pictures once, in setBlock, into a hash keyed by picture name; paint then looks each
 * cell's pictures up there for both layers, clipped to the grid.
 */
#include "canvas/overlays.h"

#include "common/core/pictures.h"

#include <QPainter>
#include <QPen>

namespace mapsmith {

namespace {
constexpr int CellPixels = 32;

QRectF gridRect()
{
    return QRectF(0, 0, common::MapColumns * CellPixels, common::MapRows * CellPixels);
}

// Converts cells to pixels: QRect(2, 1, 3, 2) becomes (64, 32, 96, 64).
QRectF pixelsOf(const QRect& cells)
{
    return QRectF(cells.x() * CellPixels, cells.y() * CellPixels, cells.width() * CellPixels,
                  cells.height() * CellPixels);
}
} // namespace

GridItem::GridItem()
{
    setAcceptedMouseButtons(Qt::NoButton);
}

QRectF GridItem::boundingRect() const
{
    return gridRect();
}

void GridItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // One device pixel wide at every zoom, dark enough on grass and light
    // enough not to hide the pictures.
    QPen pen(QColor(0, 0, 0, 110), 0);
    painter->setPen(pen);
    const QRectF grid = gridRect();
    // Starting at 1 and stopping before the count draws only the inner lines; the grid's outer
    // edges get none.
    for (int column = 1; column < common::MapColumns; ++column)
        painter->drawLine(QPointF(column * CellPixels, 0), QPointF(column * CellPixels, grid.height()));
    for (int row = 1; row < common::MapRows; ++row)
        painter->drawLine(QPointF(0, row * CellPixels), QPointF(grid.width(), row * CellPixels));
}

AreaOutline::AreaOutline(bool marching)
    : m_marching(marching)
{
    setAcceptedMouseButtons(Qt::NoButton);
    setVisible(false);
}

void AreaOutline::setArea(const std::optional<QRect>& cells)
{
    // An unchanged area returns early, with no geometry change or repaint.
    if (cells == m_area)
        return;
    // Must come before m_area changes, because boundingRect is computed from m_area.
    prepareGeometryChange();
    m_area = cells;
    setVisible(m_area.has_value());
}

void AreaOutline::advance()
{
    if (!m_marching || !m_area)
        return;
    // The phase runs from 0 to 7, one full period of the 4-on, 4-off dash pattern, so after eight
    // steps the dashes are back where they started.
    m_phase = (m_phase + 1) % 8;
    update();
}

QRectF AreaOutline::boundingRect() const
{
    // Grown by 2 pixels on each side around the cells, so the edge lines lie inside the repainted
    // area. With no area the rectangle is empty.
    return m_area ? pixelsOf(*m_area).adjusted(-2, -2, 2, 2) : QRectF();
}

void AreaOutline::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!m_area)
        return;
    const QRectF box = pixelsOf(*m_area).adjusted(0.5, 0.5, -0.5, -0.5);
    // Black dashes on white: seen on any picture.
    QPen white(Qt::white, 0);
    painter->setPen(white);
    painter->drawRect(box);
    QPen dashes(Qt::black, 0, Qt::CustomDashLine);
    dashes.setDashPattern({4, 4});
    // A negative offset moves the dashes one pixel along the outline at each advance. Outlines
    // that do not march keep their dashes still.
    dashes.setDashOffset(m_marching ? -m_phase : 0);
    painter->setPen(dashes);
    painter->drawRect(box);
}

StampPreview::StampPreview()
{
    setAcceptedMouseButtons(Qt::NoButton);
    setOpacity(Opacity);
    setVisible(false);
}

void StampPreview::setBlock(const std::optional<CellBlock>& block)
{
    // The bounding rectangle follows the block's size, so the scene must be told before the block
    // changes.
    prepareGeometryChange();
    m_block = block;
    // The cache is emptied for each block, so no picture from an earlier block is kept.
    m_pictures.clear();
    if (!m_block)
        return;
    for (const auto* values : {&m_block->background, &m_block->thing}) {
        for (const CellValue& value : *values) {
            // Empty names are skipped, and a name used in several cells or in both layers is read
            // only once.
            if (value.picture.isEmpty() || m_pictures.contains(value.picture))
                continue;
            // A failed read stores a null pixmap. paint then draws only the white fill for that
            // cell, and the file is not read again for this block.
            m_pictures.insert(value.picture, common::readPicture(value.picture).value_or(QPixmap()));
        }
    }
}

void StampPreview::showAt(int cell)
{
    // Cell numbers run row by row: the column is cell % MapColumns and the row is cell /
    // MapColumns, each times CellPixels.
    setPos((cell % common::MapColumns) * CellPixels, (cell / common::MapColumns) * CellPixels);
}

QRectF StampPreview::boundingRect() const
{
    if (!m_block)
        return QRectF();
    return QRectF(0, 0, m_block->width * CellPixels, m_block->height * CellPixels);
}

void StampPreview::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!m_block)
        return;
    painter->save();
    // Nothing of the block beyond the map's edges is put down: none shows.
    painter->setClipRect(mapFromScene(gridRect()).boundingRect());
    for (int row = 0; row < m_block->height; ++row) {
        for (int column = 0; column < m_block->width; ++column) {
            const QPointF at(column * CellPixels, row * CellPixels);
            // A pale translucent fill under each cell, which the item's Opacity dims further.
            painter->fillRect(QRectF(at, QSizeF(CellPixels, CellPixels)), QColor(255, 255, 255, 120));
            for (const Layer layer : {Layer::Background, Layer::Thing}) {
                // The background picture is drawn first and the thing picture over it. A name
                // missing from the hash gives a null pixmap, which is skipped.
                const QPixmap picture = m_pictures.value(m_block->value(layer, column, row).picture);
                if (!picture.isNull())
                    painter->drawPixmap(at, picture);
            }
        }
    }
    QPen frame(QColor(20, 90, 220), 0);
    painter->setPen(frame);
    painter->drawRect(boundingRect().adjusted(0.5, 0.5, -0.5, -0.5));
    painter->restore();
}

} // namespace mapsmith
