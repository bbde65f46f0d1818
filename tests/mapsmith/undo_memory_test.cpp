// The undo history of the map document stays small: cell values are kept
// once and steps refer to them by number, and past a limit the oldest steps
// go. No window is needed.
#include "document/mapdocument.h"

#include <gtest/gtest.h>

using namespace mapsmith;

namespace {

CellValue bg(int id)
{
    return {QString::number(id), QStringLiteral("pic/%1.jpg").arg(id)};
}

// Fills the whole background with a new value each time, cycling through `kinds` values.
void fillWholeMap(MapDocument& document, int times, int kinds)
{
    for (int n = 0; n < times; ++n)
        ASSERT_EQ(document.fill(Layer::Background, 0, bg(3 + n % kinds)), common::MapCellCount) << n;
}

TEST(UndoMemory, ValuesAreKeptOnceHoweverOftenTheyAreUsed)
{
    MapDocument document(bg(2), CellValue{QStringLiteral("0"), QString()});
    const std::size_t atStart = document.pool().size();
    fillWholeMap(document, 300, 3);
    EXPECT_EQ(document.pool().size(), atStart + 3) << "three values, each kept once";

    // A huge id is one value too: hundreds of paints over it and back keep
    // it once, not once per step.
    const CellValue huge{QString(1 << 20, QLatin1Char('x')), QString()};
    for (int n = 0; n < 600; ++n)
        document.paint(Layer::Thing, n % common::MapCellCount, n % 2 ? huge : CellValue{QStringLiteral("-1"), {}});
    EXPECT_EQ(document.pool().size(), atStart + 5);
    EXPECT_EQ(document.cell(Layer::Thing, 599 % common::MapCellCount).id, huge.id);
}

TEST(UndoMemory, ValuesOfStepsThatWentAreLetGo)
{
    MapDocument document(bg(2), CellValue{QStringLiteral("0"), QString()});
    // Every fill a value of its own, each with a long id: without letting
    // go, the pool would keep all of them.
    const int fills = MapDocument::UndoLimit + 500;
    for (int n = 0; n < fills; ++n) {
        const CellValue value{QString::number(n) + QString(1000, QLatin1Char('x')), QString()};
        ASSERT_EQ(document.fill(Layer::Background, 0, value), common::MapCellCount);
    }
    // The steps kept hold their values and the one before the oldest; the
    // thing layer holds its one.
    EXPECT_EQ(document.pool().size(), std::size_t(MapDocument::UndoLimit + 2));
    while (document.undoStack().canUndo())
        document.undoStack().undo();
    EXPECT_TRUE(document.cell(Layer::Background, 0)
                    .id.startsWith(QString::number(fills - MapDocument::UndoLimit - 1) + QLatin1Char('x')));
    // With the history gone, only the map's own values stay.
    document.undoStack().clear();
    EXPECT_EQ(document.pool().size(), 2u);
}

TEST(UndoMemory, TheOldestStepsGoPastTheLimitAndUndoStillComesOutRight)
{
    MapDocument document(bg(2), CellValue{QStringLiteral("0"), QString()});
    MapCells loaded;
    loaded.background.fill(bg(1));
    loaded.thing.fill(CellValue{QStringLiteral("-2"), QStringLiteral("thi/-2.gif")});
    document.load(loaded, QStringLiteral("/maps/a.txt"));
    ASSERT_FALSE(document.isModified());

    const int fills = MapDocument::UndoLimit + 500;
    fillWholeMap(document, fills, 7);
    EXPECT_EQ(document.undoStack().count(), MapDocument::UndoLimit);

    // Undone all the way: the map as it was after the steps that went,
    // which is not the saved map, so it still counts as modified.
    while (document.undoStack().canUndo())
        document.undoStack().undo();
    const int keptFrom = fills - MapDocument::UndoLimit; // fills before the oldest kept step
    EXPECT_EQ(document.cell(Layer::Background, 0), bg(3 + (keptFrom - 1) % 7));
    EXPECT_EQ(document.cell(Layer::Background, common::MapCellCount - 1), bg(3 + (keptFrom - 1) % 7));
    EXPECT_EQ(document.cell(Layer::Thing, 7).id, QStringLiteral("-2"));
    EXPECT_TRUE(document.isModified());

    // And redone all the way: the last fill again.
    while (document.undoStack().canRedo())
        document.undoStack().redo();
    EXPECT_EQ(document.cell(Layer::Background, 100), bg(3 + (fills - 1) % 7));
}

} // namespace
