// The game overlay: the game's own things outlined on the canvas at the
// game's places, with tooltips that say what they are.
#include "game_folder_fixture.h"

#include "canvas/gameoverlay.h"
#include "canvas/outlineitem.h"

#include <QAction>

using namespace mapsmith;
using namespace mapsmith_testing;

namespace {

class GameOutlines : public EditorWithGame { };

// The figure's start, the sword (where it lies and where it jumps) and the
// return button, outlined at the game's own places with their tooltips, which
// name the cell under the band first (every cell shows its index); the cells
// inside keep their index and their clicks.
TEST_F(GameOutlines, TheGamesOwnThingsAreOutlinedWithTheirTooltips)
{
    open();
    GameOverlay& overlay = *editor->gameOverlay();
    EXPECT_TRUE(overlay.action()->isChecked());
    ASSERT_EQ(overlay.outlines().size(), 4u);
    const OutlineItem* start = overlay.outlines()[0];
    const OutlineItem* sword = overlay.outlines()[1];
    const OutlineItem* jump = overlay.outlines()[2];
    const OutlineItem* button = overlay.outlines()[3];
    EXPECT_EQ(QRectF(start->pos(), start->box()), QRectF(0, 0, 32, 32));
    EXPECT_EQ(QRectF(sword->pos(), sword->box()), QRectF(217, 217, 32, 32));
    EXPECT_EQ(QRectF(jump->pos(), jump->box()), QRectF(192, 352, 32, 32));
    EXPECT_EQ(QRectF(button->pos(), button->box()), QRectF(648, 16, 112, 34));

    EXPECT_EQ(tooltipAt(canvas->stage, QPoint(2, 16)),
              QStringLiteral("0\n人物的起点：游戏开始时人物站在格子 0（列 0，行 0）"));
    EXPECT_EQ(tooltipAt(canvas->stage, QPoint(219, 230)),
              QStringLiteral("181\n剑：游戏开始时放在这里，盖住格子 156、157、181、182 的一部分；点击它会跳到格子 281"));
    EXPECT_EQ(tooltipAt(canvas->stage, QPoint(194, 360)),
              QStringLiteral("281\n剑被点击后跳到这里：格子 281（列 6，行 11）"));
    EXPECT_EQ(
        tooltipAt(canvas->stage, QPoint(700, 17)),
        QStringLiteral("21\n返回主菜单按钮：游戏里盖在格子 20、21、22、23、45、46、47、48 上面，人物走到这里会被它盖住"));
    // Inside the outline the cell's own tooltip, and a click on the outline paints the cell.
    EXPECT_EQ(tooltipAt(canvas->stage, cellPoint(0)), QStringLiteral("0"));
    tools->Image2_Click(3);
    QTest::mouseClick(canvas->stage->viewport(), Qt::LeftButton, {}, QPoint(2, 16));
    EXPECT_EQ(editor->document().cell(Layer::Thing, 0).id, QStringLiteral("-3"));

    overlay.action()->trigger();
    for (const OutlineItem* outline : overlay.outlines())
        EXPECT_FALSE(outline->isVisible());
    EXPECT_EQ(tooltipAt(canvas->stage, QPoint(2, 16)), QStringLiteral("0"));
    QToolTip::hideText();
}

} // namespace
