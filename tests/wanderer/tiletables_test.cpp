// The background and thing tables: what a good, short, missing or odd file
// leaves in ThingTable and BackgroundTable, and that the map screen reads them
// each time it is built.
#include "flow/screens.h"
#include "map/map1.h"
#include "session_fixture.h"
#include "world/gsub.h"
#include "world/session.h"

#include "common/core/mapfile.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

using testing_support::DataTree;

namespace {

// Thing table as the tests write it: a first line with the highest index, then one record per
// index of id, text, Passable and FigureOnTop.
const QString ThingTablePath = QStringLiteral("\\bases\\thi\\TID.txt");
// Background table: the same header line, then records of id, text and Flag.
const QString BackgroundTablePath = QStringLiteral("\\bases\\pic\\PID.txt");

// Each test starts from the fixture's session; tree is where the tests write and remove the files
// that LoadTileTables reads.
class TileTables : public testing_support::FreshSession {
protected:
    DataTree tree;
};

TEST_F(TileTables, ReadsEveryRecordInIndexOrder)
{
    // Header 2 means three records, indexes 0 to 2; CRLF line endings are accepted here, and the
    // later tests use bare LF.
    tree.write(ThingTablePath, "2\r\n"
                               "0,\"nothing\",-1,1\r\n"
                               "1,\"rock\",0,0\r\n"
                               "2,\"tree, tall\",1,-4\r\n");
    // A Flag of 0 reads as false and -1 as true, as in the Passable field.
    tree.write(BackgroundTablePath, "1\r\n0,\"grass\",0\r\n1,\"sand\",-1\r\n");
    GSub::LoadTileTables();

    // The table holds the header value plus one records: 2 gives size 3.
    ASSERT_EQ(world::session().ThingMaxIndex(), 2);
    ASSERT_EQ(world::session().ThingTable.size(), 3u);
    EXPECT_EQ(world::session().ThingTable[0].Text, QStringLiteral("nothing"));
    EXPECT_TRUE(world::session().ThingTable[0].Passable);
    // Passable -1 reads as true here, and FigureOnTop keeps its sign, as record 2's -4 shows.
    EXPECT_EQ(world::session().ThingTable[0].FigureOnTop, 1);
    EXPECT_EQ(world::session().ThingTable[1].Text, QStringLiteral("rock"));
    EXPECT_FALSE(world::session().ThingTable[1].Passable);
    EXPECT_EQ(world::session().ThingTable[1].FigureOnTop, 0);
    EXPECT_EQ(world::session().ThingTable[2].Text, QStringLiteral("tree, tall")); // a quoted comma stays in the text
    EXPECT_TRUE(world::session().ThingTable[2].Passable);
    EXPECT_EQ(world::session().ThingTable[2].FigureOnTop, -4);

    ASSERT_EQ(world::session().BackgroundMaxIndex(), 1);
    ASSERT_EQ(world::session().BackgroundTable.size(), 2u);
    EXPECT_EQ(world::session().BackgroundTable[0].Text, QStringLiteral("grass"));
    EXPECT_FALSE(world::session().BackgroundTable[0].Flag);
    EXPECT_EQ(world::session().BackgroundTable[1].Text, QStringLiteral("sand"));
    EXPECT_TRUE(world::session().BackgroundTable[1].Flag);
}

TEST_F(TileTables, BooleanFieldIsFalseOnlyForZero)
{
    struct Case {
        const char* field;
        bool passable;
    };
    // Any nonzero number is true; " 0 " shows that blanks around the field are ignored before it
    // is read as zero.
    for (const Case& c : {Case{"0", false}, Case{"1", true}, Case{"-1", true}, Case{"7", true}, Case{" 0 ", false}}) {
        // Header 0 means a single record, and its text x is unquoted.
        tree.write(ThingTablePath, QByteArray("0\n0,x,") + c.field + ",1\n");
        GSub::LoadTileTables();
        ASSERT_EQ(world::session().ThingTable.size(), 1u) << c.field;
        EXPECT_EQ(world::session().ThingTable[0].Passable, c.passable) << "Passable field \"" << c.field << '"';
    }
}

TEST_F(TileTables, ShortFileLeavesTheMissingRecordsEmptyAndImpassable)
{
    // The header promises six records but the file holds three; the size still follows the header.
    tree.write(ThingTablePath, "5\n0,a,1,1\n1,b,1,0\n2,c,-1,2\n");
    GSub::LoadTileTables();

    ASSERT_EQ(world::session().ThingMaxIndex(), 5);
    ASSERT_EQ(world::session().ThingTable.size(), 6u);
    EXPECT_EQ(world::session().ThingTable[2].Text, QStringLiteral("c"));
    EXPECT_TRUE(world::session().ThingTable[2].Passable);
    // Records 3 to 5 were never read, so they keep the empty defaults: no text, impassable,
    // FigureOnTop 0.
    for (int k = 3; k <= 5; ++k) {
        EXPECT_TRUE(world::session().ThingTable[k].Text.isEmpty()) << k;
        EXPECT_FALSE(world::session().ThingTable[k].Passable) << k;
        EXPECT_EQ(world::session().ThingTable[k].FigureOnTop, 0) << k;
    }
}

TEST_F(TileTables, ARecordCutShortKeepsWhatWasRead)
{
    // The last record ends after its text: Passable and FigureOnTop stay at
    // their empty values.
    tree.write(ThingTablePath, "1\n0,a,1,3\n1,\"half\"");
    GSub::LoadTileTables();
    // Header 1 gives two records even though the second one is cut short.
    ASSERT_EQ(world::session().ThingTable.size(), 2u);
    EXPECT_EQ(world::session().ThingTable[1].Text, QStringLiteral("half"));
    EXPECT_FALSE(world::session().ThingTable[1].Passable);
    EXPECT_EQ(world::session().ThingTable[1].FigureOnTop, 0);
}

TEST_F(TileTables, FieldsAfterTheLastRecordAreNotRead)
{
    // Header 1 stops reading after record 1; the third record in the file is ignored.
    tree.write(ThingTablePath, "1\n0,a,1,1\n1,b,1,1\n2,c,0,0\n");
    GSub::LoadTileTables();
    EXPECT_EQ(world::session().ThingMaxIndex(), 1);
    EXPECT_EQ(world::session().ThingTable.size(), 2u);
}

TEST_F(TileTables, MissingFilesKeepTheHighestIndexAndEmptyEveryRecord)
{
    // Before any successful load the highest index is 0: one empty record,
    // so no cell at all can be entered.
    GSub::LoadTileTables();
    ASSERT_EQ(world::session().ThingTable.size(), 1u);
    EXPECT_FALSE(world::session().ThingTable[0].Passable);
    ASSERT_EQ(world::session().BackgroundTable.size(), 1u);
    EXPECT_EQ(world::session().ThingMaxIndex(), 0);
    EXPECT_EQ(world::session().BackgroundMaxIndex(), 0);

    // After a good load, the files vanish: the old highest indexes stay, the
    // old contents do not.
    tree.write(ThingTablePath, "2\n0,a,1,1\n1,b,1,1\n2,c,1,1\n");
    tree.write(BackgroundTablePath, "3\n0,g,1\n1,g,1\n2,g,1\n3,g,1\n");
    GSub::LoadTileTables();
    // Confirms the good load took effect before the files are removed.
    ASSERT_TRUE(world::session().ThingTable[2].Passable);
    tree.remove(ThingTablePath);
    tree.remove(BackgroundTablePath);
    // The load runs again with neither file present.
    GSub::LoadTileTables();

    // The highest index from the earlier load stays, so the table keeps three records but every
    // one is emptied.
    EXPECT_EQ(world::session().ThingMaxIndex(), 2);
    ASSERT_EQ(world::session().ThingTable.size(), 3u);
    for (const world::ThingInfo& record : world::session().ThingTable) {
        EXPECT_TRUE(record.Text.isEmpty());
        EXPECT_FALSE(record.Passable);
        EXPECT_EQ(record.FigureOnTop, 0);
    }
    EXPECT_EQ(world::session().BackgroundMaxIndex(), 3);
    ASSERT_EQ(world::session().BackgroundTable.size(), 4u);
    for (const world::BackgroundInfo& record : world::session().BackgroundTable) {
        EXPECT_TRUE(record.Text.isEmpty());
        EXPECT_FALSE(record.Flag);
    }
}

TEST_F(TileTables, AFailingBackgroundTableDoesNotStopTheThingTable)
{
    // The header is not a number, so the background table stays at its fresh-session state of
    // highest index 0 with one record.
    tree.write(BackgroundTablePath, "not a number\n");
    tree.write(ThingTablePath, "1\n0,a,1,1\n1,b,0,0\n");
    GSub::LoadTileTables();
    EXPECT_EQ(world::session().BackgroundMaxIndex(), 0);
    EXPECT_EQ(world::session().BackgroundTable.size(), 1u);
    ASSERT_EQ(world::session().ThingTable.size(), 2u);
    // The thing table still loads even though the background table failed.
    EXPECT_TRUE(world::session().ThingTable[0].Passable);
}

// Each skip is told under the logging category, naming the file.
TEST_F(TileTables, SkipsAreLoggedUnderTheirCategory)
{
    // Header 2 but only two records, and record 1 has a Passable that is not a number; the
    // background file is not written at all.
    tree.write(ThingTablePath, "2\n0,a,1,1\n1,b,yes,0\n");
    // Enables debug output for the wanderer.tiletables category while the capture lives.
    testing_support::LogCapture log(QStringLiteral("wanderer.tiletables.debug=true"));
    GSub::LoadTileTables();
    // Messages name each file by the full path that tree.path gives.
    const QString pid = tree.path(BackgroundTablePath);
    const QString tid = tree.path(ThingTablePath);
    const std::string all = log.messages().join(QLatin1Char('\n')).toStdString();
    // The absent background file is reported as one that cannot be opened.
    EXPECT_TRUE(log.has({QStringLiteral("wanderer.tiletables"), pid, QStringLiteral("cannot be opened")})) << all;
    EXPECT_TRUE(log.has({tid, QStringLiteral("record 1"), QStringLiteral("\"yes\"")})) << all;
    // The file ending before the header's record 2 is reported separately from the bad field.
    EXPECT_TRUE(log.has({tid, QStringLiteral("ends in record 2")})) << all;
}

TEST_F(TileTables, NegativeHighestIndexReadsNoRecord)
{
    // A negative header reads no record, not even the record 0 that follows it.
    tree.write(ThingTablePath, "-1\n0,a,1,1\n");
    GSub::LoadTileTables();
    EXPECT_EQ(world::session().ThingMaxIndex(), -1);
    EXPECT_TRUE(world::session().ThingTable.empty());
}

// The map screen reads the tables at every construction.
class TileTablesOnTheMapScreen : public TileTables {
protected:
    // Gives the map screen what it loads: the props file, three frames of the figure for each of
    // the four directions, background picture 1, thing picture 0, map 44 with background id 1 and
    // thing id 0 in every cell, and a thing table whose record 0 is passable.
    void SetUp() override
    {
        TileTables::SetUp();
        tree.write(QStringLiteral("\\bases\\props\\propsinfo.txt"), "0\n1,\"sword\",\"a sword\"\n");
        for (const char* dir : {"u", "d", "l", "r"})
            for (int frame = 1; frame <= 3; ++frame)
                tree.writePicture(QStringLiteral("\\bases\\man\\%1%2.gif").arg(QLatin1String(dir)).arg(frame));
        tree.writePicture(QStringLiteral("\\bases\\pic\\1.jpg"));
        tree.writePicture(QStringLiteral("\\bases\\thi\\0.gif"), 32, 32, 0x00ff00);
        common::MapIds ids;
        ids.background.fill(QStringLiteral("1"));
        ids.thing.fill(QStringLiteral("0"));
        tree.write(QStringLiteral("\\data\\maps\\44.txt"), common::mapFileBytes(ids));
        tree.write(ThingTablePath, "0\n0,\"open ground\",1,1\n");
    }
    void TearDown() override
    {
        // Unloading and then running queued events keeps one test's screen from carrying into the
        // next.
        Screen<map1>::unload();
        testing_support::processEvents();
    }

    // Holds D for one whole step; true when the figure moved one cell right.
    static bool stepRight(map1& screen)
    {
        const int before = screen.walker.FigureLeft;
        screen.Form_KeyPress('d');
        // One walk1 tick starts the step.
        screen.walk1_Timer();
        // A step takes five walk2 ticks; the loop stops early if walk2 switches off, as it does
        // when the step is refused.
        for (int tick = 0; tick < 5 && screen.walk2->isEnabled(); ++tick)
            screen.walk2_Timer();
        screen.Form_KeyUp('D', 0);
        return screen.walker.FigureLeft == before + map1::CellTwips;
    }
};

TEST_F(TileTablesOnTheMapScreen, ConstructionReadsTheTablesAfresh)
{
    // The background table is written before the first construction, so the screen has one to
    // read.
    tree.write(BackgroundTablePath, "0\n0,grass,1\n");
    Screen<map1>::get();
    ASSERT_EQ(world::session().ThingTable.size(), 1u);
    EXPECT_EQ(world::session().ThingTable[0].Text, QStringLiteral("open ground"));
    EXPECT_EQ(world::session().BackgroundTable[0].Text, QStringLiteral("grass"));

    // Closed and opened again: the new files replace the tables.
    Screen<map1>::unload();
    testing_support::processEvents();
    // The new table has two records, and the screen built next must show them.
    tree.write(ThingTablePath, "1\n0,\"ground again\",1,1\n1,rock,0,0\n");
    Screen<map1>::get();
    ASSERT_EQ(world::session().ThingTable.size(), 2u);
    EXPECT_EQ(world::session().ThingTable[0].Text, QStringLiteral("ground again"));
}

TEST_F(TileTablesOnTheMapScreen, WithoutTheBackgroundTableTheFigureStillWalks)
{
    // With no background table the step right onto thing record 0 still succeeds, so walking here
    // depends on the thing table alone.
    tree.remove(BackgroundTablePath);
    EXPECT_TRUE(stepRight(Screen<map1>::get()));
}

TEST_F(TileTablesOnTheMapScreen, ImpassableRecordZeroOrNoThingTableFreezesTheFigure)
{
    // The first case makes record 0 impassable; the empty array stands for having no thing table
    // file at all.
    for (const QByteArray& table : {QByteArray("0\n0,\"open ground\",0,1\n"), QByteArray()}) {
        // Resetting the session matters for the missing-file case: a missing file keeps the old
        // highest index, and after the reset that index is 0, so the table becomes one empty,
        // impassable record.
        world::session().reset();
        if (table.isEmpty())
            tree.remove(ThingTablePath);
        else
            tree.write(ThingTablePath, table);
        map1& screen = Screen<map1>::get();
        EXPECT_FALSE(stepRight(screen)) << table.constData();
        // The figure stays on its starting cell at the top-left corner.
        EXPECT_EQ(screen.walker.FigureLeft, 0);
        EXPECT_EQ(screen.walker.FigureTop, 0);
        Screen<map1>::unload();
        testing_support::processEvents();
    }
}

} // namespace
