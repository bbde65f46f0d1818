// The walking rules on their own, without any window: a session of its own
// with a four-record thing table and a map of thing ids, driven tick by tick.
#include "walking_states.h"

#include "map/walker.h"
#include "world/session.h"

#include "common/core/mapfile.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <string>

namespace {

// Open ground everywhere except
//   (12, 1) a rock (impassable),
//   (2, 2)  a tree (passable, drawn over the figure),
//   (3, 2)  a bush (passable, drawn under the figure).
constexpr int RockCell = 11;
// Cells are numbered (row - 1) * 25 + column - 1, so the tree at (2, 2) is 25 + 1 = 26 and the
// rock at (12, 1) is 11.
constexpr int TreeCell = 26;
constexpr int BushCell = 27;

// Works on a session of its own rather than the global one, so nothing here depends on files or
// windows.
class WalkerTest : public ::testing::Test {
protected:
    // A cell's thing tag names a record by negation: "-1" is record 1 (rock), "-2" is the tree and
    // "-3" the bush, while "0" is ground.
    WalkerTest()
    {
        for (int cell = 0; cell < common::MapCellCount; ++cell)
            session.Map.setThing(cell, QStringLiteral("0"));
        session.Map.setThing(RockCell, QStringLiteral("-1"));
        session.Map.setThing(TreeCell, QStringLiteral("-2"));
        session.Map.setThing(BushCell, QStringLiteral("-3"));
        restart();
    }

    void SetUp() override
    {
        // Nothing here needs a window: the walker draws nothing itself.
        ASSERT_TRUE(QApplication::allWidgets().isEmpty());
    }
    void TearDown() override { EXPECT_TRUE(QApplication::allWidgets().isEmpty()); }

    // Names the pair of timer flags as one of four states, using the shared helper the screen
    // tests also use.
    QString state() const { return testing_support::walkingState(walker.walk1On(), walker.walk2On()); }

    // A cell is 480 units wide and high; column 1 and row 1 map to 0.
    void placeOn(int column, int row) { walker.placeFigure((column - 1) * 480, (row - 1) * 480); }
    // The inverse of placeOn: FigureLeft 960 gives column 3.
    QPoint cell() const { return {walker.FigureLeft / 480 + 1, walker.FigureTop / 480 + 1}; }

    // A fresh walker on cell 0, with the four-record thing table.
    void restart()
    {
        // FigureOnTop 1 puts the figure in front, as for ground and bush; 0 puts the thing in
        // front, as for the tree.
        session.ThingTable = {
            {QStringLiteral("ground"), true, 1},
            {QStringLiteral("rock"), false, 0},
            {QStringLiteral("tree"), true, 0},
            {QStringLiteral("bush"), true, 1},
        };
        // A fresh walker clears the timer flags, the frame, the step ticks and the cell looked at
        // ahead.
        walker = walking::Walker(session);
        walker.placeFigure(0, 0);
    }

    world::GameSession session;
    // session is declared before walker, so it exists when walker is built with it.
    walking::Walker walker{session};
};

TEST_F(WalkerTest, StartsStandingFacingUpOnFrameOne)
{
    EXPECT_EQ(state(), QStringLiteral("standing"));
    EXPECT_EQ(walker.WalkDir, QStringLiteral("u"));
    EXPECT_EQ(walker.WalkFrame, 1);
    EXPECT_EQ(walker.StepTicks, 0);
    EXPECT_EQ(cell(), QPoint(1, 1));
    // The player's position counts cells from 1, while the figure's position counts units from 0.
    EXPECT_EQ(session.PlayerX, 1.0f);
    EXPECT_EQ(session.PlayerY, 1.0f);
}

// Every row of the timers' state table: enter the state, run the event,
// check the state it leads to.
TEST_F(WalkerTest, StateTable)
{
    enum class From { Standing, AboutToStep, Walking, Finishing };
    struct Row {
        const char* event;
        From from;
        bool facingRock;
        std::function<void()> run;
        const char* to;
    };
    auto pressA = [this] { walker.keyPress('a'); };
    auto walk1Tick = [this] { walker.animationTick(); };
    auto walk2Tick = [this] { walker.movementTick(); };
    // The first four ticks of a step leave the state as it was; only the fifth ends the step.
    auto fiveTicks = [this] {
        for (int tick = 0; tick < 4; ++tick) {
            const QString before = state();
            walker.movementTick();
            ASSERT_EQ(state(), before) << "tick " << tick + 1 << " of 5";
        }
        walker.movementTick();
    };
    // X is no direction key; the state table shows that any release acts the same.
    auto releaseX = [this] { walker.keyUp('X'); };
    const Row rows[] = {
        {"direction key", From::Standing, false, pressA, "about to step"},
        {"direction key", From::AboutToStep, false, pressA, "about to step"},
        {"direction key", From::Walking, false, pressA, "walking"},
        {"direction key", From::Finishing, false, pressA, "finishing"},
        {"walk1 tick", From::AboutToStep, false, walk1Tick, "walking"},
        {"walk2 refused", From::Walking, true, walk2Tick, "about to step"},
        {"walk2 refused", From::Finishing, true, walk2Tick, "standing"},
        {"walk2 fifth tick", From::Walking, false, fiveTicks, "about to step"},
        {"walk2 fifth tick", From::Finishing, false, fiveTicks, "standing"},
        {"any key released", From::AboutToStep, false, releaseX, "standing"},
        {"any key released", From::Walking, false, releaseX, "finishing"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.event) + " from state " + std::to_string(int(row.from)));
        // Each row starts from a fresh walker so that no state from the last row carries over.
        restart();
        // Facing the rock at (12, 1) from (11, 1), or open ground at (2, 1) from (1, 1).
        placeOn(row.facingRock ? 11 : 1, 1);
        // Pressing D reaches about to step, a walk1 tick then starts walking, and releasing D
        // during the step leaves it finishing.
        if (row.from != From::Standing)
            walker.keyPress('d');
        if (row.from == From::Walking || row.from == From::Finishing)
            walker.animationTick();
        if (row.from == From::Finishing)
            walker.keyUp('D');
        const QString dirBefore = walker.WalkDir;
        row.run();
        EXPECT_EQ(state(), QLatin1String(row.to));
        // A direction key changes the direction only between steps.
        if (std::string(row.event) == "direction key") {
            const bool stepUnderWay = row.from == From::Walking || row.from == From::Finishing;
            // Standing or about to step, pressing A turns the figure to "l"; during a step it
            // keeps the old direction.
            EXPECT_EQ(walker.WalkDir, stepUnderWay ? dirBefore : QStringLiteral("l"));
        }
    }
}

TEST_F(WalkerTest, KeysChooseDirectionsAndReleasesTheStandingPicture)
{
    struct Key {
        int press;
        const char* direction;
        int release;
        const char* standing;
    };
    for (const Key& key :
         {Key{'w', "u", 'W', "u3"}, Key{'A', "l", 'A', "l3"}, Key{'s', "d", 'S', "d3"}, Key{'D', "r", 'D', "r3"}}) {
        SCOPED_TRACE(key.direction);
        EXPECT_TRUE(walker.keyPress(key.press));
        EXPECT_EQ(walker.WalkDir, QLatin1String(key.direction));
        // keyUp returns the direction followed by frame 3 as the picture to stand in; letters of
        // either case count.
        EXPECT_EQ(walker.keyUp(key.release), QString::fromLatin1(key.standing));
        EXPECT_EQ(state(), QStringLiteral("standing"));
    }
    // Other keys choose nothing; other releases stop the animation and name no picture.
    walker.keyPress('d');
    for (int other : {'b', 'x', ' ', '1'})
        EXPECT_FALSE(walker.keyPress(other));
    EXPECT_EQ(walker.WalkDir, QStringLiteral("r"));
    // A release of any other key still stops the walk1 animation but names no picture.
    EXPECT_FALSE(walker.keyUp('X').has_value());
    EXPECT_FALSE(walker.walk1On());
}

TEST_F(WalkerTest, FramesCycleOneTwoThreeAcrossTurns)
{
    walker.keyPress('d');
    QStringList shown;
    for (int tick = 0; tick < 4; ++tick) {
        shown << walker.nextFrame();
        walker.animationTick();
    }
    walker.keyUp('D');
    while (walker.walk2On())
        walker.movementTick();
    walker.keyPress('s');
    shown << walker.nextFrame();
    // The frame counter runs on across the turn, so the first frame facing down is frame 2, not
    // frame 1.
    EXPECT_EQ(shown, (QStringList{"r1", "r2", "r3", "r1", "d2"}));
}

TEST_F(WalkerTest, StepMovesAFifthOfACellPerTickAndEndsOnTheNextCell)
{
    walker.keyPress('d');
    walker.animationTick();
    const char* const lines[] = {"X= 1.2  Y= 1", "X= 1.4  Y= 1", "X= 1.6  Y= 1", "X= 1.8  Y= 1", "X= 2  Y= 1"};
    for (int tick = 0; tick < 5; ++tick) {
        ASSERT_TRUE(walker.walk2On());
        const walking::Walker::Tick result = walker.movementTick();
        EXPECT_FALSE(result.refused);
        // Each tick moves 480 / 5 = 96 units, and StepTicks wraps to 0 on the fifth tick.
        EXPECT_EQ(walker.FigureLeft, (tick + 1) * 96);
        EXPECT_EQ(walker.StepTicks, (tick + 1) % 5);
        // The coordinate line prints the player's position, 1.2 after the first tick and a plain 2
        // once the step ends on the cell.
        EXPECT_EQ(result.coordinateLine, QLatin1String(lines[tick]));
        EXPECT_FLOAT_EQ(session.PlayerX, 1.0f + 0.2f * float(tick + 1));
        EXPECT_EQ(session.PlayerY, 1.0f);
    }
    EXPECT_FALSE(walker.walk2On());
    EXPECT_EQ(session.PlayerX, 2.0f);
    // The first tick records the cell ahead, cell 1, and its raw tag.
    EXPECT_EQ(walker.AheadCell, 1);
    EXPECT_EQ(walker.AheadTag, QStringLiteral("0"));
}

TEST_F(WalkerTest, AtTheEdgeTheTicksCountButTheFigureStays)
{
    struct Edge {
        int column, row;
        char key;
        const char* line;
    };
    for (const Edge& edge :
         {Edge{1, 1, 'w', "X= 1  Y= 1"}, Edge{1, 9, 'a', "X= 1  Y= 9"}, Edge{25, 7, 'd', "X= 25  Y= 7"},
          Edge{6, 18, 's', "X= 6  Y= 18"}, Edge{25, 18, 'd', "X= 25  Y= 18"}}) {
        SCOPED_TRACE(edge.line);
        placeOn(edge.column, edge.row);
        walker.keyPress(edge.key);
        walker.animationTick();
        for (int tick = 1; tick <= 5; ++tick) {
            const walking::Walker::Tick result = walker.movementTick();
            EXPECT_EQ(cell(), QPoint(edge.column, edge.row));
            EXPECT_EQ(walker.StepTicks, tick % 5);
            EXPECT_EQ(result.coordinateLine, QLatin1String(edge.line));
            EXPECT_FALSE(result.refused);
            EXPECT_EQ(result.raisedThingCell, -1) << "nothing is raised facing the edge";
            EXPECT_FALSE(result.raiseFigure) << "nothing is raised facing the edge";
        }
        // D is still held, so after the fifth tick the walker waits to step again.
        EXPECT_EQ(state(), QStringLiteral("about to step"));
        walker.keyUp('X');
    }
}

TEST_F(WalkerTest, TagsWithoutAThingRecordRefuseTheStep)
{
    // "-3.5" rounds to record 4, beyond the table; "5" would be record -5.
    for (const char* tag : {"", "abc", "-999", "5", "-1", "-3.5", "-1x", "0 0"}) {
        SCOPED_TRACE(tag);
        restart();
        session.Map.setThing(1, QString::fromLatin1(tag));
        walker.keyPress('d');
        for (int attempt = 0; attempt < 3; ++attempt) {
            // Walking on the spot: every walk1 tick tries the step again.
            walker.animationTick();
            // A refused step leaves walk1 running, so each animation tick tries the same step
            // again.
            const walking::Walker::Tick result = walker.movementTick();
            EXPECT_TRUE(result.refused);
            EXPECT_TRUE(result.coordinateLine.isEmpty());
            EXPECT_EQ(state(), QStringLiteral("about to step"));
        }
        EXPECT_EQ(cell(), QPoint(1, 1));
        EXPECT_EQ(walker.StepTicks, 0);
        EXPECT_EQ(walker.AheadCell, 1);
        // AheadTag keeps the tag exactly as written, even when it names no record.
        EXPECT_EQ(walker.AheadTag, QString::fromLatin1(tag));
        EXPECT_EQ(session.PlayerX, 1.0f);
    }
}

TEST_F(WalkerTest, NoThingTableOrAnImpassableEmptyCellRefusesEveryStep)
{
    for (bool noTable : {true, false}) {
        SCOPED_TRACE(noTable ? "no table" : "record 0 impassable");
        restart();
        if (noTable)
            session.ThingTable.clear();
        else
            session.ThingTable[0].Passable = false;
        // Both the step right and the step down are refused.
        for (char key : {'d', 's'}) {
            walker.keyPress(key);
            walker.animationTick();
            EXPECT_TRUE(walker.movementTick().refused);
            walker.keyUp('X');
        }
        EXPECT_EQ(cell(), QPoint(1, 1));
    }
}

TEST_F(WalkerTest, ThingNumberRoundsHalvesToEvenAndAllowsBlanks)
{
    struct Case {
        const char* tag;
        bool thingInFront; // record 2 (tree) raises the thing; 0 and 3 raise the figure
    };
    // Halves round to even: "-0.5" gives 0 (ground), "-2.5" and "-1.5" both give -2 (tree, not the
    // rock), and " -3 " with blanks is the bush.
    for (const Case& c : {Case{"0", false}, Case{"-0.5", false}, Case{"-2.5", true}, Case{" -3 ", false},
                          Case{"-1.5", true}, Case{"-2", true}}) {
        SCOPED_TRACE(c.tag);
        restart();
        session.Map.setThing(1, QString::fromLatin1(c.tag));
        walker.keyPress('d');
        walker.animationTick();
        const walking::Walker::Tick result = walker.movementTick();
        EXPECT_EQ(walker.FigureLeft, 96) << "the step is allowed";
        // Only a tree ahead raises the thing's cell; otherwise the figure is raised.
        EXPECT_EQ(result.raisedThingCell, c.thingInFront ? 1 : -1);
        EXPECT_EQ(result.raiseFigure, !c.thingInFront);
    }
}

TEST_F(WalkerTest, OnlyTheFirstTickOfAStepLooksAhead)
{
    // From (1, 2), a step right enters the tree's cell.
    placeOn(1, 2);
    walker.keyPress('d');
    walker.animationTick();
    EXPECT_EQ(walker.movementTick().raisedThingCell, TreeCell);
    // Ticks 2 to 5 of the same step raise nothing.
    for (int tick = 2; tick <= 5; ++tick) {
        const walking::Walker::Tick result = walker.movementTick();
        EXPECT_EQ(result.raisedThingCell, -1);
        EXPECT_FALSE(result.raiseFigure);
    }
    // The next walk1 tick starts the step into the bush at (3, 2).
    walker.animationTick();
    const walking::Walker::Tick next = walker.movementTick();
    EXPECT_TRUE(next.raiseFigure) << "the bush's record puts the figure in front";
    EXPECT_EQ(walker.AheadCell, BushCell);
}

} // namespace
