// The map maker's tools without any window: rectangles, the selection, the
// stamp, the eraser, cut and delete, the names their steps carry, and cells
// on the clipboard (our own type and plain text).
#include "model.h"
#include "scripted_prompts.h"
#include "tools/cellblock.h"
#include "tools/clipboardcells.h"
#include "tools/erasertool.h"
#include "tools/rectangletool.h"
#include "tools/selecttool.h"
#include "tools/stamptool.h"
#include "tools/toolbox.h"

#include "support/fixtures.h"

#include <QMimeData>

#include "formats/foreignid.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

using namespace mapsmith;
using mapsmith_testing::ScriptedPrompts;
using mapsmith_testing::Unscripted;

namespace {

// Cells are numbered row by row; the cases below treat the map as 25 columns by 18 rows, so at(2,
// 3) = 3 * 25 + 2 = 77.
int at(int column, int row)
{
    return row * common::MapColumns + column;
}

class Tools : public ::testing::Test {
protected:
    // Four background pictures and three thing pictures, each with its own colour, plus the fresh
    // thing picture 0.gif and the two count files, are written before the model exists, because
    // palettes().load() reads them.
    void SetUp() override
    {
        for (int k = 1; k <= 4; ++k)
            tree.writePicture(QStringLiteral("pic/%1.jpg").arg(k), 32, 32, 0x102030u * unsigned(k));
        tree.writePicture(QStringLiteral("thi/0.gif"), 32, 32, 0xffffff);
        for (int k = 1; k <= 3; ++k)
            tree.writePicture(QStringLiteral("thi/-%1.gif").arg(k), 32, 32, 0x800000u + unsigned(k));
        tree.write(QStringLiteral("pic/块数量.txt"), "4\r\n");
        tree.write(QStringLiteral("thi/块数量.txt"), "3\r\n");
        model = std::make_unique<EditorModel>(prompts);
        model->palettes().load();
    }

    MapDocument& document() { return model->document(); }
    EditingState& editing() { return model->editing(); }
    ToolBox& toolBox() { return model->toolBox(); }
    QUndoStack& undo() { return document().undoStack(); }

    // The cells of the layer whose id is not the fresh map's.
    std::set<int> changed(Layer layer)
    {
        std::set<int> cells;
        for (int i = 0; i < common::MapCellCount; ++i) {
            // A cell counts as changed when it differs from its layer's fresh value; the condition
            // uses only ==.
            if (!(document().cell(layer, i) == document().freshValue(layer)))
                cells.insert(i);
        }
        return cells;
    }
    static std::set<int> cellsOf(const QRect& area)
    {
        std::set<int> cells;
        // Bottom and right are inclusive, as QRect keeps them: QRect(2, 3, 5, 3) gives columns 2
        // to 6 and rows 3 to 5, 15 cells.
        for (int row = area.top(); row <= area.bottom(); ++row) {
            for (int column = area.left(); column <= area.right(); ++column)
                cells.insert(at(column, row));
        }
        return cells;
    }

    // A gesture of a tool from the first cell through the others, on a layer.
    static void drag(Tool& tool, std::initializer_list<int> cells, Layer layer = Layer::Thing)
    {
        // The first cell is pressed and then entered again, as the loop enters every cell; a
        // one-cell list is press, enter the same cell, release.
        tool.press({*cells.begin(), layer});
        for (int cell : cells)
            tool.enter({cell, layer});
        tool.release();
    }

    // A block of w x h whose backgrounds are 1, 3, 4, 1, ... and things
    // -1, -2, -3, -1, ..., row by row: no cell of it is a fresh cell.
    CellBlock numberedBlock(int width, int height)
    {
        CellBlock block;
        block.width = width;
        block.height = height;
        for (int k = 0; k < width * height; ++k) {
            // "134"[k % 3] - '0' picks 1, 3, 4 in turn and the thing is -(1 + k % 3); for k = 4
            // that is background 3 and thing -2. Neither layer ever gets its fresh id, 2 or 0.
            block.background.push_back(document().valueFor(Layer::Background, QString::number("134"[k % 3] - '0')));
            block.thing.push_back(document().valueFor(Layer::Thing, QString::number(-(1 + k % 3))));
        }
        return block;
    }

    testing_support::DataTree tree;
    // No tool chooses a file, asks or tells anything.
    ScriptedPrompts prompts{Unscripted{.messages = false}};
    std::unique_ptr<EditorModel> model;
};

TEST_F(Tools, ARectangleSpansItsCornersWhicheverWayItIsDragged)
{
    struct Case {
        const char* name;
        int from;
        int to;
        QRect area;
    };
    const Case cases[] = {
        {"down right", at(2, 3), at(6, 5), QRect(2, 3, 5, 3)},
        {"up left", at(6, 5), at(2, 3), QRect(2, 3, 5, 3)},
        {"down left", at(6, 3), at(2, 5), QRect(2, 3, 5, 3)},
        {"up right", at(2, 5), at(6, 3), QRect(2, 3, 5, 3)},
        {"one cell", at(24, 17), at(24, 17), QRect(24, 17, 1, 1)},
        {"one row", at(24, 0), at(0, 0), QRect(0, 0, 25, 1)},
        {"the whole map", at(24, 17), at(0, 0), QRect(0, 0, 25, 18)},
    };
    // Thing brush 2 paints id "-2", as the check on the last corner shows.
    editing().select(Layer::Thing, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectangleTool tool(document(), editing());
        tool.press({c.from, Layer::Thing});
        // Wandering on the way changes nothing until the release.
        tool.enter({at(0, 17), Layer::Thing});
        EXPECT_TRUE(changed(Layer::Thing).empty());
        tool.enter({c.to, Layer::Thing});
        EXPECT_EQ(tool.area(), c.area);
        tool.release();
        EXPECT_EQ(changed(Layer::Thing), cellsOf(c.area));
        EXPECT_EQ(document().cell(Layer::Thing, c.to).id, QStringLiteral("-2"));
        EXPECT_TRUE(changed(Layer::Background).empty());
        ASSERT_EQ(undo().count(), 1);
        // The step's name counts the cells: the first case's 5 x 3 area gives 矩形 15 个格子.
        EXPECT_EQ(undo().text(0), QStringLiteral("矩形 %1 个格子").arg(cellsOf(c.area).size()));
        undo().undo();
        EXPECT_TRUE(changed(Layer::Thing).empty());
        // Undo and clear restore the fresh map and an empty stack, so each case starts alike.
        undo().clear();
    }
}

TEST_F(Tools, ARectangleWithABrushOfTheOtherPaletteChangesNothing)
{
    // A background brush on the thing layer makes no step; on the background layer the same drag
    // fills 4 x 4 = 16 cells.
    editing().select(Layer::Background, 3);
    RectangleTool tool(document(), editing());
    drag(tool, {at(0, 0), at(3, 3)}, Layer::Thing);
    EXPECT_EQ(undo().count(), 0);
    // On the background layer the same brush fills it.
    RectangleTool background(document(), editing());
    drag(background, {at(0, 0), at(3, 3)}, Layer::Background);
    EXPECT_EQ(changed(Layer::Background), cellsOf(QRect(0, 0, 4, 4)));
}

TEST_F(Tools, TheSelectionIsAlwaysOnTheMap)
{
    struct Case {
        const char* name;
        std::optional<QRect> asked;
        std::optional<QRect> selected;
    };
    // Asked areas are cut to the 25 x 18 map: (20, 15, 10, 10) keeps columns 20 to 24 and rows 15
    // to 17, so (20, 15, 5, 3); (-3, -2, 5, 4) reaches only to column 1 and row 1, so (0, 0, 2,
    // 2). Column 25 is past the last column, so that area selects nothing.
    const Case cases[] = {
        {"inside", QRect(3, 4, 5, 2), QRect(3, 4, 5, 2)},
        {"over the right and bottom edges", QRect(20, 15, 10, 10), QRect(20, 15, 5, 3)},
        {"over the left and top edges", QRect(-3, -2, 5, 4), QRect(0, 0, 2, 2)},
        {"larger than the map", QRect(-5, -5, 50, 50), QRect(0, 0, 25, 18)},
        {"beside the map", QRect(25, 0, 3, 3), std::nullopt},
        {"nothing", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        toolBox().setSelection(c.asked);
        EXPECT_EQ(toolBox().selection(), c.selected);
    }
    toolBox().selectAll();
    EXPECT_EQ(toolBox().selection(), QRect(0, 0, 25, 18));

    // A drag with the select tool, either way; no step.
    SelectTool select(document(), editing(), toolBox());
    // The area spans the pressed cell (7, 9) and the last one (3, 2): columns 3 to 7 and rows 2 to
    // 9, so (3, 2, 5, 8); the cell passed on the way, (5, 9), does not widen it.
    drag(select, {at(7, 9), at(5, 9), at(3, 2)});
    EXPECT_EQ(toolBox().selection(), QRect(3, 2, 5, 8));
    drag(select, {at(11, 11)});
    EXPECT_EQ(toolBox().selection(), QRect(11, 11, 1, 1));
    EXPECT_EQ(undo().count(), 0);
}

TEST_F(Tools, AStampIsPutDownWholeOrClippedAtTheEdges)
{
    const CellBlock block = numberedBlock(3, 2);
    struct Case {
        const char* name;
        int topLeft;
        QRect placed; // where the block's cells land on the map
    };
    // The 3 x 2 block is clipped at the edges: at column 23 only columns 23 and 24 fit, so 2 x 2;
    // at (24, 17) a single cell.
    const Case cases[] = {
        {"inside", at(4, 4), QRect(4, 4, 3, 2)},
        {"at the right edge", at(23, 4), QRect(23, 4, 2, 2)},
        {"at the bottom edge", at(4, 17), QRect(4, 17, 3, 1)},
        {"in the bottom-right corner", at(24, 17), QRect(24, 17, 1, 1)},
        {"at the top-left corner", at(0, 0), QRect(0, 0, 3, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StampTool stamp(document(), editing(), block);
        drag(stamp, {c.topLeft});
        EXPECT_EQ(changed(Layer::Background), cellsOf(c.placed));
        EXPECT_EQ(changed(Layer::Thing), cellsOf(c.placed));
        // The block's top-left cell lands on the pressed cell, the others
        // in the same order.
        for (int row = 0; row < c.placed.height(); ++row) {
            for (int column = 0; column < c.placed.width(); ++column) {
                const int cell = at(c.placed.left() + column, c.placed.top() + row);
                EXPECT_EQ(document().cell(Layer::Background, cell), block.value(Layer::Background, column, row));
                EXPECT_EQ(document().cell(Layer::Thing, cell), block.value(Layer::Thing, column, row));
            }
        }
        // Both layers, one step.
        ASSERT_EQ(undo().count(), 1);
        // The name counts the cells of both layers; every block cell is unlike a fresh one, so
        // inside the map it is 6 + 6 = 12.
        EXPECT_EQ(undo().text(0),
                  QStringLiteral("印章 %1 个格子").arg(changed(Layer::Background).size() + changed(Layer::Thing).size()));
        undo().undo();
        EXPECT_TRUE(changed(Layer::Background).empty());
        EXPECT_TRUE(changed(Layer::Thing).empty());
        undo().clear();
    }
}

TEST_F(Tools, TheEraserPutsBackTheFreshValueOnTheLayerOfTheStrokeOnly)
{
    // Every cell of rows 0 and 1 painted on both layers.
    for (const Layer layer : {Layer::Background, Layer::Thing}) {
        // Palette index 3 gives background "3" and thing "-3", as the expected kept ids show; the
        // two rows then hold 50 painted cells per layer.
        editing().select(layer, 3);
        RectangleTool tool(document(), editing());
        drag(tool, {at(0, 0), at(24, 1)}, layer);
    }
    // Clearing keeps the painting out of the step counts below.
    undo().clear();
    struct Case {
        Layer layer;
        const char* fresh;
        Layer other;
        const char* kept;
    };
    const Case cases[] = {
        {Layer::Background, "2", Layer::Thing, "-3"},
        {Layer::Thing, "0", Layer::Background, "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.layer));
        EraserTool eraser(document(), editing());
        drag(eraser, {at(1, 0), at(2, 0), at(3, 0), at(3, 1)}, c.layer);
        for (const int cell : {at(1, 0), at(2, 0), at(3, 0), at(3, 1)}) {
            EXPECT_EQ(document().cell(c.layer, cell), document().freshValue(c.layer));
            EXPECT_EQ(document().cell(c.layer, cell).id, QLatin1String(c.fresh));
            EXPECT_EQ(document().cell(c.other, cell).id, QLatin1String(c.kept));
        }
        // Cell (0, 0) is outside the drag and keeps its paint on both layers.
        EXPECT_EQ(document().cell(c.layer, at(0, 0)).id, c.layer == Layer::Background ? "3" : "-3");
        // The whole drag is one step.
        ASSERT_EQ(undo().count(), 1);
        EXPECT_EQ(undo().text(0), QStringLiteral("擦除 4 个格子")); // the four cells of the drag
        undo().undo();
        EXPECT_EQ(document().cell(c.layer, at(3, 1)).id, c.layer == Layer::Background ? "3" : "-3");
        undo().clear();
    }
}

TEST_F(Tools, CutCopyAndDeleteTakeBothLayersOfTheSelection)
{
    editing().select(Layer::Background, 4);
    RectangleTool background(document(), editing());
    // Background 4 covers columns and rows 0 to 4; thing -1 covers only columns and rows 1 to 2.
    drag(background, {at(0, 0), at(4, 4)}, Layer::Background);
    editing().select(Layer::Thing, 1);
    RectangleTool thing(document(), editing());
    drag(thing, {at(1, 1), at(2, 2)}, Layer::Thing);

    // Without a selection, nothing.
    EXPECT_FALSE(toolBox().copy());
    EXPECT_FALSE(toolBox().cut());
    EXPECT_EQ(toolBox().eraseSelection(), 0);

    // The selection is columns 1 to 3, rows 1 to 2. Block cell (2, 1) is map cell (3, 2):
    // background 4 and thing 0, since the thing paint stops at column 2; block cell (1, 1) is map
    // cell (2, 2), thing -1.
    toolBox().setSelection(QRect(1, 1, 3, 2));
    const auto copied = toolBox().copy();
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->width, 3);
    EXPECT_EQ(copied->height, 2);
    EXPECT_EQ(copied->value(Layer::Background, 2, 1).id, QStringLiteral("4"));
    EXPECT_EQ(copied->value(Layer::Thing, 1, 1).id, QStringLiteral("-1"));
    EXPECT_EQ(copied->value(Layer::Thing, 2, 1).id, QStringLiteral("0"));
    const int steps = undo().count();

    // The cut gives the same block as the copy and adds one step.
    const auto cut = toolBox().cut();
    EXPECT_EQ(cut, copied);
    EXPECT_EQ(undo().count(), steps + 1);
    // Six painted backgrounds and four things in the selection.
    EXPECT_EQ(undo().text(steps), QStringLiteral("剪切 10 个格子"));
    for (const int cell : cellsOf(QRect(1, 1, 3, 2))) {
        EXPECT_EQ(document().cell(Layer::Background, cell).id, QStringLiteral("2"));
        EXPECT_EQ(document().cell(Layer::Thing, cell).id, QStringLiteral("0"));
    }
    // Cut again: the cells are fresh already, no step.
    toolBox().cut();
    EXPECT_EQ(undo().count(), steps + 1);
    // Undoing the cut brings back the thing at (2, 2); the selected 25 backgrounds and 4 things
    // are then painted, so erasing all counts 29 and leaves a fresh map.
    undo().undo();
    EXPECT_EQ(document().cell(Layer::Thing, at(2, 2)).id, QStringLiteral("-1"));

    toolBox().selectAll();
    EXPECT_EQ(toolBox().eraseSelection(), 25 + 4);
    EXPECT_EQ(undo().text(undo().count() - 1), QStringLiteral("删除 29 个格子"));
    EXPECT_TRUE(changed(Layer::Background).empty());
    EXPECT_TRUE(changed(Layer::Thing).empty());
}

TEST_F(Tools, TheToolBoxStartsTheGestureOfItsToolAndKeepsTheClassicButtons)
{
    struct Case {
        ToolKind tool;
        bool byPlace;
    };
    // A stamp needs a block first.
    toolBox().setTool(ToolKind::Stamp);
    EXPECT_EQ(toolBox().tool(), ToolKind::Brush);
    toolBox().setStamp(numberedBlock(2, 2));
    EXPECT_EQ(toolBox().tool(), ToolKind::Stamp);

    for (const ToolKind kind :
         {ToolKind::Brush, ToolKind::Rectangle, ToolKind::Select, ToolKind::Stamp, ToolKind::Eraser, ToolKind::Pick}) {
        SCOPED_TRACE(int(kind));
        toolBox().setTool(kind);
        EXPECT_EQ(toolBox().tool(), kind);
        // Only the left button depends on the tool: shift with the left button always fills, the
        // right button always picks, the middle button has no gesture.
        const Gesture* left = toolBox().gestureFor(Qt::LeftButton, {});
        ASSERT_TRUE(left);
        const bool byPlace = kind == ToolKind::Rectangle || kind == ToolKind::Select || kind == ToolKind::Stamp
                          || kind == ToolKind::Eraser;
        EXPECT_EQ(left->byPlace(), byPlace);
        EXPECT_TRUE(dynamic_cast<FillTool*>(toolBox().gestureFor(Qt::LeftButton, Qt::ShiftModifier)));
        EXPECT_TRUE(dynamic_cast<PickTool*>(toolBox().gestureFor(Qt::RightButton, {})));
        EXPECT_FALSE(toolBox().gestureFor(Qt::MiddleButton, {}));
    }
    // The comma expression sets the brush first and then asks for the left-button gesture.
    EXPECT_TRUE(
        dynamic_cast<StrokeTool*>((toolBox().setTool(ToolKind::Brush), toolBox().gestureFor(Qt::LeftButton, {}))));
}

TEST_F(Tools, EveryKindOfChangeIsOneNamedStep)
{
    editing().select(Layer::Thing, 1);
    StrokeTool stroke(document(), editing());
    drag(stroke, {at(0, 0), at(1, 0), at(2, 0)});
    editing().select(Layer::Background, 3);
    // The fill is pressed once and never released, yet the step names below expect its 填充 step.
    FillTool(document(), editing()).press({at(5, 5), Layer::Background});
    editing().select(Layer::Background, 4);
    RectangleTool rectangle(document(), editing());
    drag(rectangle, {at(0, 0), at(2, 2)}, Layer::Background);
    StampTool stamp(document(), editing(), numberedBlock(2, 2));
    drag(stamp, {at(10, 10)});
    EraserTool eraser(document(), editing());
    drag(eraser, {at(10, 10), at(11, 10)});
    toolBox().setSelection(QRect(0, 0, 2, 2));
    toolBox().cut();
    toolBox().setSelection(QRect(10, 10, 2, 2));
    toolBox().eraseSelection();
    // Seven actions give seven steps in this order, each named with its cell count.
    const QStringList expected{QStringLiteral("绘制"), QStringLiteral("填充"), QStringLiteral("矩形"),
                               QStringLiteral("印章"), QStringLiteral("擦除"), QStringLiteral("剪切"),
                               QStringLiteral("删除")};
    // Each line: the step's name and how many cells it changed.
    QStringList names;
    for (int k = 0; k < undo().count(); ++k) {
        // A name splits on spaces into three words: the action, a positive count and 个格子.
        const QStringList words = undo().text(k).split(u' ');
        ASSERT_EQ(words.size(), 3) << undo().text(k).toStdString();
        EXPECT_GT(words[1].toInt(), 0);
        EXPECT_EQ(words[2], QStringLiteral("个格子"));
        names << words[0];
    }
    EXPECT_EQ(names, expected);
    // Undone one by one back to the fresh map.
    while (undo().canUndo())
        undo().undo();
    EXPECT_TRUE(changed(Layer::Background).empty());
    EXPECT_TRUE(changed(Layer::Thing).empty());
}

TEST_F(Tools, CellsGoThroughTheClipboardWithBothLayersIdsAndAsMapFileLines)
{
    CellBlock block = numberedBlock(3, 2);
    // An id no map file line can hold travels in our own type only.
    block.thing[5] = CellValue{QStringLiteral("-\"1"), QString()};
    auto valueOf = [this](Layer layer, const QString& id) { return document().valueFor(layer, id); };

    std::unique_ptr<QMimeData> data(cellsMimeData(block));
    ASSERT_TRUE(data->hasFormat(CellsMimeType));
    // Six lines, row by row, background then thing; for cell 5 the text holds "0" where our own
    // type keeps the quoted id.
    EXPECT_EQ(data->text(), QStringLiteral("\"1\",\"-1\"\r\n\"3\",\"-2\"\r\n\"4\",\"-3\"\r\n"
                                           "\"1\",\"-1\"\r\n\"3\",\"-2\"\r\n\"4\",\"0\"\r\n"));
    // Read back from our own type: the size and the quoted id come back unchanged.
    const auto back = readCells(data.get(), valueOf).block;
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(back->value(Layer::Thing, 2, 1).id, QStringLiteral("-\"1"));
    EXPECT_EQ(back->value(Layer::Background, 1, 1), block.value(Layer::Background, 1, 1));

    // Plain text alone: its size by its number of cells.
    struct Case {
        const char* name;
        QByteArray text;
        int width;
        int height;
    };
    QByteArray twentySix;
    for (int k = 0; k < 26; ++k)
        twentySix += "\"3\",\"-2\"\r\n";
    QByteArray whole;
    for (int k = 0; k < 450; ++k)
        whole += "\"4\",\"0\"\r\n";
    // Plain text sizes by line count: fewer than 25 lines make one row as wide as the count; 26
    // lines make 25 by 2; 450 make the 25 x 18 map.
    const Case cases[] = {
        {"one line", "\"3\",\"-1\"\r\n", 1, 1},
        {"three lines", "\"3\",\"-1\"\r\n\"4\",\"0\"\r\n\"1\",\"-2\"\r\n", 3, 1},
        {"26 lines", twentySix, 25, 2},
        {"a whole map file", whole, 25, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMimeData text;
        text.setText(QString::fromLatin1(c.text));
        const auto read = readCells(&text, valueOf).block;
        ASSERT_TRUE(read);
        EXPECT_EQ(read->width, c.width);
        EXPECT_EQ(read->height, c.height);
        // c.text.mid(1, 1) is the first line's background id, the character after its opening
        // quote.
        EXPECT_EQ(read->value(Layer::Background, 0, 0),
                  document().valueFor(Layer::Background, QString::fromLatin1(c.text.mid(1, 1))));
    }
    // The cells missing from a short last row read as a short map file's:
    // empty ids.
    QMimeData text;
    text.setText(QString::fromLatin1(twentySix));
    // The 26th line fills only cell 0 of row 1; cells 1 to 24 of that row read with empty ids.
    const auto read = readCells(&text, valueOf).block;
    ASSERT_TRUE(read);
    EXPECT_EQ(read->value(Layer::Thing, 0, 1).id, QStringLiteral("-2"));
    EXPECT_EQ(read->value(Layer::Background, 1, 1).id, QString());
    EXPECT_EQ(read->value(Layer::Thing, 24, 1).id, QString());

    // Nothing usable: none.
    QMimeData empty;
    EXPECT_FALSE(readCells(&empty, valueOf).block);
    QMimeData broken;
    // A payload with an empty background list and no thing list gives no block.
    broken.setData(CellsMimeType, "{\"width\":3,\"height\":2,\"background\":[]}");
    EXPECT_FALSE(readCells(&broken, valueOf).block);
    EXPECT_FALSE(readCells(nullptr, valueOf).block);
    // A null source gives no block and no reason.
    EXPECT_TRUE(readCells(nullptr, valueOf).refusal.isEmpty());
}

// Pasted ids are held to the rule for ids from outside: texts only, no
// control characters (NUL included), no longer than a cell can carry. A
// refused paste puts down nothing and says why, naming the cell.
TEST_F(Tools, PastedIdsThatNoCellShouldTakeAreRefusedWithTheReason)
{
    auto valueOf = [this](Layer layer, const QString& id) { return document().valueFor(layer, id); };
    // longId is one character over the limit and is refused; longestId is exactly at it and is
    // taken.
    const QByteArray longId(common::MaxIdChars + 1, '7');
    const QByteArray longestId(common::MaxIdChars, '7');
    struct Case {
        const char* name;
        QByteArray payload; // our own type, else nothing
        QByteArray text;    // plain text, else nothing
        const char* reasonHas; // nullptr: taken
    };
    // A 2 x 1 block whose first cell is "1" and "0" and whose second cell takes the raw JSON
    // given, so the refusals name cell 2.
    const auto payload = [](const QByteArray& background, const QByteArray& thing) {
        return "{\"width\":2,\"height\":1,\"background\":[\"1\"," + background + "],\"thing\":[\"0\"," + thing + "]}";
    };
    const Case cases[] = {
        {"a number", payload("3", "\"0\""), {}, "第 2 格的背景编号不是文字"},
        {"true", payload("\"3\"", "true"), {}, "第 2 格的物体编号不是文字"},
        {"null", payload("null", "\"0\""), {}, "不是文字"},
        {"NUL in our own type", payload("\"2\\u0000 3\"", "\"0\""), {}, "控制字符"},
        {"an escape in our own type", payload("\"\\u001b[2J\"", "\"0\""), {}, "\\x1b[2J"},
        {"too long in our own type", payload('"' + longId + '"', "\"0\""), {}, "太长"},
        {"the longest in our own type", payload('"' + longestId + '"', "\"-1\""), {}, nullptr},
        {"NUL in plain text", {}, QByteArray("\"1\",\"0\"\r\n\"-1") + '\0' + "\",\"0\"\r\n", "第 2 格的背景编号"},
        {"too long in plain text", {}, "\"1\",\"" + longId + "\"\r\n", "第 1 格的物体编号"},
        {"the longest in plain text", {}, "\"" + longestId + "\",\"0\"\r\n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMimeData data;
        // Only the non-empty source is set, so each case reads just one of the two.
        if (!c.payload.isEmpty())
            data.setData(CellsMimeType, c.payload);
        if (!c.text.isEmpty())
            data.setText(QString::fromLatin1(c.text));
        const CellsRead read = readCells(&data, valueOf);
        if (!c.reasonHas) {
            ASSERT_TRUE(read.block) << read.refusal.toStdString();
            // An accepted long id sits in the second cell in our own type and in the first cell in
            // plain text, hence index 1 or 0.
            EXPECT_EQ(read.block->value(Layer::Background, c.text.isEmpty() ? 1 : 0, 0).id.size(), common::MaxIdChars);
            continue;
        }
        EXPECT_FALSE(read.block);
        EXPECT_TRUE(read.refusal.contains(QString::fromUtf8(c.reasonHas))) << read.refusal.toStdString();
    }
}

} // namespace
