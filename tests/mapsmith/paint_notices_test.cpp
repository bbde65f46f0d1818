// What a paint on the canvas tells the map maker: a brush of the other
// layer paints nothing and says why (the pointer shows it before, a bubble
// beside it after), and a fill says how many cells it changed.
#include "game_folder_fixture.h"

#include "canvas/pointerbubble.h"

#include <QPushButton>
#include <QUndoStack>

using namespace mapsmith;
using namespace mapsmith_testing;

namespace {

class PaintNotices : public EditorWithGame { };

// Each mismatch of brush and edited layer: the pointer shows it before the
// click, a click, a drag and a fill change nothing and say why, naming the
// layer button; a brush that fits paints and the notice goes.
TEST_F(PaintNotices, ABrushOfTheOtherLayerSaysWhyNothingIsPainted)
{
    open();
    EXPECT_EQ(pointer(), Qt::BitmapCursor); // brush 0 fits either layer: the brush tool's own pointer
    struct Case {
        bool editBackgrounds;
        Layer brushPalette;
        int entry;
        QString notice;
    };
    const Case cases[] = {
        {false, Layer::Background, 3, QStringLiteral("当前画笔是背景图片，正在编辑物体层 —— 点击“正在编辑”切换")},
        {true, Layer::Thing, 2, QStringLiteral("当前画笔是物体图片，正在编辑背景层 —— 点击“正在编辑”切换")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.editBackgrounds);
        if ((editor->document().layer() == Layer::Background) != c.editBackgrounds)
            QTest::mouseClick(tools->Command4, Qt::LeftButton);
        c.brushPalette == Layer::Background ? tools->Image1_Click(c.entry) : tools->Image2_Click(c.entry);
        EXPECT_EQ(pointer(), Qt::ForbiddenCursor);
        const common::MapIds before = editor->document().ids();

        QTest::mouseClick(canvas->stage->viewport(), Qt::LeftButton, {}, cellPoint(40));
        EXPECT_EQ(tools->NoticeLabel->text(), c.notice);
        editor->notices().show(QString());
        send(canvas->stage, QEvent::MouseButtonPress, cellPoint(60), Qt::LeftButton, Qt::LeftButton);
        send(canvas->stage, QEvent::MouseMove, cellPoint(63), Qt::NoButton, Qt::LeftButton);
        send(canvas->stage, QEvent::MouseButtonRelease, cellPoint(63), Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(tools->NoticeLabel->text(), c.notice);
        editor->notices().show(QString());
        shiftClick(canvas->stage, cellPoint(80));
        EXPECT_EQ(tools->NoticeLabel->text(), c.notice);

        EXPECT_EQ(editor->document().ids().background, before.background);
        EXPECT_EQ(editor->document().ids().thing, before.thing);
        EXPECT_FALSE(editor->document().isModified());

        // The switch the notice names: the pointer is the brush tool's
        // again, the notice goes, and the click paints.
        QTest::mouseClick(tools->Command4, Qt::LeftButton);
        EXPECT_EQ(pointer(), Qt::BitmapCursor);
        EXPECT_EQ(tools->NoticeLabel->text(), QString());
        QTest::mouseClick(canvas->stage->viewport(), Qt::LeftButton, {}, cellPoint(40));
        EXPECT_EQ(editor->document().cell(c.brushPalette, 40).id,
                  QString::number(c.brushPalette == Layer::Background ? c.entry : -c.entry));
        editor->document().undoStack().undo();
    }
}

// The explanation also shows where the map maker looks: in a bubble beside
// the pointer on the canvas, after a click and after a drag; it goes after a
// few seconds, and a press that paints shows none.
TEST_F(PaintNotices, APaintThatDoesNothingExplainsItselfAtThePointer)
{
    open();
    tools->Image1_Click(3); // a background brush while the thing layer is edited
    PointerBubble* bubble = canvas->Bubble1;
    ASSERT_NE(bubble, nullptr);
    EXPECT_FALSE(bubble->isVisible());
    const QString why = QStringLiteral("当前画笔是背景图片，正在编辑物体层 —— 点击“正在编辑”切换");
    struct Gesture {
        const char* name;
        int from;
        int to; // the same cell: a click
    };
    for (const Gesture& g : {Gesture{"click", 40, 40}, Gesture{"drag", 300, 304}, Gesture{"right edge", 449, 449}}) {
        SCOPED_TRACE(g.name);
        send(canvas->stage, QEvent::MouseButtonPress, cellPoint(g.from), Qt::LeftButton, Qt::LeftButton);
        send(canvas->stage, QEvent::MouseMove, cellPoint(g.to), Qt::NoButton, Qt::LeftButton);
        send(canvas->stage, QEvent::MouseButtonRelease, cellPoint(g.to), Qt::LeftButton, Qt::NoButton);
        ASSERT_TRUE(bubble->isVisible());
        EXPECT_EQ(bubble->text(), why);
        EXPECT_EQ(tools->NoticeLabel->text(), why); // and on the line under the buttons
        // Beside the press, inside the canvas window.
        const QPoint pressed = canvas->stage->viewport()->mapTo(canvas, cellPoint(g.from));
        const QRect box = bubble->geometry();
        EXPECT_TRUE(canvas->rect().contains(box)) << box.x() << "," << box.y();
        EXPECT_FALSE(box.contains(pressed)) << "the bubble leaves the pointer's cell in view";
        EXPECT_LT(std::abs(box.center().y() - pressed.y()), box.height() + 30);
        EXPECT_TRUE(box.left() > pressed.x() || box.right() < pressed.x());
        bubble->hide_Timer();
        EXPECT_FALSE(bubble->isVisible());
    }
    // A brush that fits: no bubble.
    tools->Image2_Click(2);
    QTest::mouseClick(canvas->stage->viewport(), Qt::LeftButton, {}, cellPoint(41));
    EXPECT_EQ(editor->document().cell(Layer::Thing, 41).id, QStringLiteral("-2"));
    EXPECT_FALSE(bubble->isVisible());
    // The history says how much each step changed: a drag over four cells,
    // one of which it had already painted, is one line.
    send(canvas->stage, QEvent::MouseButtonPress, cellPoint(41), Qt::LeftButton, Qt::LeftButton);
    for (const int k : {42, 43, 44})
        send(canvas->stage, QEvent::MouseMove, cellPoint(k), Qt::NoButton, Qt::LeftButton);
    send(canvas->stage, QEvent::MouseButtonRelease, cellPoint(44), Qt::LeftButton, Qt::NoButton);
    QUndoStack& history = editor->document().undoStack();
    ASSERT_EQ(history.count(), 2);
    EXPECT_EQ(history.text(0), QStringLiteral("绘制 1 个格子"));
    EXPECT_EQ(history.text(1), QStringLiteral("绘制 3 个格子"));
}

TEST_F(PaintNotices, AFillSaysHowManyCellsItChanged)
{
    open();
    tools->Image2_Click(1);
    shiftClick(canvas->stage, cellPoint(0));
    EXPECT_EQ(tools->NoticeLabel->text(), QStringLiteral("填充改变了 450 个格子"));
    tools->Image2_Click(2);
    canvas->Image2_Click(26);
    canvas->Image2_Click(27);
    shiftClick(canvas->stage, cellPoint(27));
    // The region of the pressed cell's id: the two cells painted.
    tools->Image2_Click(3);
    shiftClick(canvas->stage, cellPoint(26));
    EXPECT_EQ(tools->NoticeLabel->text(), QStringLiteral("填充改变了 2 个格子"));
    shiftClick(canvas->stage, cellPoint(26));
    EXPECT_EQ(tools->NoticeLabel->text(), QStringLiteral("填充改变了 0 个格子"));
}

} // namespace
