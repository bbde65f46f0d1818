/*
 * A coloured outline drawn over a white one, with a tooltip. Its shape is only a band along its
 * edges, and it accepts no mouse buttons.
 */
#include "canvas/outlineitem.h"

#include <QPainter>

namespace mapsmith {

OutlineItem::OutlineItem(const QRectF& place, const QColor& colour, Qt::PenStyle style, const QString& tip)
    : m_colour(colour)
    , m_style(style)
{
    setPos(place.topLeft());
    setBox(place.size());
    setInputEnabled(false);
    // No buttons are accepted, so clicks go on to the cells below, while hovering over the band
    // still shows the tooltip.
    setAcceptedMouseButtons(Qt::NoButton);
    setToolTip(tip);
}

QPainterPath OutlineItem::shape() const
{
    QPainterPath band;
    band.setFillRule(Qt::OddEvenFill);
    band.addRect(boundingRect());
    // Odd-even fill makes a ring. For a 32 by 32 box with Band 5, the inner 22 by 22 square is
    // left out, so there the cell's own tooltip shows.
    band.addRect(boundingRect().adjusted(Band, Band, -Band, -Band));
    return band;
}

void OutlineItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->save();
    // A white line under the coloured one keeps it visible on any picture.
    const QRectF edge = boundingRect().adjusted(1.5, 1.5, -1.5, -1.5);
    painter->setPen(QPen(QColor(255, 255, 255, 200), 4));
    painter->drawRect(edge);
    // Both lines share the same edge, so the 2-pixel coloured line leaves 1 pixel of the 4-pixel
    // white line showing on each side.
    painter->setPen(QPen(m_colour, 2, m_style));
    painter->drawRect(edge);
    painter->restore();
}

} // namespace mapsmith
