/*
 * Outlines the places where the game itself puts things over the map, taking their positions from
 * common::gamelayout, and adds each outline to the canvas as an overlay. Places given in twips go
 * through px to pixels, and the start cell goes through cellCorner. Each outline's tooltip names
 * the cells it covers, worked out in 32-pixel cells. One checkable action, made here, shows or
 * hides all of the outlines together.
 */
#include "canvas/gameoverlay.h"

#include "canvas/outlineitem.h"

#include "common/core/gamelayout.h"
#include "common/widgets/mapcells.h"
#include "common/core/mapfile.h"
#include "common/core/twips.h"

#include <QAction>
#include <QStringList>

#include <algorithm>

#include <cmath>

using common::px;

namespace mapsmith {

namespace {

QRectF placeInPixels(int left, int top, int width, int height)
{
    return QRectF(px(left), px(top), px(width), px(height));
}

// The cells a place on the grid covers, at least in part.
QString coveredCells(const QRectF& place)
{
    QStringList cells;
    // Any cell touched at all counts. For a place from x 40 to 80: firstColumn is floor(40/32) = 1
    // and lastColumn is ceil(80/32) - 1 = 2. A right edge exactly on a cell line, such as 64,
    // gives ceil(2) - 1 = 1, so the cell beyond that line is left out.
    const int firstColumn = int(std::floor(place.left() / 32));
    const int lastColumn = int(std::ceil(place.right() / 32)) - 1;
    const int firstRow = int(std::floor(place.top() / 32));
    const int lastRow = int(std::ceil(place.bottom() / 32)) - 1;
    // Clamped to the grid, so a place partly off the map lists only its cells on the map. A place
    // wholly off the map gives an empty string.
    for (int row = std::max(firstRow, 0); row <= std::min(lastRow, common::MapRows - 1); ++row) {
        for (int column = std::max(firstColumn, 0); column <= std::min(lastColumn, common::MapColumns - 1); ++column)
            cells << QString::number(row * common::MapColumns + column);
    }
    // The ideographic enumeration comma matches the Chinese tooltip text these lists go into.
    return cells.join(QStringLiteral("、"));
}

QString cellWithPlace(int cell)
{
    // The column is the remainder and the row is the quotient of the cell number by MapColumns.
    return QStringLiteral("格子 %1（列 %2，行 %3）")
        .arg(cell)
        .arg(cell % common::MapColumns)
        .arg(cell / common::MapColumns);
}

} // namespace

GameOverlay::GameOverlay(common::Stage& canvas, QObject* parent)
    : QObject(parent)
    , m_action(new QAction(QStringLiteral("显示游戏元素"), this))
{
    using namespace common::gamelayout;
    m_action->setCheckable(true);
    // Checked before the toggle is connected, so no handler runs here. The outlines start with
    // whatever visibility they are created with.
    m_action->setChecked(true);
    m_action->setToolTip(QStringLiteral("在画布上标出游戏自己放在地图上的东西：人物的起点、剑、返回主菜单按钮"));

    const QRectF start(common::cellCorner(StartCell), QSizeF(32, 32));
    const QRectF sword = placeInPixels(SwordLeftTwips, SwordTopTwips, SwordSizeTwips, SwordSizeTwips);
    const QRectF jump = placeInPixels(SwordJumpLeftTwips, SwordJumpTopTwips, SwordSizeTwips, SwordSizeTwips);
    // The cell holding the jump place's top-left corner, found by truncating division. The sword's
    // tooltip and the dashed outline's tooltip both name this one cell.
    const int jumpCell = int(jump.top() / 32) * common::MapColumns + int(jump.left() / 32);
    const QRectF button = placeInPixels(ReturnFace.left, ReturnFace.top, ReturnFace.width, ReturnFace.height);

    m_outlines = {
        new OutlineItem(start, QColor(0, 170, 0), Qt::SolidLine,
                        QStringLiteral("人物的起点：游戏开始时人物站在%1").arg(cellWithPlace(StartCell))),
        new OutlineItem(sword, QColor(230, 140, 0), Qt::SolidLine,
                        QStringLiteral("剑：游戏开始时放在这里，盖住格子 %1 的一部分；点击它会跳到格子 %2")
                            .arg(coveredCells(sword))
                            .arg(jumpCell)),
        new OutlineItem(jump, QColor(230, 140, 0), Qt::DashLine,
                        QStringLiteral("剑被点击后跳到这里：%1").arg(cellWithPlace(jumpCell))),
        new OutlineItem(
            button, QColor(30, 90, 230), Qt::SolidLine,
            QStringLiteral("返回主菜单按钮：游戏里盖在格子 %1 上面，人物走到这里会被它盖住").arg(coveredCells(button))),
    };
    // m_outlines keeps these pointers so the toggle can reach every outline.
    for (OutlineItem* outline : m_outlines)
        canvas.addOverlay(outline);
    // A single toggle sets the visibility of all four outlines at once.
    connect(m_action, &QAction::toggled, this, [this](bool on) {
        for (OutlineItem* outline : m_outlines)
            outline->setVisible(on);
    });
}

GameOverlay::~GameOverlay() = default;

} // namespace mapsmith
