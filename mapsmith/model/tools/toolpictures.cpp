/*
 * Draws each tool's picture by passing a drawing routine to drawn, which makes a transparent,
 * antialiased Size by Size pixmap, paints into it and returns it. Most routines build one closed
 * path and hand it to outlined, which strokes it twice: first a wide white line, then the fill and
 * a thin black line over it. Some routines then add a plain black line on top of the filled shape.
 * The selection picture skips the path and draws its rectangle twice directly.
 */
#include "tools/toolpictures.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace mapsmith {

namespace {
// The coordinates in every drawing routine below assume this 24-pixel square.
constexpr int Size = 24;

// The pixmap starts transparent, so only the strokes show over the cells; antialiasing smooths the
// diagonal edges.
QPixmap drawn(const std::function<void(QPainter&)>& draw)
{
    QPixmap picture(Size, Size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return picture;
}

// The fill brush is set only for the second pass, so the white stroke is drawn without filling.
// The 3-pixel white pen under the 1-pixel black one leaves about one pixel of white on each side
// of the dark line.
void outlined(QPainter& p, const QPainterPath& path, const QColor& fill)
{
    // A white rim round a dark line: the pointer shows on dark and light cells.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setBrush(fill);
    p.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}
} // namespace

QPixmap pencilPicture()
{
    return drawn([](QPainter& p) {
        QPainterPath path;
        path.moveTo(2, 22);
        path.lineTo(4, 15);
        path.lineTo(16, 3);
        path.lineTo(21, 8);
        path.lineTo(9, 20);
        path.closeSubpath();
        outlined(p, path, QColor(240, 190, 40));
        p.setPen(QPen(Qt::black, 1));
        // Drawn after outlined so the line sits on top of the fill, marking off the bottom-left
        // end of the body.
        p.drawLine(QPointF(4, 15), QPointF(9, 20));
    });
}

QPixmap rectanglePicture()
{
    return drawn([](QPainter& p) {
        QPainterPath path;
        // The .5 offsets put 1-pixel lines on pixel centres, so antialiasing keeps them sharp
        // instead of spreading each over two pixels.
        path.addRect(QRectF(2.5, 2.5, 16, 12));
        outlined(p, path, QColor(60, 140, 230));
    });
}

QPixmap selectionPicture()
{
    return drawn([](QPainter& p) {
        // The same rectangle goes down twice, white and solid, then black and dashed, so the gaps
        // between the dashes show white.
        p.setPen(QPen(Qt::white, 3));
        p.drawRect(QRectF(2.5, 2.5, 17, 13));
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        p.drawRect(QRectF(2.5, 2.5, 17, 13));
    });
}

QPixmap stampPicture()
{
    return drawn([](QPainter& p) {
        QPainterPath path;
        // All three rectangles share one path, so outlined rims and fills them as one shape in one
        // colour.
        path.addRoundedRect(QRectF(8.5, 2.5, 7, 9), 2, 2);
        path.addRect(QRectF(3.5, 11.5, 17, 5));
        path.addRect(QRectF(2.5, 16.5, 19, 3));
        outlined(p, path, QColor(200, 80, 60));
    });
}

QPixmap eraserPicture()
{
    return drawn([](QPainter& p) {
        QPainterPath path;
        path.moveTo(2, 16);
        path.lineTo(12, 6);
        path.lineTo(20, 14);
        path.lineTo(12, 22);
        path.lineTo(8, 22);
        path.closeSubpath();
        outlined(p, path, QColor(250, 160, 190));
        p.setPen(QPen(Qt::black, 1));
        // Like the pencil's line, this comes after the fill so it stays visible across the body.
        p.drawLine(QPointF(6, 12), QPointF(14, 20));
    });
}

QPixmap dropperPicture()
{
    return drawn([](QPainter& p) {
        QPainterPath path;
        path.moveTo(2, 22);
        path.lineTo(3, 17);
        path.lineTo(13, 7);
        path.lineTo(17, 11);
        path.lineTo(7, 21);
        path.closeSubpath();
        // The circle is a second subpath of the same path, so it gets the same rim and fill as the
        // body.
        path.addEllipse(QPointF(18, 6), 4, 4);
        outlined(p, path, QColor(120, 200, 120));
    });
}

} // namespace mapsmith
