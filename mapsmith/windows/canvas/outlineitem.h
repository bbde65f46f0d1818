#pragma once
// A coloured outline on the canvas with a tooltip. Only its band along the
// edges counts as the item, so the cell inside keeps its own tooltip and the
// clicks reach the cells (it takes none).
#include "common/widgets/stage.h"

#include <QColor>
#include <QPainterPath>

namespace mapsmith {

class OutlineItem : public common::StageItem {
public:
    // Band: how far the item reaches inward from its edges, in pixels.
    static constexpr qreal Band = 5;

    OutlineItem(const QRectF& place, const QColor& colour, Qt::PenStyle style, const QString& tip);

    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QColor m_colour;
    Qt::PenStyle m_style;
};

} // namespace mapsmith
