// `wanderer --map FILE [--cell N]`: the argument table (the real program
// for the bad rows: a message naming the input, exit code 2, no window),
// the map screen in an ordinary window with the figure on the cell asked
// for, leaving it, and the live reload of the file, its tables and pictures.
#include "map/datareload.h"
#include "map/map1.h"
#include "map/mapfilemode.h"
#include "map/mapreload.h"
#include "session_fixture.h"
#include "app/ending.h"
#include "flow/screens.h"

#include "common/core/mapfile.h"

#include "support/bad_files.h"
#include "support/fixtures.h"

#include <QDir>
#include <QGuiApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

using common::MapCellCount;

namespace {

// Every cell "1","0", with some cells set otherwise.
QByteArray mapWith(std::initializer_list<std::tuple<int, const char*, const char*>> cells)
{
    QByteArray out;
    for (int k = 0; k < MapCellCount; ++k) {
        QByteArray line = "\"1\",\"0\"";
        for (const auto& [cell, bg, thing] : cells) {
            if (cell == k)
                line = QByteArray("\"") + bg + "\",\"" + thing + "\"";
        }
        out += line + "\r\n";
    }
    return out;
}

common::CommandLine commandLine(std::initializer_list<std::pair<const char*, const char*>> options)
{
    common::CommandLine line;
    for (const auto& [name, value] : options)
        line.options.insert(QString::fromLatin1(name), QString::fromLatin1(value));
    return line;
}

// A map file somewhere outside the game's tree.
class MapFolder {
public:
    QString path(const char* name = "play.txt") const { return m_dir.path() + '/' + QLatin1String(name); }
    void write(const QByteArray& bytes, const char* name = "play.txt") const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

private:
    QTemporaryDir m_dir;
};

TEST(MapFileArguments, TheGoodRows)
{
    MapFolder folder;
    folder.write(mapWith({}));
    struct Row {
        const char* cell; // null: no --cell
        int expected;
    };
    for (const Row& row : {Row{nullptr, 0}, Row{"0", 0}, Row{"449", 449}, Row{"27", 27}}) {
        const QByteArray file = folder.path().toLocal8Bit();
        const auto parsed
            = mapfilemode::fromCommandLine(row.cell ? commandLine({{"map", file.constData()}, {"cell", row.cell}})
                                                    : commandLine({{"map", file.constData()}}));
        ASSERT_TRUE(parsed.request) << parsed.error.toStdString();
        EXPECT_EQ(parsed.request->file, folder.path());
        EXPECT_EQ(parsed.request->cell, row.expected);
    }
    // --place: where the window opens, either number negative (a screen to
    // the left of or above the primary one).
    const QByteArray file = folder.path().toLocal8Bit();
    for (const auto& [given, expected] : {std::pair{"100,50", QPoint(100, 50)}, std::pair{"-20,-5", QPoint(-20, -5)}}) {
        const auto parsed = mapfilemode::fromCommandLine(commandLine({{"map", file.constData()}, {"place", given}}));
        ASSERT_TRUE(parsed.request) << parsed.error.toStdString();
        EXPECT_EQ(parsed.request->place, expected) << given;
    }
    EXPECT_FALSE(mapfilemode::fromCommandLine(commandLine({{"map", file.constData()}})).request->place);
    // No --map: the game starts as always.
    const auto normal = mapfilemode::fromCommandLine(commandLine({}));
    EXPECT_FALSE(normal.request);
    EXPECT_TRUE(normal.error.isEmpty());
}

#ifdef WANDERER_PROGRAM
// The real program: each bad row ends at once with code 2 and a message on
// standard error that names what is wrong. It opens no window: it would
// otherwise run until killed.
TEST(MapFileArguments, TheBadRowsEndTheProgramWithoutAWindow)
{
    MapFolder folder;
    folder.write(mapWith({}));
    ASSERT_EQ(::mkfifo(folder.path("fifo.txt").toLocal8Bit().constData(), 0600), 0);
    struct Row {
        QStringList arguments;
        QString named; // what the message names
    };
    const QString good = folder.path();
    const Row rows[] = {
        {{"--map", folder.path("missing.txt")}, folder.path("missing.txt")},
        {{"--map", QDir::tempPath()}, QDir::tempPath()},
        {{"--map", folder.path("fifo.txt")}, folder.path("fifo.txt")},
        {{"--map", "/dev/null"}, "/dev/null"},
        {{"--map", good, "--cell", "450"}, "450"},
        {{"--map", good, "--cell", "-1"}, "-1"},
        {{"--map", good, "--cell", "abc"}, "abc"},
        {{"--map", good, "--cell", "1.5"}, "1.5"},
        {{"--map", good, "--cell", ""}, "0 到 449"},
        {{"--map", good, "--cell", "99999999999"}, "99999999999"},
        {{"--cell", "3"}, "--cell"},
        {{"--place", "1,2"}, "--place"},
        {{"--map", good, "--place", "1,2,3"}, "1,2,3"},
        {{"--map", good, "--place", "x,2"}, "x,2"},
        {{"--map", good, "--place", " 1,2"}, " 1,2"},
        {{"--map", good, "extra.txt"}, "extra.txt"},
    };
    for (const Row& row : rows) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(WANDERER_PROGRAM), row.arguments);
        const bool ended = process.waitForFinished(30000);
        if (!ended)
            process.kill();
        EXPECT_TRUE(ended) << row.arguments.join(' ').toStdString();
        EXPECT_EQ(process.exitCode(), 2) << row.arguments.join(' ').toStdString();
        const QString err = QString::fromLocal8Bit(process.readAllStandardError());
        EXPECT_TRUE(err.contains(row.named)) << row.arguments.join(' ').toStdString() << ": " << err.toStdString();
        EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
    }
}
#endif

class MapFileMode : public testing_support::FreshSession {
protected:
    void SetUp() override
    {
        testing_support::FreshSession::SetUp();
        tree.write("bases/props/propsinfo.txt", "0\r\n0,\"a\",\"b\"\r\n");
        tree.write("bases/pic/PID.txt", "0\r\n0,\"a\",0\r\n");
        // Record 0 open, 1 a wall, 2 open.
        tree.write("bases/thi/TID.txt", "2\r\n0,\"\",1,1\r\n1,\"wall\",0,0\r\n2,\"tree\",1,1\r\n");
        // Sizes tell the pictures apart.
        tree.writePicture("bases/pic/1.jpg", 32, 32);
        tree.writePicture("bases/pic/3.jpg", 32, 30);
        tree.writePicture("bases/thi/0.gif", 32, 29);
        tree.writePicture("bases/thi/-1.gif", 32, 28);
        tree.writePicture("bases/thi/-2.gif", 32, 27);
        for (const char* frame : {"u1", "u2", "u3", "d1", "d2", "d3", "l1", "l2", "l3", "r1", "r2", "r3"})
            tree.writePicture(QStringLiteral("bases/man/%1.gif").arg(QLatin1String(frame)), 20,
                              QLatin1String(frame) == QLatin1String("d3") ? 36 : 30);
        folder.write(mapWith({{30, "3", "0"}}));
        m_previousTerminator = ending::setTerminator([this](int code) { endings.push_back(code); });
    }

    void TearDown() override
    {
        ending::setTerminator(std::move(m_previousTerminator));
        Screen<map1>::unload();
        testing_support::processEvents();
        mapfilemode::set(std::nullopt);
    }

    map1& played(int cell)
    {
        mapfilemode::set(mapfilemode::Request{folder.path(), cell, std::nullopt});
        return Screen<map1>::get();
    }

    // What the settle timer does once a change has been seen.
    static void reload(map1& screen)
    {
        ASSERT_NE(screen.reloader, nullptr);
        screen.reloader->settle_Timer();
    }
    static void reloadData(map1& screen)
    {
        ASSERT_NE(screen.dataReloader, nullptr);
        screen.dataReloader->settle_Timer();
    }

    // One step to the right, every tick of it.
    static void stepRight(map1& screen)
    {
        screen.Form_KeyPress('d');
        screen.walk1_Timer();
        for (int tick = 0; tick < 5; ++tick)
            screen.walk2_Timer();
        screen.Form_KeyUp('D', 0);
    }

    testing_support::DataTree tree;
    MapFolder folder;
    std::vector<int> endings;

private:
    ending::Terminator m_previousTerminator;
};

TEST_F(MapFileMode, TheMapFromTheFileWithTheFigureOnTheCellFacingDownInAnOrdinaryWindow)
{
    map1& screen = played(27);
    EXPECT_EQ(screen.ImageI[30]->Tag, "3");
    EXPECT_EQ(screen.ImageI[30]->picture().size(), QSize(32, 30));
    EXPECT_EQ(screen.walker.FigureLeft, 2 * 480);
    EXPECT_EQ(screen.walker.FigureTop, 1 * 480);
    EXPECT_EQ(screen.Image1->pos(), QPointF(64, 32));
    EXPECT_EQ(screen.walker.WalkDir, "d");
    EXPECT_EQ(screen.Image1->picture().size(), QSize(20, 36)) << "the standing picture facing down";
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("play.txt - 漫游者"));
    EXPECT_FALSE(screen.windowFlags().testFlag(Qt::FramelessWindowHint));

    // Walking works as on the map screen of a normal game: one step right.
    screen.Form_KeyPress('d');
    screen.walk1_Timer();
    for (int tick = 0; tick < 5; ++tick)
        screen.walk2_Timer();
    EXPECT_EQ(screen.walker.FigureLeft, 3 * 480);
    EXPECT_EQ(screen.Label2->text(), "X= 4  Y= 2");
}

// --place puts the window's frame there, pulled back onto the screen where
// it would reach past it; without it the window is centred as always.
TEST_F(MapFileMode, AGivenPlaceOpensTheWindowThereOnTheScreen)
{
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    struct Row {
        QPoint given;
        QPoint expected;
    };
    const Row rows[] = {
        {room.topLeft(), room.topLeft()},
        {room.topLeft() + QPoint(-500, -40), room.topLeft()},
        {room.bottomRight(), QPoint(std::max(room.left(), room.right() + 1 - 800),
                                    std::max(room.top(), room.bottom() + 1 - 600))},
    };
    for (const Row& row : rows) {
        mapfilemode::set(mapfilemode::Request{folder.path(), 0, row.given});
        EXPECT_EQ(Screen<map1>::get().pos(), row.expected) << row.given.x() << "," << row.given.y();
        Screen<map1>::unload();
    }
    const QPoint centred = played(0).pos();
    EXPECT_EQ(centred, QGuiApplication::primaryScreen()->geometry().center() - Screen<map1>::get().rect().center());
}

TEST_F(MapFileMode, TheReturnButtonAndEscEndTheGame)
{
    map1& screen = played(0);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    QTest::keyClick(&screen, Qt::Key_Escape);
    EXPECT_EQ(endings, std::vector<int>{0});
    screen.Label3_Click();
    EXPECT_EQ(endings, (std::vector<int>{0, 0}));
}

TEST_F(MapFileMode, EscDoesNothingInANormalGame)
{
    map1& screen = Screen<map1>::get();
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    QTest::keyClick(&screen, Qt::Key_Escape);
    EXPECT_TRUE(endings.empty());
    EXPECT_TRUE(screen.isVisible());
}

TEST_F(MapFileMode, AChangedFileIsDrawnAgainAndTheFigureStays)
{
    map1& screen = played(26);
    folder.write(mapWith({{30, "1", "-2"}, {0, "3", "-1"}}));
    reload(screen);
    EXPECT_EQ(screen.ImageI[30]->Tag, "1");
    EXPECT_EQ(screen.ImageI[30]->picture().size(), QSize(32, 32));
    EXPECT_EQ(screen.ImageII[30]->Tag, "-2");
    EXPECT_EQ(screen.ImageII[30]->picture().size(), QSize(32, 27));
    EXPECT_EQ(screen.ImageI[0]->Tag, "3");
    EXPECT_EQ(screen.walker.FigureLeft, 480);
    EXPECT_EQ(screen.walker.FigureTop, 480);

    // Replaced by a rename, as atomic saves do.
    folder.write(mapWith({{5, "3", "0"}}), "play.txt.new");
    ASSERT_TRUE(QFile::remove(folder.path()));
    ASSERT_TRUE(QFile::rename(folder.path("play.txt.new"), folder.path()));
    reload(screen);
    EXPECT_EQ(screen.ImageI[5]->Tag, "3");
    EXPECT_EQ(screen.ImageII[30]->Tag, "0");
    EXPECT_EQ(screen.walker.FigureLeft, 480);
}

// The watcher itself: a rename over the file reaches the game without any
// call from the test (the wait is for the event, not a measure of time).
TEST_F(MapFileMode, TheWatcherSeesAWriteAndARename)
{
    map1& screen = played(0);
    folder.write(mapWith({{7, "3", "0"}}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen.ImageI[7]->Tag == "3"; }, 10000));
    folder.write(mapWith({{8, "3", "0"}}), "play.txt.new");
    ASSERT_EQ(::rename(folder.path("play.txt.new").toLocal8Bit().constData(), folder.path().toLocal8Bit().constData()),
              0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen.ImageI[8]->Tag == "3"; }, 10000));
    // And again: the watch on the replaced file was set anew.
    folder.write(mapWith({{9, "3", "0"}}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen.ImageI[9]->Tag == "3"; }, 10000));
}

// A step under way finishes even when the map changes under it; the figure
// can walk off a cell that has become a wall.
TEST_F(MapFileMode, AStepUnderWayFinishesAndTheFigureCanLeaveANewWall)
{
    map1& screen = played(0);
    screen.Form_KeyPress('d');
    screen.walk1_Timer();
    screen.walk2_Timer();
    screen.walk2_Timer();
    folder.write(mapWith({{1, "1", "-1"}, {2, "1", "0"}}));
    reload(screen);
    EXPECT_EQ(screen.ImageII[1]->Tag, "-1");
    screen.walk2_Timer();
    screen.walk2_Timer();
    screen.walk2_Timer();
    EXPECT_EQ(screen.walker.FigureLeft, 480) << "the step ended on cell 1";
    EXPECT_FALSE(screen.walk2->isEnabled());
    // Standing on the new wall, the next step right is open.
    screen.walk1_Timer();
    for (int tick = 0; tick < 5; ++tick)
        screen.walk2_Timer();
    EXPECT_EQ(screen.walker.FigureLeft, 960);
}

// The map maker changes the rules while playing: the wall (thing 1) made
// passable, then blocking again by a table replaced through a rename, as the
// editor writes it. The figure stays where it stands; the next step obeys.
TEST_F(MapFileMode, AChangedThingTableDecidesTheNextStep)
{
    folder.write(mapWith({{1, "1", "-1"}}));
    map1& screen = played(0);
    stepRight(screen);
    EXPECT_EQ(screen.walker.FigureLeft, 0) << "the wall blocks";

    tree.write("bases/thi/TID.txt", "2\r\n0,\"\",1,1\r\n1,\"gate\",1,1\r\n2,\"tree\",1,1\r\n");
    reloadData(screen);
    EXPECT_EQ(world::session().ThingTable[1].Text, "gate");
    EXPECT_EQ(screen.walker.FigureLeft, 0) << "the figure stays where it stands";
    stepRight(screen);
    EXPECT_EQ(screen.walker.FigureLeft, 480) << "the gate lets it through";

    tree.write("bases/thi/TID.new", "2\r\n0,\"\",1,1\r\n1,\"gate\",1,1\r\n2,\"tree\",0,1\r\n");
    ASSERT_EQ(::rename(QFile::encodeName(tree.path("bases/thi/TID.new")).constData(),
                       QFile::encodeName(tree.path("bases/thi/TID.txt")).constData()),
              0);
    folder.write(mapWith({{1, "1", "-1"}, {2, "1", "-2"}}));
    reload(screen);
    reloadData(screen);
    stepRight(screen);
    EXPECT_EQ(screen.walker.FigureLeft, 480) << "the tree blocks now";

    // The background table follows too.
    tree.write("bases/pic/PID.txt", "1\r\n0,\"a\",0\r\n1,\"river\",1\r\n");
    reloadData(screen);
    ASSERT_EQ(world::session().BackgroundTable.size(), 2u);
    EXPECT_EQ(world::session().BackgroundTable[1].Text, "river");
}

// A picture the map shows, changed in place or replaced, shows at once;
// pictures the map does not show change nothing.
TEST_F(MapFileMode, AChangedPictureOfTheMapIsDrawnAgain)
{
    map1& screen = played(3);
    EXPECT_EQ(screen.ImageI[30]->picture().size(), QSize(32, 30));
    tree.writePicture("bases/pic/3.jpg", 32, 20);
    reloadData(screen);
    EXPECT_EQ(screen.ImageI[30]->picture().size(), QSize(32, 20));
    EXPECT_EQ(screen.ImageI[0]->picture().size(), QSize(32, 32));

    // A thing of the map, new since the map was drawn, replaced by a rename.
    folder.write(mapWith({{30, "3", "-2"}}));
    reload(screen);
    EXPECT_EQ(screen.ImageII[30]->picture().size(), QSize(32, 27));
    tree.writePicture("bases/thi/-2.new.gif", 32, 16);
    ASSERT_EQ(::rename(QFile::encodeName(tree.path("bases/thi/-2.new.gif")).constData(),
                       QFile::encodeName(tree.path("bases/thi/-2.gif")).constData()),
              0);
    reloadData(screen);
    EXPECT_EQ(screen.ImageII[30]->picture().size(), QSize(32, 16));
    EXPECT_EQ(screen.walker.FigureLeft, 3 * 480);
}

// The watcher itself: a table written in place reaches the game without any
// call from the test (the wait is for the event, not a measure of time).
TEST_F(MapFileMode, TheWatcherSeesAChangedTable)
{
    played(0);
    tree.write("bases/thi/TID.txt", "2\r\n0,\"\",1,1\r\n1,\"seen\",0,0\r\n2,\"tree\",1,1\r\n");
    EXPECT_TRUE(QTest::qWaitFor([] { return world::session().ThingTable[1].Text == "seen"; }, 10000));
}

TEST_F(MapFileMode, AFileThatCannotBeReadKeepsTheMapAndShowsANotice)
{
    map1& screen = played(0);
    ASSERT_NE(screen.notice, nullptr);
    EXPECT_FALSE(screen.notice->isVisible());
    ASSERT_TRUE(QFile::remove(folder.path()));
    reload(screen);
    EXPECT_EQ(screen.ImageI[30]->Tag, "3");
    EXPECT_EQ(screen.ImageI[30]->picture().size(), QSize(32, 30));
    EXPECT_TRUE(screen.notice->isVisible());
    EXPECT_TRUE(screen.notice->text().contains("play.txt"));
    EXPECT_TRUE(screen.noticeTimer->isEnabled());
    screen.noticeTimer_Timer();
    EXPECT_FALSE(screen.notice->isVisible());

    // A folder in its place is no map either.
    ASSERT_TRUE(QDir().mkdir(folder.path()));
    reload(screen);
    EXPECT_EQ(screen.ImageI[30]->Tag, "3");
    ASSERT_TRUE(QDir().rmdir(folder.path()));

    // Back again: read as any change.
    folder.write(mapWith({{30, "1", "0"}}));
    reload(screen);
    EXPECT_EQ(screen.ImageI[30]->Tag, "1");
}

// A map file that grows huge (a map followed by zeros, sparse, or one cell's
// field running on for ever) is read no further than its last cell, at the
// start and at every reload: the game takes no more from the file than a
// map, whatever the file's size.
TEST_F(MapFileMode, AHugeFileIsReadNoFurtherThanTheMap)
{
    constexpr qint64 Huge = qint64(512) << 20;
    constexpr qint64 MostRead = qint64(8) << 20;
    struct Row {
        const char* name;
        QByteArray start; // written, then the file is grown to Huge with zeros
    };
    const Row rows[] = {
        {"a whole map, then zeros", mapWith({{30, "1", "-2"}})},
        {"zeros from the first byte", QByteArray()},
        {"a field that never ends", QByteArray("\"1\",\"0\"\r\n\"1")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        folder.write(row.start);
        ASSERT_TRUE(QFile(folder.path()).resize(Huge));
        const qint64 before = testing_support::bytesReadByThisProcess();
        ASSERT_GE(before, 0) << "no count of bytes read here";
        map1& screen = played(0);
        EXPECT_LT(testing_support::bytesReadByThisProcess() - before, MostRead) << "at the start";
        if (row.start.size() > 100) {
            EXPECT_EQ(screen.ImageII[30]->Tag, "-2");
        }

        // Back to a small map, then replaced by a huge one while it runs.
        folder.write(mapWith({{7, "3", "0"}}));
        reload(screen);
        ASSERT_EQ(screen.ImageI[7]->Tag, "3");
        folder.write(row.start.isEmpty() ? QByteArray() : mapWith({{8, "3", "0"}}));
        ASSERT_TRUE(QFile(folder.path()).resize(Huge));
        const qint64 beforeReload = testing_support::bytesReadByThisProcess();
        reload(screen);
        EXPECT_LT(testing_support::bytesReadByThisProcess() - beforeReload, MostRead) << "at the reload";
        if (!row.start.isEmpty()) {
            EXPECT_EQ(screen.ImageI[8]->Tag, "3");
        }
        Screen<map1>::unload();
        testing_support::processEvents();
    }
}

} // namespace
