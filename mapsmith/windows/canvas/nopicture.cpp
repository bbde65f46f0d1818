#include "canvas/nopicture.h"

#include <QPainter>

namespace mapsmith {

NoPictureMark::NoPictureMark()
{
    setInputEnabled(false);
    setVisible(false);
}

void NoPictureMark::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // A pale cell crossed in red, framed: unlike any picture of the art.
    const QRectF cell = boundingRect().adjusted(0.5, 0.5, -0.5, -0.5);
    painter->save();
    painter->fillRect(cell, QColor(255, 255, 255, 170));
    QPen pen(QColor(210, 0, 0), 2);
    painter->setPen(pen);
    painter->drawRect(cell.adjusted(1, 1, -1, -1));
    painter->drawLine(cell.topLeft() + QPointF(6, 6), cell.bottomRight() - QPointF(6, 6));
    painter->drawLine(cell.topRight() + QPointF(-6, 6), cell.bottomLeft() + QPointF(6, -6));
    painter->restore();
}

} // namespace mapsmith
