/*
 * Draws each tool's 24-pixel picture with QPainter onto a transparent pixmap at run time; toolIcon
 * wraps that picture as an icon, and toolCursor wraps it as a cursor with a hot spot chosen per
 * tool. Most tools build one QPainterPath and hand it to outlined, which strokes it wide in white
 * and then fills it and strokes it thin in black. The selection picture instead draws its
 * rectangle directly with a dashed pen.
 */
#include "toolstrip/toolicons.h"

#include <QPainter>
#include <QPainterPath>

namespace mapsmith {

namespace {
constexpr int Size = 24;

void outlined(QPainter& p, const QPainterPath& path, const QColor& fill)
{
    // A white rim round a dark line: the pointer shows on dark and light cells.
    p.setBrush(Qt::NoBrush);
    // The 3-pixel white stroke goes first, so the 1-pixel black stroke drawn over its middle
    // leaves one white pixel showing on each side.
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setBrush(fill);
    p.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}
} // namespace

QPixmap toolPicture(ToolKind tool)
{
    QPixmap picture(Size, Size);
    // A new QPixmap's contents are undefined, so it is cleared to transparent before any drawing.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    switch (tool) {
    case ToolKind::Brush: {
        // A pencil, its tip at the bottom left.
        path.moveTo(2, 22);
        path.lineTo(4, 15);
        path.lineTo(16, 3);
        path.lineTo(21, 8);
        path.lineTo(9, 20);
        path.closeSubpath();
        outlined(p, path, QColor(240, 190, 40));
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(QPointF(4, 15), QPointF(9, 20));
        break;
    }
    case ToolKind::Rectangle:
        // Half-pixel coordinates centre a 1-pixel antialiased line on a pixel row, so it covers
        // one pixel instead of blurring across two.
        path.addRect(QRectF(2.5, 2.5, 16, 12));
        outlined(p, path, QColor(60, 140, 230));
        break;
    case ToolKind::Select: {
        p.setPen(QPen(Qt::white, 3));
        p.drawRect(QRectF(2.5, 2.5, 17, 13));
        // The dashes go over a solid white rectangle, so the gaps between them show white rather
        // than the cell beneath.
        QPen dashes(Qt::black, 1, Qt::DashLine);
        p.setPen(dashes);
        p.drawRect(QRectF(2.5, 2.5, 17, 13));
        break;
    }
    case ToolKind::Stamp:
        // A handle on a block.
        path.addRoundedRect(QRectF(8.5, 2.5, 7, 9), 2, 2);
        path.addRect(QRectF(3.5, 11.5, 17, 5));
        path.addRect(QRectF(2.5, 16.5, 19, 3));
        outlined(p, path, QColor(200, 80, 60));
        break;
    case ToolKind::Eraser: {
        path.moveTo(2, 16);
        path.lineTo(12, 6);
        path.lineTo(20, 14);
        path.lineTo(12, 22);
        path.lineTo(8, 22);
        path.closeSubpath();
        outlined(p, path, QColor(250, 160, 190));
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(QPointF(6, 12), QPointF(14, 20));
        break;
    }
    case ToolKind::Pick: {
        // A dropper, its tip at the bottom left.
        path.moveTo(2, 22);
        path.lineTo(3, 17);
        path.lineTo(13, 7);
        path.lineTo(17, 11);
        path.lineTo(7, 21);
        path.closeSubpath();
        path.addEllipse(QPointF(18, 6), 4, 4);
        outlined(p, path, QColor(120, 200, 120));
        break;
    }
    }
    return picture;
}

QIcon toolIcon(ToolKind tool)
{
    return QIcon(toolPicture(tool));
}

QCursor toolCursor(ToolKind tool)
{
    switch (tool) {
    case ToolKind::Brush:
    // (2, 22) is the point each of these two paths starts from, which is the drawn tip.
    case ToolKind::Pick: return QCursor(toolPicture(tool), 2, 22);
    case ToolKind::Eraser: return QCursor(toolPicture(tool), 10, 21);
    case ToolKind::Rectangle:
    case ToolKind::Select: return QCursor(toolPicture(tool), 2, 2);
    case ToolKind::Stamp: return QCursor(toolPicture(tool), 12, 12);
    }
    // Reached only for a value that no case lists, which then gets the default cursor.
    return QCursor();
}

} // namespace mapsmith
