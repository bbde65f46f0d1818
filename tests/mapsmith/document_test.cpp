// The map document on its own, without windows: painting, strokes, fills,
// loads and restores as undo steps, the saved state, and what it announces.
#include "document/mapdocument.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace mapsmith;

namespace {

// Builds a background value whose id is the number and whose picture is under pic/, so bg(5) is id
// "5" with "pic/5.jpg"; tests compare whole values, picture included.
CellValue bg(int id)
{
    return {QString::number(id), QStringLiteral("pic/%1.jpg").arg(id)};
}
// Builds a thing value whose id is the negated number, so th(3) is id "-3" with picture
// "thi/-3.gif"; th(0) gives id "0", the same as the file's empty thing.
CellValue th(int id)
{
    return {QString::number(-id), QStringLiteral("thi/-%1.gif").arg(id)};
}

// A map drawn as text: one character per cell, row by row, giving the
// background id; rows left out keep id 2.
MapCells drawn(std::initializer_list<const char*> rows)
{
    MapCells cells;
    // Every background cell starts as 2, so rows left out and cells past a short row's end keep
    // that id.
    cells.background.fill(bg(2));
    // The thing layer is left all "0" so fills on the background can be checked against an
    // untouched thing layer.
    cells.thing.fill(th(0));
    int r = 0;
    for (const char* row : rows) {
        // Each character minus '0' becomes the id, at index row times columns plus column; the
        // cases below put cell 26 at row 1, column 1, which takes 25 columns. A row stops at its
        // terminator or at the column count.
        for (int c = 0; row[c] && c < common::MapColumns; ++c)
            cells.background[std::size_t(r * common::MapColumns + c)] = bg(row[c] - '0');
        ++r;
    }
    return cells;
}

// Each test gets its own fresh document, so undo counts and the modified flag start from zero.
class Document : public ::testing::Test {
protected:
    // The two values are what every cell of each layer holds before any edit, as the first test
    // checks.
    MapDocument document{bg(2), th(0)};

    // Copies one layer's ids in cell order, so a fill's before and after maps can be compared cell
    // by cell.
    std::vector<QString> ids(Layer layer) const
    {
        std::vector<QString> out;
        for (int i = 0; i < common::MapCellCount; ++i)
            out.push_back(document.cell(layer, i).id);
        return out;
    }
};

TEST_F(Document, StartsFreshCleanAndOnTheThingLayer)
{
    EXPECT_EQ(document.cell(Layer::Background, 0), bg(2));
    // Cell 449 is the last of the 450 cells, so both ends of the grid start from the defaults.
    EXPECT_EQ(document.cell(Layer::Thing, 449), th(0));
    EXPECT_FALSE(document.isModified());
    EXPECT_TRUE(document.fileName().isEmpty());
    EXPECT_EQ(document.layer(), Layer::Thing);
    EXPECT_EQ(document.ids().background[0], QStringLiteral("2"));
}

TEST_F(Document, APaintIsOneStepAndAnnouncesItsCell)
{
    QSignalSpy changed(&document, &MapDocument::cellsChanged);
    document.paint(Layer::Thing, 26, th(3));
    ASSERT_EQ(changed.size(), 1);
    // The signal carries the layer first and the list of changed cell indices second.
    EXPECT_EQ(changed[0][0].value<Layer>(), Layer::Thing);
    EXPECT_EQ(changed[0][1].value<QList<int>>(), QList<int>{26});
    EXPECT_EQ(document.cell(Layer::Thing, 26), th(3));
    EXPECT_EQ(document.cell(Layer::Background, 26), bg(2));
    EXPECT_TRUE(document.isModified());
    EXPECT_EQ(document.undoStack().count(), 1);

    // The same paint again changes nothing and is no step.
    document.paint(Layer::Thing, 26, th(3));
    EXPECT_EQ(document.undoStack().count(), 1);
    // Outside the grid: nothing.
    document.paint(Layer::Thing, 450, th(3));
    // Indices 450 and -1 lie just past either end of the 0 to 449 range.
    document.paint(Layer::Thing, -1, th(3));
    EXPECT_EQ(document.undoStack().count(), 1);

    // Undoing the only step returns to the stack's starting state, which counts as clean.
    document.undoStack().undo();
    EXPECT_EQ(document.cell(Layer::Thing, 26), th(0));
    EXPECT_FALSE(document.isModified());
    document.undoStack().redo();
    EXPECT_EQ(document.cell(Layer::Thing, 26), th(3));
}

TEST_F(Document, AStrokeIsOneStepAndTheNextStrokeAnother)
{
    // Paints that share a stroke number merge into one undo step; a new number starts the next
    // step.
    const int first = document.newStroke();
    for (int i = 0; i < 25; ++i)
        document.paint(Layer::Background, i, bg(5), first);
    const int second = document.newStroke();
    document.paint(Layer::Background, 0, bg(7), second);
    document.paint(Layer::Background, 30, bg(7), second);
    // Clicks (stroke 0) are steps of their own.
    document.paint(Layer::Background, 40, bg(1));
    document.paint(Layer::Background, 41, bg(1));
    // Four steps: the 25-cell first stroke, the two-cell second stroke, and two separate clicks.
    EXPECT_EQ(document.undoStack().count(), 4);

    document.undoStack().undo();
    document.undoStack().undo();
    EXPECT_EQ(document.cell(Layer::Background, 40), bg(2));
    document.undoStack().undo(); // the second stroke: cell 0 back to 5, not 2
    EXPECT_EQ(document.cell(Layer::Background, 0), bg(5));
    EXPECT_EQ(document.cell(Layer::Background, 30), bg(2));
    document.undoStack().undo(); // the whole first stroke
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(document.cell(Layer::Background, i), bg(2)) << i;
    EXPECT_FALSE(document.isModified());
    document.undoStack().redo();
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(document.cell(Layer::Background, i), bg(5)) << i;
}

// One fill scenario: the map drawn from rows, the cell the fill starts from, and the expected
// count.
struct FillCase {
    const char* name;
    std::initializer_list<const char*> rows;
    int at;
    int changed; // how many cells take the brush 9
};

// Worked counts: the ring has 10 cells of 3 around 2 inside, so filling outside changes 450 - 12 =
// 438; the L holds cells 0 to 3, 25 and 50, six in all; in the wrap case cell 24 is a 3 and cell
// 25 is a 3, but they sit on different rows.
const FillCase fillCases[] = {
    {"the whole fresh map", {}, 200, 450},
    {"a single cell enclosed", {"222", "232", "222"}, 26, 1},
    {"a single cell in a corner", {"32", "22"}, 0, 1},
    {"the outside of a ring", {"3333", "3223", "3333"}, 449, 450 - 12},
    {"the inside of a ring", {"3333", "3223", "3333"}, 26, 2},
    {"no diagonal leak", {"32", "23"}, 0, 1},
    {"no wrap from a row's end to the next row", {"2222222222222222222222223", "3"}, 24, 1},
    {"an L across rows", {"3333", "3", "3"}, 25, 6},
};

TEST_F(Document, FillTakesThe4ConnectedRegionOfTheSameId)
{
    for (const FillCase& c : fillCases) {
        SCOPED_TRACE(c.name);
        // Each load is itself an undo step, so the step count is read after it and the fill must
        // add exactly one.
        document.load(drawn(c.rows), QString());
        const std::vector<QString> before = ids(Layer::Background);
        const int steps = document.undoStack().count();
        EXPECT_EQ(document.fill(Layer::Background, c.at, bg(9)), c.changed);
        EXPECT_EQ(document.undoStack().count(), steps + 1) << "one fill, one step";
        const std::vector<QString> after = ids(Layer::Background);
        int nines = 0;
        for (int i = 0; i < common::MapCellCount; ++i) {
            // Any cell that changed must now be 9 and must have held the start cell's old id, so
            // the fill never spills into other ids.
            if (after[std::size_t(i)] != before[std::size_t(i)]) {
                EXPECT_EQ(after[std::size_t(i)], QStringLiteral("9")) << i;
                EXPECT_EQ(before[std::size_t(i)], before[std::size_t(c.at)]) << i;
                ++nines;
            }
        }
        EXPECT_EQ(nines, c.changed);
        // A background fill leaves every thing cell at "0".
        EXPECT_EQ(ids(Layer::Thing), std::vector<QString>(450, QStringLiteral("0")));
        document.undoStack().undo();
        // Undo must restore the exact pre-fill map and redo the exact post-fill one.
        EXPECT_EQ(ids(Layer::Background), before);
        document.undoStack().redo();
        EXPECT_EQ(ids(Layer::Background), after);
    }
    // A fill with the id already there changes nothing and is no step.
    document.fill(Layer::Background, 449, bg(9));
    // The previous fill already turned cell 449's region to 9, so this second fill finds nothing
    // to change.
    const int steps = document.undoStack().count();
    EXPECT_EQ(document.fill(Layer::Background, 449, bg(9)), 0);
    EXPECT_EQ(document.undoStack().count(), steps);
}

TEST_F(Document, AFillOfEmptyIdsFromAShortLoadReachesThemAll)
{
    // Ids from 10 to 449 are empty, as after a load of a short file; empty ids form one region
    // like any other id.
    MapCells cells = drawn({});
    for (std::size_t i = 10; i < 450; ++i)
        cells.background[i] = CellValue{};
    document.load(cells, QStringLiteral("/maps/short.txt"));
    // 440 is 450 minus the ten cells that still hold 2; cell 9 stays outside the region.
    EXPECT_EQ(document.fill(Layer::Background, 449, bg(4)), 440);
    EXPECT_EQ(document.cell(Layer::Background, 9), bg(2));
}

TEST_F(Document, LoadsAreStepsAndTheSavedStateFollowsTheStack)
{
    // Counts every switch of the modified flag across loads, undos, redos and the save below.
    QSignalSpy modified(&document, &MapDocument::modifiedChanged);
    document.paint(Layer::Thing, 0, th(1));
    EXPECT_TRUE(document.isModified());

    // A load: clean, belonging to its file; undoing it brings back the
    // painted map and its (lack of a) file, modified.
    document.load(drawn({"345"}), QStringLiteral("/maps/a.txt"));
    // A load counts as a clean state for its file; the earlier thing paint is replaced by the
    // drawn map's "0".
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(document.fileName(), QStringLiteral("/maps/a.txt"));
    EXPECT_EQ(document.cell(Layer::Background, 1), bg(4));
    EXPECT_EQ(document.cell(Layer::Thing, 0), th(0));
    document.undoStack().undo();
    EXPECT_TRUE(document.isModified());
    EXPECT_TRUE(document.fileName().isEmpty());
    EXPECT_EQ(document.cell(Layer::Thing, 0), th(1));
    EXPECT_EQ(document.cell(Layer::Background, 1), bg(2));
    document.undoStack().redo();
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(document.fileName(), QStringLiteral("/maps/a.txt"));

    // Painting and undoing it comes back to the saved state.
    document.paint(Layer::Background, 3, bg(7));
    EXPECT_TRUE(document.isModified());
    document.undoStack().undo();
    EXPECT_FALSE(document.isModified());

    // A save marks the state it wrote; undoing past it is modified again.
    document.paint(Layer::Background, 3, bg(7));
    // Marks the current stack state as the saved one and takes the new file name.
    document.markSaved(QStringLiteral("/maps/b.txt"));
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(document.fileName(), QStringLiteral("/maps/b.txt"));
    document.undoStack().undo();
    EXPECT_TRUE(document.isModified());
    document.undoStack().redo();
    EXPECT_FALSE(document.isModified());
    // Each switch between clean and modified above emits once, and the last switch is to clean.
    EXPECT_GE(modified.size(), 6);
    EXPECT_FALSE(modified.back()[0].toBool());
}

TEST_F(Document, ASaveGivesEmptyThingIdsTheZeroTheFileHolds)
{
    MapCells cells = drawn({});
    // An empty thing id, which markSaved below turns into "0".
    cells.thing[5] = CellValue{};
    document.load(cells, QString());
    QSignalSpy changed(&document, &MapDocument::cellsChanged);
    document.markSaved(QStringLiteral("/maps/c.txt"));
    EXPECT_EQ(document.cell(Layer::Thing, 5).id, QStringLiteral("0"));
    ASSERT_EQ(changed.size(), 1);
    // Only cell 5 changed id during the save, so only it is announced.
    EXPECT_EQ(changed[0][1].value<QList<int>>(), QList<int>{5});
}

TEST_F(Document, ARestoreStaysModifiedUntilSaved)
{
    // A restore sets cells and file name but, unlike a load, does not mark any stack state clean.
    document.restore(drawn({"7"}), QStringLiteral("/maps/lost.txt"));
    EXPECT_TRUE(document.isModified());
    EXPECT_EQ(document.fileName(), QStringLiteral("/maps/lost.txt"));
    EXPECT_EQ(document.cell(Layer::Background, 0), bg(7));
    // No state of the stack is the saved one: neither undo nor redo makes it clean.
    document.undoStack().undo();
    EXPECT_TRUE(document.isModified());
    document.undoStack().redo();
    EXPECT_TRUE(document.isModified());
    // Only a save makes the restored map clean.
    document.markSaved(QStringLiteral("/maps/lost.txt"));
    EXPECT_FALSE(document.isModified());
}

TEST_F(Document, TheLayerSwitchIsNoEditAndUndoWorksAcrossIt)
{
    // layerChanged fires only when the layer really changes: Thing to Background and back gives
    // two signals.
    QSignalSpy layers(&document, &MapDocument::layerChanged);
    document.setLayer(Layer::Background);
    document.paint(Layer::Background, 10, bg(4));
    document.setLayer(Layer::Thing);
    document.setLayer(Layer::Thing); // no change, no announcement
    EXPECT_EQ(layers.size(), 2);
    EXPECT_EQ(document.undoStack().count(), 1);
    document.undoStack().undo();
    EXPECT_EQ(document.cell(Layer::Background, 10), bg(2));
    // Undo reverts the paint but not the layer, since the switch is no step.
    EXPECT_EQ(document.layer(), Layer::Thing);
    EXPECT_FALSE(document.isModified());
}

TEST(SameIdRegion, StopsAtTheGridsEdgesAndOtherIds)
{
    LayerCells cells;
    // All cells get id "1" with no picture; the region depends on ids only.
    cells.fill(CellValue{QStringLiteral("1"), {}});
    // A wall down column 3: the region of cell 0 is columns 0 to 2.
    for (int r = 0; r < common::MapRows; ++r)
        cells[std::size_t(r * common::MapColumns + 3)] = CellValue{QStringLiteral("2"), {}};
    const QList<int> region = sameIdRegion(cells, 0);
    EXPECT_EQ(region.size(), 3 * common::MapRows);
    const std::set<int> unique(region.begin(), region.end());
    // A cell reached by two paths must still appear once in the list.
    EXPECT_EQ(unique.size(), std::size_t(region.size())) << "each cell once";
    EXPECT_TRUE(std::all_of(region.begin(), region.end(), [](int i) { return i % common::MapColumns < 3; }));
    // A start index past the grid yields an empty region.
    EXPECT_TRUE(sameIdRegion(cells, 450).isEmpty());
}

} // namespace
