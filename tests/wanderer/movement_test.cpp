// Walking on the real map screen: keys through Qt's event system, the two
// timers' handlers called in exact sequences, the edges of the grid, the
// stacking of figure and things, and the coordinate line. The rules alone
// (the timers' state table, the thing number's rounding) are in walker_test.
#include "flow/screens.h"
#include "map/map1.h"
#include "session_fixture.h"
#include "walking_states.h"
#include "world/session.h"

#include "common/core/mapfile.h"
#include "common/widgets/stage.h"
#include "support/fixtures.h"

#include <QDateTime>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <string>

using testing_support::DataTree;

namespace {

// The map: open ground everywhere except
//   (12, 1) a rock (impassable),
//   (2, 2)  a tree (passable, drawn over the figure),
//   (3, 2)  a bush (passable, drawn under the figure).
constexpr int RockCell = 11;
constexpr int TreeCell = 26;
constexpr int BushCell = 27;

const char* const Directions[] = {"u", "d", "l", "r"};

unsigned frameColour(int direction, int frame)
{
    return 0x300000u * unsigned(direction + 1) + 0x40u * unsigned(frame);
}

class Movement : public testing_support::FreshSession {
protected:
    void SetUp() override
    {
        testing_support::FreshSession::SetUp();
        tree.write(QStringLiteral("\\bases\\props\\propsinfo.txt"), "0\n1,\"sword\",\"a sword\"\n");
        for (int d = 0; d < 4; ++d)
            for (int frame = 1; frame <= 3; ++frame)
                tree.writePicture(QStringLiteral("\\bases\\man\\%1%2.gif").arg(QLatin1String(Directions[d])).arg(frame),
                                  32, 32, frameColour(d, frame));
        tree.writePicture(QStringLiteral("\\bases\\pic\\1.jpg"), 32, 32, 0x208020);
        tree.writePicture(QStringLiteral("\\bases\\thi\\0.gif"), 32, 32, 0x000000);
        tree.writePicture(QStringLiteral("\\bases\\thi\\-1.gif"), 32, 32, 0x808080);
        tree.writePicture(QStringLiteral("\\bases\\thi\\-2.gif"), 32, 32, 0x006000);
        tree.writePicture(QStringLiteral("\\bases\\thi\\-3.gif"), 32, 32, 0x00a000);

        common::MapIds ids;
        ids.background.fill(QStringLiteral("1"));
        ids.thing.fill(QStringLiteral("0"));
        ids.thing[RockCell] = QStringLiteral("-1");
        ids.thing[TreeCell] = QStringLiteral("-2");
        ids.thing[BushCell] = QStringLiteral("-3");
        tree.write(QStringLiteral("\\data\\maps\\44.txt"), common::mapFileBytes(ids));
        tree.write(QStringLiteral("\\bases\\pic\\PID.txt"), "0\n0,\"grass\",0\n");
        tree.write(QStringLiteral("\\bases\\thi\\TID.txt"), "3\r\n"
                                                            "0,\"ground\",1,1\r\n"
                                                            "1,\"rock\",0,0\r\n"
                                                            "2,\"tree\",1,0\r\n"
                                                            "3,\"bush\",1,1\r\n");
        screen = &Screen<map1>::get();
    }

    void TearDown() override
    {
        Screen<map1>::unload();
        testing_support::processEvents();
    }

    // Which figure picture is shown, as "r2", found by its colour.
    QString shown() const
    {
        const QRgb pixel = screen->Image1->picture().toImage().pixel(0, 0) & 0xffffff;
        for (int d = 0; d < 4; ++d)
            for (int frame = 1; frame <= 3; ++frame)
                if (pixel == frameColour(d, frame))
                    return QLatin1String(Directions[d]) + QString::number(frame);
        return QStringLiteral("?");
    }

    QString state() const
    {
        return testing_support::walkingState(screen->walk1->isEnabled(), screen->walk2->isEnabled());
    }

    void placeOn(int column, int row) { screen->placeFigure((column - 1) * 480, (row - 1) * 480); }
    QPoint cell() const { return {screen->walker.FigureLeft / 480 + 1, screen->walker.FigureTop / 480 + 1}; }

    // Keys through Qt's event system, as the platform delivers them.
    void press(Qt::Key key) { QTest::keyPress(screen, key); }
    void release(Qt::Key key) { QTest::keyRelease(screen, key); }
    // A held key's repeat: a press, and on some platforms a release, both
    // flagged as auto-repeat.
    void repeat(Qt::Key key, QEvent::Type type = QEvent::KeyPress)
    {
        const QString text = QString(QChar(key)).toLower();
        QKeyEvent event(type, key, Qt::NoModifier, text, true);
        QApplication::sendEvent(screen, &event);
    }

    // Runs walk2 until it turns itself off (at most one step).
    void finishStep()
    {
        for (int tick = 0; tick < 5 && screen->walk2->isEnabled(); ++tick)
            screen->walk2_Timer();
    }

    DataTree tree;
    map1* screen = nullptr;
};

// The two timers in virtual time: each fires one interval after it was turned
// on and then every interval while it stays on; turning on a timer that is on
// changes nothing. Key events may come between runs.
class VirtualTimers {
public:
    explicit VirtualTimers(map1& screen)
        : m_screen(screen)
    {
    }

    void run(int ms)
    {
        const long end = m_now + ms;
        sync();
        for (;;) {
            const bool first = m_due1 && (!m_due2 || *m_due1 <= *m_due2);
            const std::optional<long> due = first ? m_due1 : m_due2;
            if (!due || *due > end)
                break;
            m_now = *due;
            if (first) {
                m_due1 = m_now + m_screen.walk1->interval();
                m_screen.walk1_Timer();
            } else {
                m_due2 = m_now + m_screen.walk2->interval();
                m_screen.walk2_Timer();
            }
            sync();
        }
        m_now = end;
    }

private:
    void sync()
    {
        sync(m_screen.walk1, m_due1);
        sync(m_screen.walk2, m_due2);
    }
    void sync(const common::Timer* timer, std::optional<long>& due)
    {
        if (!timer->isEnabled())
            due.reset();
        else if (!due)
            due = m_now + timer->interval();
    }

    map1& m_screen;
    long m_now = 0;
    std::optional<long> m_due1;
    std::optional<long> m_due2;
};

TEST_F(Movement, StartsStandingOnCellZeroFacingUp)
{
    EXPECT_EQ(state(), QStringLiteral("standing"));
    EXPECT_EQ(cell(), QPoint(1, 1));
    EXPECT_EQ(shown(), QStringLiteral("u3"));
    EXPECT_EQ(screen->walker.WalkDir, QStringLiteral("u"));
    EXPECT_EQ(screen->Label2->text(), QStringLiteral("Label2"));
    EXPECT_EQ(screen->walk1->interval(), 30);
    EXPECT_EQ(screen->walk2->interval(), 45);
}

TEST_F(Movement, StepMovesAFifthOfACellPerTickAndEndsOnTheNextCell)
{
    screen->Form_KeyPress('d');
    screen->walk1_Timer();
    const char* const lines[] = {"X= 1.2  Y= 1", "X= 1.4  Y= 1", "X= 1.6  Y= 1", "X= 1.8  Y= 1", "X= 2  Y= 1"};
    for (int tick = 0; tick < 5; ++tick) {
        ASSERT_TRUE(screen->walk2->isEnabled());
        screen->walk2_Timer();
        EXPECT_EQ(screen->walker.FigureLeft, (tick + 1) * 96);
        EXPECT_EQ(screen->walker.StepTicks, (tick + 1) % 5);
        EXPECT_EQ(screen->Label2->text(), QLatin1String(lines[tick]));
        EXPECT_FLOAT_EQ(world::session().PlayerX, 1.0f + 0.2f * float(tick + 1));
        EXPECT_EQ(world::session().PlayerY, 1.0f);
    }
    EXPECT_FALSE(screen->walk2->isEnabled());
    EXPECT_EQ(world::session().PlayerX, 2.0f);
    EXPECT_EQ(screen->walker.AheadCell, 1);
    EXPECT_EQ(screen->walker.AheadTag, QStringLiteral("0"));
}

TEST_F(Movement, WalkingFramesCycleAndCarryOverTurnsAndReleases)
{
    press(Qt::Key_D);
    screen->walk1_Timer();
    EXPECT_EQ(shown(), QStringLiteral("r1"));
    screen->walk1_Timer();
    EXPECT_EQ(shown(), QStringLiteral("r2"));
    finishStep();
    release(Qt::Key_D);
    EXPECT_EQ(shown(), QStringLiteral("r3"));
    // The cycle goes on where it stood, in the new direction.
    press(Qt::Key_S);
    screen->walk1_Timer();
    EXPECT_EQ(shown(), QStringLiteral("d3"));
    screen->walk1_Timer();
    EXPECT_EQ(shown(), QStringLiteral("d1"));
    EXPECT_EQ(screen->walker.WalkFrame, 2);
}

TEST_F(Movement, FrameFilesChangedWhileWalkingShowAtTheNextTick)
{
    // The frames are kept decoded while their files stay the same; make
    // them look long settled so that they are.
    const auto frameFile = [this](const char* name) {
        return tree.path(QStringLiteral("\\bases\\man\\%1.gif").arg(QLatin1String(name)));
    };
    const auto settle = [&](const char* name, int age) {
        QFile file(frameFile(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-age), QFileDevice::FileModificationTime));
    };
    for (const char* name : {"r1", "r2", "r3"})
        settle(name, 1000);

    press(Qt::Key_D);
    screen->walk1_Timer();
    screen->walk1_Timer();
    screen->walk1_Timer();
    EXPECT_EQ(shown(), QStringLiteral("r3"));
    screen->walk1_Timer();
    EXPECT_EQ(shown(), QStringLiteral("r1"));

    // Rewritten in place: the next tick that shows it shows the new picture.
    tree.writePicture(QStringLiteral("\\bases\\man\\r2.gif"), 32, 32, frameColour(3, 3));
    settle("r2", 900);
    screen->walk1_Timer();
    EXPECT_EQ(shown(), QStringLiteral("r3")) << "r2's file now holds r3's picture";

    // Removed: the tick fails as a read without any keeping would.
    ASSERT_TRUE(QFile::remove(frameFile("r3")));
    testing_support::FatalRecorder fatal;
    common::guarded([&] { screen->walk1_Timer(); });
    ASSERT_EQ(fatal.failures().size(), 1u);
    EXPECT_EQ(fatal.failures()[0].number(), common::ErrFileNotFound);
}

TEST_F(Movement, ShortTapTurnsTheFigureWithoutMovingIt)
{
    QTest::keyClick(screen, Qt::Key_A);
    EXPECT_EQ(state(), QStringLiteral("standing"));
    EXPECT_EQ(screen->walker.WalkDir, QStringLiteral("l"));
    EXPECT_EQ(shown(), QStringLiteral("l3"));
    EXPECT_EQ(cell(), QPoint(1, 1));

    // Upper case (with Shift) works the same.
    QTest::keyClick(screen, Qt::Key_S, Qt::ShiftModifier);
    EXPECT_EQ(screen->walker.WalkDir, QStringLiteral("d"));
    EXPECT_EQ(shown(), QStringLiteral("d3"));
}

TEST_F(Movement, TapOutlastingTheFirstAnimationTickMovesExactlyOneCell)
{
    press(Qt::Key_D);
    screen->walk1_Timer();
    release(Qt::Key_D);
    EXPECT_EQ(state(), QStringLiteral("finishing"));
    EXPECT_EQ(shown(), QStringLiteral("r3"));
    finishStep();
    EXPECT_EQ(state(), QStringLiteral("standing"));
    EXPECT_EQ(cell(), QPoint(2, 1));
    EXPECT_EQ(screen->walker.FigureLeft, 480);
    EXPECT_EQ(shown(), QStringLiteral("r3")); // the slide does not animate
}

TEST_F(Movement, ArrowKeysWalkAsTheirLetters)
{
    struct Case {
        Qt::Key arrow;
        const char* direction;
        QPoint to; // from (5, 5)
    };
    for (const Case& c : {Case{Qt::Key_Up, "u", {5, 4}}, Case{Qt::Key_Down, "d", {5, 6}},
                          Case{Qt::Key_Left, "l", {4, 5}}, Case{Qt::Key_Right, "r", {6, 5}}}) {
        SCOPED_TRACE(c.direction);
        placeOn(5, 5);
        press(c.arrow);
        EXPECT_EQ(screen->walker.WalkDir, QLatin1String(c.direction));
        EXPECT_EQ(state(), QStringLiteral("about to step"));
        screen->walk1_Timer();
        EXPECT_EQ(shown().left(1), QLatin1String(c.direction)) << "a walking frame of the arrow's direction";
        // The release shows the arrow's standing picture, as its letter's does.
        release(c.arrow);
        EXPECT_EQ(shown(), QLatin1String(c.direction) + QStringLiteral("3"));
        finishStep();
        EXPECT_EQ(cell(), c.to);
    }
    // An arrow's repeat keeps the walk going like a letter's.
    placeOn(5, 5);
    press(Qt::Key_Right);
    screen->walk1_Timer();
    finishStep();
    QKeyEvent repeated(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(screen, &repeated);
    screen->walk1_Timer();
    finishStep();
    release(Qt::Key_Right);
    EXPECT_EQ(cell(), QPoint(7, 5));
}

TEST_F(Movement, HeldKeyWalksStepAfterStepUntilItsOneRelease)
{
    press(Qt::Key_S);
    for (int step = 1; step <= 3; ++step) {
        screen->walk1_Timer();
        ASSERT_EQ(state(), QStringLiteral("walking"));
        // A release flagged as a repeat is no release, mid-step or between steps.
        repeat(Qt::Key_S, QEvent::KeyRelease);
        EXPECT_EQ(state(), QStringLiteral("walking"));
        finishStep();
        EXPECT_EQ(cell(), QPoint(1, 1 + step));
        repeat(Qt::Key_S, QEvent::KeyRelease);
        EXPECT_EQ(state(), QStringLiteral("about to step"));
        repeat(Qt::Key_S);
        EXPECT_EQ(state(), QStringLiteral("about to step"));
    }
    release(Qt::Key_S);
    EXPECT_EQ(state(), QStringLiteral("standing"));
    EXPECT_EQ(shown(), QStringLiteral("d3"));
    EXPECT_EQ(screen->Label2->text(), QStringLiteral("X= 1  Y= 4"));
}

TEST_F(Movement, KeyPressedDuringAStepIsDroppedAndTheNextRepeatTurns)
{
    press(Qt::Key_D);
    screen->walk1_Timer();
    screen->walk2_Timer();
    screen->walk2_Timer();
    press(Qt::Key_S);
    EXPECT_EQ(screen->walker.WalkDir, QStringLiteral("r"));
    finishStep();
    EXPECT_EQ(cell(), QPoint(2, 1));
    repeat(Qt::Key_S);
    EXPECT_EQ(screen->walker.WalkDir, QStringLiteral("d"));
    screen->walk1_Timer();
    finishStep();
    EXPECT_EQ(cell(), QPoint(2, 2));
}

TEST_F(Movement, ReleasingAnotherKeyStopsTheAnimationAndTheStepFinishes)
{
    placeOn(5, 5);
    press(Qt::Key_W);
    screen->walk1_Timer();
    screen->walk2_Timer();
    release(Qt::Key_S); // the standing picture follows the released key
    EXPECT_EQ(state(), QStringLiteral("finishing"));
    EXPECT_EQ(shown(), QStringLiteral("d3"));
    finishStep();
    EXPECT_EQ(cell(), QPoint(5, 4));

    // A key that is no direction stops the animation and changes no picture.
    press(Qt::Key_A);
    screen->walk1_Timer();
    release(Qt::Key_Shift);
    EXPECT_EQ(state(), QStringLiteral("finishing"));
    EXPECT_EQ(shown(), QStringLiteral("l2")); // the frame cycle went on from the first step
}

TEST_F(Movement, KeysReachTheWindowEvenWhenAChildHasTheFocus)
{
    auto* field = new QLineEdit(screen);
    screen->show();
    field->setFocus();
    QTest::keyPress(field, Qt::Key_D);
    EXPECT_EQ(state(), QStringLiteral("about to step"));
    EXPECT_EQ(screen->walker.WalkDir, QStringLiteral("r"));
    QTest::keyRelease(field, Qt::Key_D);
    EXPECT_EQ(state(), QStringLiteral("standing"));
    EXPECT_EQ(shown(), QStringLiteral("r3"));
    EXPECT_TRUE(field->text().isEmpty());
}

TEST_F(Movement, AtTheEdgeTheTicksCountButTheFigureStays)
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
        // Something else in front, so that raising the figure would show too.
        screen->stage->bringToFront(screen->Image2);
        std::vector<qreal> order;
        for (common::Sprite* thing : screen->ImageII)
            order.push_back(thing->zValue());
        order.push_back(screen->Image1->zValue());

        screen->Form_KeyPress(edge.key);
        screen->walk1_Timer();
        for (int tick = 1; tick <= 5; ++tick) {
            screen->walk2_Timer();
            EXPECT_EQ(cell(), QPoint(edge.column, edge.row));
            EXPECT_EQ(screen->walker.StepTicks, tick % 5);
            EXPECT_EQ(screen->Label2->text(), QLatin1String(edge.line));
        }
        EXPECT_EQ(state(), QStringLiteral("about to step"));

        std::vector<qreal> after;
        for (common::Sprite* thing : screen->ImageII)
            after.push_back(thing->zValue());
        after.push_back(screen->Image1->zValue());
        EXPECT_EQ(after, order) << "nothing is raised facing the edge";
        screen->Form_KeyUp('X', 0);
    }
}

TEST_F(Movement, TagsWithoutAThingRecordRefuseTheStep)
{
    // "-3.5" rounds to record 4, beyond the table; "5" would be record -5.
    for (const char* tag : {"", "abc", "-999", "5", "-1", "-3.5", "-1x", "0 0"}) {
        SCOPED_TRACE(tag);
        TearDown();
        screen = &Screen<map1>::get();
        // The walker looks ahead in the map; the cell's Tag shows the same id.
        world::session().Map.setThing(1, QString::fromLatin1(tag));
        screen->ImageII[1]->Tag = QString::fromLatin1(tag);
        screen->Form_KeyPress('d');
        for (int attempt = 0; attempt < 3; ++attempt) {
            // Walking on the spot: every walk1 tick tries the step again.
            screen->walk1_Timer();
            screen->walk2_Timer();
            EXPECT_EQ(state(), QStringLiteral("about to step"));
        }
        EXPECT_EQ(cell(), QPoint(1, 1));
        EXPECT_EQ(screen->walker.StepTicks, 0);
        EXPECT_EQ(screen->walker.AheadCell, 1);
        EXPECT_EQ(screen->walker.AheadTag, QString::fromLatin1(tag));
        EXPECT_EQ(screen->Label2->text(), QStringLiteral("Label2"));
        EXPECT_EQ(world::session().PlayerX, 1.0f);
    }
}

// The screen shows the map; the walker reads the map itself. A cell's Tag
// changed behind the map's back changes no step.
TEST_F(Movement, TheWalkerFollowsTheMapNotThePicturesTags)
{
    // The map puts the rock at (12, 1); its picture's Tag says open ground.
    EXPECT_EQ(world::session().Map.thing(RockCell), QStringLiteral("-1"));
    EXPECT_EQ(screen->ImageII[RockCell]->Tag, QStringLiteral("-1"));
    screen->ImageII[RockCell]->Tag = QStringLiteral("0");
    // Cell (2, 1) is open ground on the map; its Tag says rock.
    screen->ImageII[1]->Tag = QStringLiteral("-1");

    screen->Form_KeyPress('d');
    screen->walk1_Timer();
    finishStep();
    EXPECT_EQ(cell(), QPoint(2, 1)) << "the map's open ground is walked on";

    placeOn(11, 1);
    screen->walk1_Timer();
    screen->walk2_Timer();
    EXPECT_EQ(cell(), QPoint(11, 1)) << "the map's rock refuses the step";
    EXPECT_EQ(screen->walker.AheadCell, RockCell);
    EXPECT_EQ(screen->walker.AheadTag, QStringLiteral("-1"));
    screen->Form_KeyUp('D', 0);
}

TEST_F(Movement, ThingOrFigureIsRaisedFromTheFirstTickOfAStep)
{
    common::Sprite* tree = screen->ImageII[TreeCell];
    common::Sprite* bush = screen->ImageII[BushCell];
    common::Sprite* figure = screen->Image1;
    placeOn(1, 2);
    screen->stage->bringToFront(figure);
    screen->Form_KeyPress('d');
    screen->walk1_Timer();
    screen->walk2_Timer();
    EXPECT_TRUE(common::Stage::inFront(tree, figure)) << "the tree covers the figure stepping toward it";
    finishStep();
    screen->walk1_Timer();
    screen->walk2_Timer();
    EXPECT_TRUE(common::Stage::inFront(figure, bush));
    EXPECT_TRUE(common::Stage::inFront(figure, tree)) << "the figure is back in front of everything";
    finishStep();
    EXPECT_EQ(cell(), QPoint(3, 2));

    // Stepping off toward open ground (record 0 says the figure is on top).
    screen->stage->bringToFront(tree);
    screen->Form_KeyUp('D', 0);
    screen->Form_KeyPress('w');
    screen->walk1_Timer();
    screen->walk2_Timer();
    EXPECT_TRUE(common::Stage::inFront(figure, tree));
}

TEST_F(Movement, HeldKeyWalksAcrossTheMapAndStopsExactlyBeforeTheRock)
{
    VirtualTimers timers(*screen);
    press(Qt::Key_D);
    for (int ms = 0; ms < 6000; ms += 100) {
        timers.run(100);
        repeat(Qt::Key_D); // the platform's key repeat
    }
    EXPECT_EQ(cell(), QPoint(11, 1));
    EXPECT_EQ(screen->walker.FigureLeft, 10 * 480);
    EXPECT_EQ(screen->Label2->text(), QStringLiteral("X= 11  Y= 1"));
    EXPECT_EQ(screen->walker.AheadCell, RockCell);
    release(Qt::Key_D);
    timers.run(500);
    EXPECT_EQ(state(), QStringLiteral("standing"));

    // Down the whole column, released somewhere in the middle of a step.
    press(Qt::Key_S);
    timers.run(2000);
    release(Qt::Key_S);
    EXPECT_NE(screen->walker.FigureTop % 480, 0) << "released mid-step";
    timers.run(500);
    EXPECT_EQ(state(), QStringLiteral("standing"));
    EXPECT_EQ(screen->walker.FigureTop % 480, 0);
    const int row = cell().y();
    EXPECT_GT(row, 4);
    EXPECT_EQ(screen->Label2->text(), QStringLiteral("X= 11  Y= %1").arg(row));

    press(Qt::Key_S);
    timers.run(10000);
    release(Qt::Key_S);
    timers.run(500);
    EXPECT_EQ(cell(), QPoint(11, 18));
    EXPECT_EQ(screen->walker.FigureTop, 17 * 480);
    EXPECT_EQ(screen->Label2->text(), QStringLiteral("X= 11  Y= 18"));
    EXPECT_EQ(world::session().PlayerY, 18.0f);
}

} // namespace
