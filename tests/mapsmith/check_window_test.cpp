// The check window's quick fixes on the editor's map.
#include "game_folder_fixture.h"

#include "checkwindow/checkwindow.h"

#include "common/core/mapfile.h"

#include <QListWidget>
#include <QPushButton>
#include <QUndoStack>

using namespace mapsmith;
using namespace mapsmith_testing;

namespace {

class CheckWindowFixes : public EditorWithGame { };

// A painted river the figure walks on: the check window's finding offers
// its quick fix, which paints the blocking water over the whole area as one
// undo step; the finding goes, and one undo brings the river back.
TEST_F(CheckWindowFixes, OpenWaterIsCoveredWithTheBlockingWaterInOneStep)
{
    for (const char* picture : {"bases/pic/1.jpg", "bases/pic/2.jpg", "bases/thi/0.gif", "bases/thi/-3.gif",
                                "bases/thi/-4.gif"})
        writeGame(picture, "x");
    open();
    std::vector<CellEdit> land;
    for (int k = 0; k < common::MapCellCount; ++k)
        land.push_back({Layer::Background, k, editor->document().valueFor(Layer::Background, QStringLiteral("1"))});
    editor->document().edit(QStringLiteral("land"), land);
    // A river of three cells, one of them under a passable thing (flowers).
    std::vector<CellEdit> river;
    for (const int k : {30, 31, 56})
        river.push_back({Layer::Background, k, editor->document().valueFor(Layer::Background, QStringLiteral("2"))});
    river.push_back({Layer::Thing, 31, editor->document().valueFor(Layer::Thing, QStringLiteral("-3"))});
    editor->document().edit(QStringLiteral("river"), river);

    editor->showCheck();
    CheckWindow& window = editor->checkWindow();
    ASSERT_EQ(window.List1->count(), 1);
    EXPECT_TRUE(window.List1->item(0)->text().startsWith(QStringLiteral("警告 第 31 行：格子 30（列 5，行 1）：3 个水面格子")))
        << window.List1->item(0)->text().toStdString();
    // A map kept as TMX has no lines: the finding names its layer.
    editor->document().markSaved(gameDir.filePath(QStringLiteral("village.tmx")));
    editor->check().run();
    EXPECT_TRUE(window.List1->item(0)->text().startsWith(QStringLiteral("警告 图层 background：格子 30（列 5，行 1）")))
        << window.List1->item(0)->text().toStdString();
    EXPECT_FALSE(window.Command1->isEnabled()) << "nothing selected";
    EXPECT_EQ(window.Command1->text(), QStringLiteral("用“水面”覆盖"));
    window.List1->setCurrentRow(0);
    ASSERT_TRUE(window.Command1->isEnabled());
    const int steps = editor->document().undoStack().count();
    QTest::mouseClick(window.Command1, Qt::LeftButton);

    for (const int k : {30, 31, 56})
        EXPECT_EQ(editor->document().cell(Layer::Thing, k).id, QStringLiteral("-4")) << k;
    EXPECT_EQ(editor->document().cell(Layer::Thing, 32).id, QStringLiteral("0"));
    EXPECT_EQ(editor->document().undoStack().count(), steps + 1);
    EXPECT_EQ(editor->document().undoStack().text(steps), QStringLiteral("用“水面”覆盖 3 个格子"));
    editor->check().run();
    EXPECT_TRUE(editor->check().findings().empty());
    EXPECT_FALSE(window.Command1->isEnabled());

    editor->document().undoStack().undo();
    EXPECT_EQ(editor->document().cell(Layer::Thing, 30).id, QStringLiteral("0"));
    EXPECT_EQ(editor->document().cell(Layer::Thing, 31).id, QStringLiteral("-3"));
}

} // namespace
