#pragma once
// What the canvas draws over the cells for the tools and views: the grid of
// cell lines, the outline of an area (the selection, marching; a rectangle
// being dragged) and the stamp's translucent preview. None takes the mouse
// or hides a cell's tooltip; all are in cells of 32 pixels.
#include "tools/cellblock.h"

#include <QGraphicsItem>
#include <QHash>
#include <QPixmap>

#include <optional>

namespace mapsmith {

// The lines between the cells, over the whole grid.
class GridItem : public QGraphicsItem {
public:
    GridItem();
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
};

// A dashed outline round an area of cells; marching ones move their dashes
// a step at each advance().
class AreaOutline : public QGraphicsItem {
public:
    explicit AreaOutline(bool marching);
    // None hides the outline.
    void setArea(const std::optional<QRect>& cells);
    const std::optional<QRect>& area() const { return m_area; }
    void advance();
    int phase() const { return m_phase; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    std::optional<QRect> m_area;
    bool m_marching;
    int m_phase = 0;
};

// The stamp's cells, both layers, half see-through, with the block's
// top-left cell on the cell under the pointer.
class StampPreview : public QGraphicsItem {
public:
    static constexpr double Opacity = 0.6;

    StampPreview();
    // Reads the block's pictures (each file once); none: nothing to show.
    void setBlock(const std::optional<CellBlock>& block);
    // Puts the preview's top-left on the cell.
    void showAt(int cell);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    std::optional<CellBlock> m_block;
    QHash<QString, QPixmap> m_pictures;
};

} // namespace mapsmith
