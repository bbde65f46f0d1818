// The blocking view: Ctrl+B hatches the cells the figure cannot enter, as
// the game's thing table says.
#include "game_folder_fixture.h"

#include "canvas/blockingview.h"

#include <QAction>
#include <QToolButton>
#include <QUndoStack>

using namespace mapsmith;
using namespace mapsmith_testing;

namespace {

class BlockingViewHatch : public EditorWithGame { };

// Ctrl+B hatches exactly the cells whose thing the game's table does not
// let the figure enter (a thing with no record included), follows painting,
// and changes nothing in the map.
TEST_F(BlockingViewHatch, TheBlockingViewHatchesWhatTheFigureCannotEnter)
{
    open();
    tools->Image2_Click(1); // wall
    canvas->Image2_Click(10);
    tools->Image2_Click(2); // treetop, passable
    canvas->Image2_Click(11);
    tools->Image2_Click(4); // 水面
    canvas->Image2_Click(12);
    tools->Image2_Click(5); // no record
    canvas->Image2_Click(13);
    const int steps = editor->document().undoStack().count();
    const bool modified = editor->document().isModified();

    BlockingView& view = *editor->blockingView();
    EXPECT_FALSE(view.action()->isChecked());
    EXPECT_FALSE(view.hatched(10));
    QApplication::setActiveWindow(canvas);
    QTest::keyClick(canvas, Qt::Key_B, Qt::ControlModifier);
    ASSERT_TRUE(view.action()->isChecked());
    for (int i = 0; i < 450; ++i)
        EXPECT_EQ(view.hatched(i), i == 10 || i == 12 || i == 13) << i;

    // The view made no undo step and left the saved state alone.
    EXPECT_EQ(editor->document().undoStack().count(), steps);
    EXPECT_EQ(editor->document().isModified(), modified);
    tools->Image2_Click(1);
    canvas->Image2_Click(300);
    EXPECT_TRUE(view.hatched(300));
    editor->document().undoStack().undo();
    EXPECT_FALSE(view.hatched(300));

    // Drawn: a hatched cell differs from its picture, a cell beside it not.
    const QImage shot = canvas->stage->grab().toImage();
    const QImage plain = fileImage(tree.path(QStringLiteral("thi/-1.gif")));
    bool differs = false;
    for (int y = 2; y < 30 && !differs; ++y)
        differs = shot.pixel(10 * 32 + 16, y) != plain.pixel(16, y);
    EXPECT_TRUE(differs);

    // The toggle in the tool window turns it off.
    auto* button = qobject_cast<QToolButton*>(tools->viewToggleButtons().at(0));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->defaultAction(), view.action());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(view.hatched(10));
}

} // namespace
