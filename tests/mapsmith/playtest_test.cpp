// The play-test without windows: which cell the figure starts on, the
// editor's own play-test file, starting, restarting and ending the game (a
// stand-in script that records how it was started), the rewrite that brings
// each change to the running game, and the map check on the map being edited.
#include "check/editorcheck.h"
#include "document/mapdocument.h"
#include "playtest/playtest.h"
#include "playtest/playtestfile.h"
#include "playtest/startcell.h"

#include "common/core/mapfile.h"

#include "fake_game.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <optional>

using namespace mapsmith;
using mapsmith_testing::FakeGame;
using mapsmith_testing::processAlive;
using mapsmith_testing::waitUntil;

namespace {

MapDocument freshMap()
{
    return MapDocument(CellValue{QStringLiteral("2"), {}}, CellValue{QStringLiteral("0"), {}});
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(StartCell, PointerThenLastTouchedThenZero)
{
    struct Case {
        const char* name;
        std::optional<int> pointer;
        std::optional<int> touched;
        int expected;
    };
    const Case cases[] = {
        {"nothing yet", std::nullopt, std::nullopt, 0},
        {"pointer only", 137, std::nullopt, 137},
        {"touched only", std::nullopt, 42, 42},
        {"pointer wins over touched", 449, 42, 449},
        {"pointer off the grid counts as off the canvas", 450, 42, 42},
        {"negative pointer", -1, std::nullopt, 0},
        {"touched off the grid is ignored", std::nullopt, 900, 0},
    };
    for (const Case& c : cases) {
        StartCell start;
        if (c.touched)
            start.touched(*c.touched);
        start.pointerAt(c.pointer);
        EXPECT_EQ(start.cell(), c.expected) << c.name;
    }

    // The pointer leaving the canvas falls back to the last cell painted.
    StartCell start;
    start.touched(7);
    start.pointerAt(300);
    start.touched(8);
    EXPECT_EQ(start.cell(), 300);
    start.pointerAt(std::nullopt);
    EXPECT_EQ(start.cell(), 8);
}

TEST(PlayTestFile, OwnFolderPerEditorNamedForTheMapGoneWithIt)
{
    common::MapIds ids;
    ids.background.fill(QStringLiteral("1"));
    ids.thing.fill(QStringLiteral("0"));
    ids.background[5] = QStringLiteral("7");
    ids.thing[6] = QStringLiteral("-2");

    QString folder;
    {
        PlayTestFile one;
        PlayTestFile two;
        EXPECT_TRUE(one.path().isEmpty());
        ASSERT_FALSE(one.write(ids));
        ASSERT_FALSE(two.write(ids));
        // Two editors, two play-test files in folders of their own, below
        // the temporary folder.
        EXPECT_NE(QFileInfo(one.path()).absolutePath(), QFileInfo(two.path()).absolutePath());
        EXPECT_TRUE(one.path().startsWith(QDir::tempPath() + QLatin1Char('/')));
        EXPECT_EQ(QFileInfo(one.path()).fileName(), QStringLiteral("新地图.txt"));
        EXPECT_EQ(fileBytes(one.path()), common::mapFileBytes(ids));

        // Named for the map maker's file, never that file itself; the
        // previous play-test file goes.
        const QString before = one.path();
        one.name(QStringLiteral("/home/maker/maps/castle.txt"));
        ASSERT_FALSE(one.write(ids));
        EXPECT_EQ(QFileInfo(one.path()).fileName(), QStringLiteral("castle.txt"));
        EXPECT_EQ(QFileInfo(one.path()).absolutePath(), QFileInfo(before).absolutePath());
        EXPECT_FALSE(QFileInfo::exists(before));
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/home/maker/maps/castle.txt")));
        folder = QFileInfo(one.path()).absolutePath();
    }
    EXPECT_FALSE(QFileInfo::exists(folder)) << "the play-test folder stays behind";
}

// A TMPDIR that names no folder this user can write to (missing, a file,
// relative, empty) puts the play-test below /tmp, never at the root.
TEST(PlayTestFile, AnUnusableTemporaryFolderFallsBackToTmp)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("plain"));
    QFile(file).open(QIODevice::WriteOnly);
    const QByteArray saved = qgetenv("TMPDIR");
    struct Row {
        QString tmpdir;
        QString parent;
    };
    const Row rows[] = {
        {QStringLiteral("/nonexistent"), QStringLiteral("/tmp")},
        {file, QStringLiteral("/tmp")},
        {QStringLiteral("relative/folder"), QStringLiteral("/tmp")},
        {dir.path(), QDir(dir.path()).canonicalPath()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tmpdir.toStdString());
        qputenv("TMPDIR", row.tmpdir.toLocal8Bit());
        EXPECT_EQ(playTestParent(), row.parent);
        PlayTestFile play;
        common::MapIds ids;
        ASSERT_FALSE(play.write(ids));
        EXPECT_EQ(QFileInfo(QFileInfo(play.path()).absolutePath()).absolutePath(), row.parent);
    }
    qputenv("TMPDIR", saved);
    if (saved.isNull())
        qunsetenv("TMPDIR");
}

class PlayTesting : public ::testing::Test {
protected:
    FakeGame game;
    MapDocument document = freshMap();
    PlayTest playTest{document, [this] { return game.location(); }};

    QStringList startedWith()
    {
        QStringList args;
        EXPECT_TRUE(waitUntil([&] { return !(args = game.arguments()).isEmpty(); })) << "the game never started";
        return args;
    }
};

TEST_F(PlayTesting, StartsTheGameOnTheMapAtTheCell)
{
    document.paint(Layer::Background, 3, CellValue{QStringLiteral("5"), {}});
    const auto failure = playTest.start(137);
    ASSERT_FALSE(failure) << failure->description().toStdString();
    EXPECT_TRUE(playTest.running());
    EXPECT_EQ(startedWith(),
              (QStringList{QStringLiteral("--map"), playTest.file(), QStringLiteral("--cell"), QStringLiteral("137")}));
    // The map as it is on the canvas; the map maker's file and state untouched.
    EXPECT_EQ(common::readMapFile(playTest.file()).background[3], QStringLiteral("5"));
    EXPECT_TRUE(document.fileName().isEmpty());
    EXPECT_TRUE(document.isModified());
}

TEST_F(PlayTesting, ChangesReachTheFileOnlyWhileTheGameRuns)
{
    // Before any start: a change starts no rewrite.
    document.paint(Layer::Background, 1, CellValue{QStringLiteral("4"), {}});
    EXPECT_FALSE(playTest.rewriteTimer()->isEnabled());

    ASSERT_FALSE(playTest.start(0));
    startedWith();
    EXPECT_LE(PlayTest::RewriteDelayMs, 200);
    EXPECT_EQ(playTest.rewriteTimer()->interval(), PlayTest::RewriteDelayMs);

    // Each kind of change: paint, a stroke, fill, undo, redo, load.
    struct Step {
        const char* name;
        std::function<void()> change;
        int cell;
        const char* background;
    };
    const int stroke = document.newStroke();
    MapCells loaded = document.cells();
    loaded.background[449] = CellValue{QStringLiteral("9"), {}};
    const Step steps[] = {
        {"paint",
         [&] {
             document.paint(Layer::Background, 10, CellValue{QStringLiteral("6"), {}});
         },
         10, "6"},
        {"stroke",
         [&] {
             document.paint(Layer::Background, 11, CellValue{QStringLiteral("7"), {}}, stroke);
             document.paint(Layer::Background, 12, CellValue{QStringLiteral("7"), {}}, stroke);
         },
         12, "7"},
        {"fill",
         [&] {
             document.fill(Layer::Background, 200, CellValue{QStringLiteral("3"), {}});
         },
         200, "3"},
        {"undo", [&] { document.undoStack().undo(); }, 200, "2"},
        {"redo", [&] { document.undoStack().redo(); }, 200, "3"},
        {"load", [&] { document.load(loaded, QStringLiteral("/elsewhere/other.txt")); }, 449, "9"},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_TRUE(playTest.rewriteTimer()->isEnabled()) << step.name;
        playTest.rewrite_Timer();
        EXPECT_FALSE(playTest.rewriteTimer()->isEnabled()) << step.name;
        EXPECT_EQ(common::readMapFile(playTest.file()).background[std::size_t(step.cell)],
                  QLatin1String(step.background))
            << step.name;
    }
    // A load during a play-test keeps the file the game watches.
    EXPECT_EQ(QFileInfo(playTest.file()).fileName(), QStringLiteral("新地图.txt"));

    // The game gone: changes are no longer written.
    playTest.stop();
    EXPECT_FALSE(playTest.running());
    const QByteArray held = fileBytes(playTest.file());
    document.paint(Layer::Background, 20, CellValue{QStringLiteral("8"), {}});
    EXPECT_FALSE(playTest.rewriteTimer()->isEnabled());
    playTest.rewrite_Timer();
    EXPECT_EQ(fileBytes(playTest.file()), held);
}

TEST_F(PlayTesting, StartingAgainEndsTheRunningGameAndTheEditorEndsItsOwn)
{
    ASSERT_FALSE(playTest.start(5));
    startedWith();
    const qint64 first = playTest.processId();
    ASSERT_GT(first, 0);

    game.forget();
    ASSERT_FALSE(playTest.start(6));
    EXPECT_EQ(startedWith().value(3), QStringLiteral("6"));
    const qint64 second = playTest.processId();
    EXPECT_NE(second, first);
    EXPECT_TRUE(waitUntil([&] { return !processAlive(first); })) << "the first game still runs";
    EXPECT_TRUE(processAlive(second));

    // Two editors, two play-tests: a second one leaves this one's game alone.
    MapDocument otherMap = freshMap();
    qint64 third = 0;
    {
        PlayTest other(otherMap, [this] { return game.location(); });
        ASSERT_FALSE(other.start(9));
        EXPECT_NE(QFileInfo(other.file()).absolutePath(), QFileInfo(playTest.file()).absolutePath());
        third = other.processId();
        EXPECT_TRUE(processAlive(second));
        EXPECT_TRUE(processAlive(third));
    }
    // Closing an editor ends its play-test, and only its own.
    EXPECT_FALSE(processAlive(third));
    EXPECT_TRUE(processAlive(second));

    // The editor ending at once (its exit hook): the game ends, the file goes.
    const QString folder = QFileInfo(playTest.file()).absolutePath();
    playTest.finish();
    EXPECT_FALSE(processAlive(second));
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(PlayTesting, AGameClosedByThePlayerEndsThePlayTest)
{
    int ended = 0;
    playTest.onEnded = [&] { ++ended; };
    ASSERT_FALSE(playTest.start(0));
    startedWith();
    const qint64 pid = playTest.processId();
    document.paint(Layer::Background, 1, CellValue{QStringLiteral("4"), {}});
    EXPECT_TRUE(playTest.rewriteTimer()->isEnabled());
    QProcess::execute(QStringLiteral("kill"), {QString::number(pid)});
    ASSERT_TRUE(waitUntil([&] { return !playTest.running(); }));
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(playTest.rewriteTimer()->isEnabled());
    // Ending it again is no news.
    playTest.stop();
    EXPECT_EQ(ended, 1);
}

TEST(PlayTestGame, NoGameSaysWhereItLookedAndStartsNothing)
{
    MapDocument document = freshMap();
    const QStringList searched{QStringLiteral("/opt/editor/../wanderer/wanderer"), QStringLiteral("wanderer on PATH")};
    PlayTest playTest(document, [&] { return common::GameLocation{{}, {}, searched}; });
    const auto notFound = playTest.start(0);
    ASSERT_TRUE(notFound);
    EXPECT_FALSE(playTest.running());
    for (const QString& place : searched)
        EXPECT_TRUE(notFound->description().contains(QDir::toNativeSeparators(place)))
            << notFound->description().toStdString();

    // A program that is there but cannot be started.
    QTemporaryDir dir;
    const QString notAProgram = dir.filePath(QStringLiteral("wanderer"));
    QFile plain(notAProgram);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly)); // not executable
    PlayTest broken(document, [&] { return common::GameLocation{notAProgram, dir.path(), {notAProgram}}; });
    const auto failed = broken.start(0);
    ASSERT_TRUE(failed);
    EXPECT_TRUE(failed->description().contains(notAProgram)) << failed->description().toStdString();
}

TEST(EditorCheckTest, ChecksTheMapAndFollowsItWhileAsked)
{
    MapDocument document = freshMap();
    int checks = 0;
    EditorCheck check(document, QString(), [] {
        return common::GameLocation{{}, {}, {QStringLiteral("/nowhere/wanderer/wanderer")}};
    });
    check.onChecked = [&] { ++checks; };
    check.run();
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(check.findings().empty());
    // No game: the rules that need it are skipped, and the note says where it looked.
    EXPECT_TRUE(check.note().contains(QStringLiteral("/nowhere/wanderer/wanderer"))) << check.note().toStdString();

    // Not following: a change waits for the next run.
    document.paint(Layer::Background, 57, CellValue{QStringLiteral("abc"), {}});
    EXPECT_FALSE(check.recheckTimer()->isEnabled());
    EXPECT_TRUE(check.findings().empty());

    check.setFollowing(true);
    document.paint(Layer::Thing, 60, CellValue{QStringLiteral("5"), {}});
    EXPECT_TRUE(check.recheckTimer()->isEnabled());
    check.recheck_Timer();
    EXPECT_EQ(checks, 2);
    ASSERT_EQ(check.findings().size(), 2u);
    // The cells as the file's lines name them: line = cell + 1.
    EXPECT_EQ(check.findings()[0].rule, QStringLiteral("ids.background"));
    EXPECT_EQ(check.findings()[0].cell, 57);
    EXPECT_EQ(check.findings()[0].line, 58);
    EXPECT_EQ(check.findings()[1].rule, QStringLiteral("ids.thing"));
    EXPECT_EQ(check.findings()[1].cell, 60);

    document.undoStack().undo();
    document.undoStack().undo();
    check.recheck_Timer();
    EXPECT_TRUE(check.findings().empty());

    check.setFollowing(false);
    document.paint(Layer::Background, 57, CellValue{QStringLiteral("abc"), {}});
    EXPECT_FALSE(check.recheckTimer()->isEnabled());
}

} // namespace
