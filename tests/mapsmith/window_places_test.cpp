// The editor's windows never bury each other: where a first window goes,
// how far zoom grows the canvas, where the check and history windows open,
// and the places remembered a moment after a move. The geometry is a table
// of screens and window sizes; the editor itself runs on the test
// platform's screen (CTest runs this program on offscreen screens of
// several sizes), where every case holds for whatever screen it is.
#include "editor_fixture.h"
#include "fake_game.h"

#include "checkwindow/checkwindow.h"
#include "history/historywindow.h"
#include "places/clearplace.h"
#include "places/windowplaces.h"

#include "common/core/timer.h"

#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>

using namespace mapsmith;
using namespace mapsmith_testing;

namespace {

std::string shown(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x"
         + std::to_string(r.height());
}

// No two of the frames overlap.
void expectApart(const std::vector<QRect>& frames)
{
    for (std::size_t i = 0; i < frames.size(); ++i) {
        for (std::size_t j = i + 1; j < frames.size(); ++j)
            EXPECT_FALSE(frames[i].intersects(frames[j])) << shown(frames[i]) << " and " << shown(frames[j]);
    }
}

// A new window beside the ones there, on screens from a small laptop's to a
// 4K panel's: inside the screen and over none of them, or none at all where
// the screen has no room.
TEST(ClearPlace, ANewWindowGoesBesideTheOthersWhereTheScreenHasRoom)
{
    const QSize canvas(808, 640); // the canvas at 1x with its frame
    const QSize tools(603, 440);
    const QSize check(564, 294);
    struct Row {
        QSize screen;
        std::vector<QSize> opened; // each placed in turn beside those before it
        std::size_t placed;        // how many of them find room
    };
    const Row rows[] = {
        {{800, 600}, {canvas, tools}, 1},
        {{1366, 768}, {canvas, tools, check}, 1}, // nothing fits beside an 800 px canvas
        {{1600, 1200}, {canvas, tools, check, check}, 4},
        {{1920, 1080}, {canvas, tools, check, check}, 4},
        {{3840, 2160}, {canvas, tools, check, check, {2400, 1700}}, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.screen.width()) + "x" + std::to_string(row.screen.height()));
        const QRect available(QPoint(0, 0), row.screen);
        std::vector<QRect> taken;
        for (const QSize& size : row.opened) {
            const auto at = clearPlace(size, taken, available);
            if (!at)
                continue;
            const QRect frame(*at, size);
            EXPECT_TRUE(available.contains(frame)) << shown(frame);
            taken.push_back(frame);
        }
        EXPECT_EQ(taken.size(), row.placed);
        expectApart(taken);
    }
    // Beside the one there first: right of it, else below it.
    EXPECT_EQ(clearPlace(tools, {QRect(QPoint(0, 0), canvas)}, QRect(0, 0, 1920, 1080)), QPoint(816, 0));
    EXPECT_EQ(clearPlace(tools, {QRect(QPoint(0, 0), canvas)}, QRect(0, 0, 1300, 1200)), QPoint(0, 648));
}

// Zoom grows a window from its corner only as far as leaves the others
// uncovered, whichever side they lie on.
TEST(ClearPlace, GrowingStopsShortOfTheOtherWindows)
{
    const QRect screen(0, 0, 1920, 1080);
    struct Row {
        QPoint origin;
        std::vector<QRect> others;
        QSize room;
    };
    const Row rows[] = {
        {{0, 0}, {}, {1920, 1080}},
        {{0, 0}, {{816, 0, 603, 440}}, {808, 1080}},          // beside: narrower
        {{0, 0}, {{0, 700, 1900, 300}}, {1920, 692}},         // below: shorter
        {{100, 50}, {{0, 0, 90, 1000}}, {1820, 1030}},        // behind the corner: no matter
        {{0, 0}, {{816, 0, 603, 440}, {0, 900, 500, 100}}, {808, 892}},
        {{0, 0}, {{0, 0, 500, 500}}, {1920, 1080}}, // over the corner: cannot be kept clear of
    };
    for (const Row& row : rows) {
        const QSize room = roomFrom(row.origin, screen, row.others);
        EXPECT_EQ(room, row.room) << row.origin.x() << "," << row.origin.y();
        for (const QRect& other : row.others) {
            if (!other.contains(row.origin)) {
                EXPECT_FALSE(QRect(row.origin, room).intersects(other));
            }
        }
    }
}

class WindowPlacesOnThisScreen : public EditorTest {
protected:
    void SetUp() override
    {
        writeEditorTree(tree, 6, 5);
        editor->setSettings(std::make_unique<QSettings>(settingsFile(), QSettings::IniFormat));
    }

    QString settingsFile() const { return settingsDir.filePath(QStringLiteral("mapsmith.conf")); }
    QRect room() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // Whether the screen has room for the canvas and the tool window side by side.
    bool roomForBoth() const
    {
        const QRect canvas = editor->canvas().frameGeometry();
        return clearPlace(editor->tools().frameGeometry().size(), {QRect(room().topLeft(), canvas.size())}, room())
            .has_value();
    }

    QTemporaryDir settingsDir;
};

// The first start, zoom to 3x and the check and history windows: where the
// screen has room, no two of the editor's windows overlap; where it has not,
// the tool window is centred as it always was.
TEST_F(WindowPlacesOnThisScreen, TheEditorsWindowsOpenClearOfEachOther)
{
    Form1& canvas = openCanvas();
    Form2& tools = editor->tools();
    const bool apart = roomForBoth();
    SCOPED_TRACE("screen " + shown(room()) + (apart ? ", room for both" : ", no room for both"));
    if (apart) {
        expectApart({canvas.frameGeometry(), tools.frameGeometry()});
        EXPECT_TRUE(room().contains(tools.frameGeometry())) << shown(tools.frameGeometry());
    } else {
        EXPECT_EQ(tools.pos(), room().center() - tools.rect().center());
    }

    const QSize atOne = canvas.size();
    for (int zoom = 2; zoom <= 3; ++zoom) {
        editor->view().setZoom(zoom);
        testing_support::processEvents();
        if (apart) {
            expectApart({canvas.frameGeometry(), tools.frameGeometry()});
            // Grown no smaller than at 1x, scrolled beyond.
            EXPECT_GE(canvas.width(), atOne.width());
            EXPECT_GE(canvas.height(), atOne.height());
        }
    }

    editor->showCheck();
    editor->showHistory();
    testing_support::processEvents();
    const std::vector<QRect> frames{canvas.frameGeometry(), tools.frameGeometry(),
                                    editor->checkWindow().frameGeometry(), editor->historyWindow().frameGeometry()};
    // What had room is apart from all the others.
    std::size_t placed = 0;
    std::vector<QRect> taken;
    for (const QRect& frame : frames) {
        if (clearPlace(frame.size(), taken, room()))
            ++placed;
        taken.push_back(frame);
    }
    if (placed == frames.size())
        expectApart(frames);
    // The check and the history never open on top of each other.
    if (clearPlace(frames[3].size(), {frames[0], frames[1], frames[2]}, room())) {
        EXPECT_FALSE(frames[2].intersects(frames[3])) << shown(frames[2]) << " and " << shown(frames[3]);
    }
}

// A moved window's place is written a short pause after the move, without
// the program ending, so that a crash keeps it; the next editor opens there.
TEST_F(WindowPlacesOnThisScreen, APlaceIsRememberedAMomentAfterAMove)
{
    openCanvas();
    Form2& tools = editor->tools();
    const QPoint to = room().topLeft() + QPoint(37, 21);
    tools.move(to);
    testing_support::processEvents();
    common::Timer* pause = editor->windowPlaces().rememberTimer();
    ASSERT_TRUE(pause->isEnabled());
    EXPECT_FALSE(QSettings(settingsFile(), QSettings::IniFormat).contains(QStringLiteral("windows/tools/position")));
    // The pause's end.
    pause->setEnabled(false);
    editor->windowPlaces().rememberShown();
    EXPECT_EQ(QSettings(settingsFile(), QSettings::IniFormat).value(QStringLiteral("windows/tools/position")).toPoint(),
              to);

    // As after kill -9: no ending ran.
    editor.reset();
    editor = std::make_unique<Editor>();
    editor->setProgramEnd([](int) {});
    editor->setSettings(std::make_unique<QSettings>(settingsFile(), QSettings::IniFormat));
    openCanvas();
    EXPECT_EQ(editor->tools().pos(), to);
}

// F5: the game opens beside the editor's windows where the screen has room
// for it (its place on the command line), and where the map maker last put
// it once it has told where that was.
TEST_F(WindowPlacesOnThisScreen, ThePlayTestOpensBesideTheEditorThenWhereItWasLeft)
{
    FakeGame game("place 321 123");
    editor->setGameFinder([&] { return game.location(); });
    openCanvas();
    const auto startedWith = [&] {
        QStringList args;
        EXPECT_TRUE(waitUntil([&] { return !(args = game.arguments()).isEmpty(); })) << "the game never started";
        game.forget();
        return args;
    };
    const auto placeIn = [](const QStringList& args) -> std::optional<QPoint> {
        const qsizetype at = args.indexOf(QStringLiteral("--place"));
        if (at < 0 || at + 1 >= args.size())
            return std::nullopt;
        const QStringList xy = args[at + 1].split(u',');
        return QPoint(xy.value(0).toInt(), xy.value(1).toInt());
    };
    const QSize gameFrame(804, 632);

    editor->playTest();
    const QStringList first = startedWith();
    // Clear of all the editor's windows, or of the canvas and the tool window
    // where there is no room for more (the check window may have opened).
    std::vector<QRect> editorFrames = editor->windowPlaces().shownFrames();
    if (!clearPlace(gameFrame, editorFrames, room()))
        editorFrames.resize(2);
    const std::optional<QPoint> place = placeIn(first);
    ASSERT_TRUE(place) << first.join(' ').toStdString();
    const QRect frame(*place, gameFrame);
    if (clearPlace(gameFrame, editorFrames, room())) {
        EXPECT_TRUE(room().contains(frame)) << shown(frame);
        for (const QRect& window : editorFrames)
            EXPECT_FALSE(frame.intersects(window)) << shown(frame) << " over " << shown(window);
    } else {
        // No room beside them: it covers less of them than the middle of the screen would.
        const QRect middle(room().center() - QPoint(gameFrame.width() / 2, gameFrame.height() / 2), gameFrame);
        const auto coveredBy = [&](const QRect& r) {
            qint64 area = 0;
            for (const QRect& window : editorFrames)
                area += qint64(r.intersected(window).width()) * r.intersected(window).height();
            return area;
        };
        EXPECT_LT(coveredBy(frame), coveredBy(middle)) << shown(frame);
    }

    // The game told where it was moved to: the next start opens there.
    const auto told = [&] {
        return QSettings(settingsFile(), QSettings::IniFormat).value(QStringLiteral("windows/playtest/position"));
    };
    ASSERT_TRUE(waitUntil([&] { return told().isValid(); }));
    EXPECT_EQ(told().toPoint(), QPoint(321, 123));
    editor->playTest();
    EXPECT_EQ(placeIn(startedWith()), keptOnScreen(QRect(QPoint(321, 123), gameFrame), room()));
}

} // namespace
