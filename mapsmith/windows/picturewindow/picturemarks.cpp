/*
 * Item delegate that paints the standard icon-and-caption cell shifted down by BadgeOut pixels. It
 * then lays a frame and square badges over the corners of the decoration rectangle, chosen by
 * PictureList's role flags. sizeHint() gives every cell the same width and adds BadgeOut to the
 * base height, so the shifted cell and the badges above the icon both fit.
 */
#include "picturewindow/picturemarks.h"

#include "picturewindow/picturelist.h"

#include <QApplication>
#include <QPainter>

namespace mapsmith {

namespace {
constexpr int BadgePixels = 13;
// How far a badge stands out over the picture's corner, and the room kept for it.
constexpr int BadgeOut = 4;

// Fills a BadgePixels square at corner, outlines it in white and centres the text in it. The
// outline rect is one pixel smaller on the right and bottom because drawRect with a one-pixel pen
// covers one pixel past the rect's width and height.
void badge(QPainter* painter, QPoint corner, const QColor& colour, const QString& text)
{
    const QRect box(corner, QSize(BadgePixels, BadgePixels));
    painter->fillRect(box, colour);
    painter->setPen(QPen(Qt::white, 1));
    painter->drawRect(box.adjusted(0, 0, -1, -1));
    painter->drawText(box, Qt::AlignCenter, text);
}
} // namespace

PictureMarks::PictureMarks(int width, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_width(width)
{
}

QSize PictureMarks::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The extra BadgeOut in the height matches the downward shift made in paint().
    return QSize(m_width, QStyledItemDelegate::sizeHint(option, index).height() + BadgeOut);
}

void PictureMarks::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem below = option;
    // Frees the BadgeOut pixels above the icon for the badges that stand out over its top corners.
    below.rect.adjust(0, BadgeOut, 0, 0);
    QStyledItemDelegate::paint(painter, below, index);
    QStyleOptionViewItem shown = below;
    // initStyleOption fills in the decoration and text from the model, so that subElementRect
    // returns the place where the base paint put the icon.
    initStyleOption(&shown, index);
    const QStyle* style = shown.widget ? shown.widget->style() : QApplication::style();
    const QRect icon = style->subElementRect(QStyle::SE_ItemViewItemDecoration, &shown, shown.widget);

    painter->save();
    QFont font = painter->font();
    font.setPixelSize(10);
    font.setBold(true);
    painter->setFont(font);
    const QPoint topLeft = icon.topLeft() - QPoint(BadgeOut, BadgeOut);
    // For a 32-pixel icon spanning x 28..59, the x here is 59+1+4-13 = 51, so the badge spans
    // 51..63, four pixels past the icon's right edge.
    const QPoint topRight(icon.right() + 1 + BadgeOut - BadgePixels, icon.top() - BadgeOut);
    if (index.data(PictureList::BlocksRole).toBool()) {
        // The frame shows a blocking picture among many at a glance.
        painter->setPen(QPen(QColor(210, 20, 20), 2));
        painter->drawRect(icon.adjusted(-1, -1, 0, 0));
        badge(painter, topLeft, QColor(210, 20, 20), QStringLiteral("挡"));
    }
    // Water and blocking share the top-left corner, but PictureList reports blocking only for
    // things and water only for backgrounds, so the two never meet.
    if (index.data(PictureList::WaterRole).toBool())
        badge(painter, topLeft, QColor(30, 100, 220), QStringLiteral("水"));
    if (index.data(PictureList::FrontRole).toBool())
        badge(painter, topRight, QColor(230, 130, 0), QStringLiteral("前"));
    if (index.data(PictureList::DiffersRole).toBool())
        badge(painter, QPoint(icon.right() + 1 + BadgeOut - BadgePixels, icon.bottom() + 1 + BadgeOut - BadgePixels),
              QColor(240, 200, 0),
              QStringLiteral("!"));
    painter->restore();
}

} // namespace mapsmith
