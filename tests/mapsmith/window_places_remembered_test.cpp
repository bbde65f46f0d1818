// Window places remembered between runs and pulled back onto a screen that
// shrank, on the test platform's one screen (window_places_test.cpp runs the
// editor on screens of several sizes).
#include "game_folder_fixture.h"

#include "places/windowplaces.h"

#include <QScreen>
#include <QSettings>

using namespace mapsmith;
using namespace mapsmith_testing;

namespace {

class RememberedPlaces : public EditorWithGame { };

TEST(WindowPlacesOnScreen, APlaceIsPulledBackOntoTheScreenAsLittleAsNeeded)
{
    const QRect screen(0, 0, 1024, 768);
    struct Row {
        QRect frame;
        QPoint kept;
    };
    const Row rows[] = {
        {{100, 50, 600, 300}, {100, 50}},   // on screen: unchanged
        {{900, 700, 600, 300}, {424, 468}}, // the screen shrank below it
        {{-300, -40, 600, 300}, {0, 0}},    // off the left and top
        {{2000, 10, 600, 300}, {424, 10}},  // a second screen that is gone
        {{50, 50, 1200, 900}, {0, 0}},      // larger than the screen
    };
    for (const Row& row : rows)
        EXPECT_EQ(keptOnScreen(row.frame, screen), row.kept) << row.frame.x() << "," << row.frame.y();
    // A screen that does not start at the origin.
    EXPECT_EQ(keptOnScreen(QRect(0, 0, 100, 100), QRect(1024, 0, 800, 600)), QPoint(1024, 0));
}

// Remembered in the settings given (a file of the test's own): the first run
// opens the windows where they always did, the next where they were left,
// pulled onto the screen if that has shrunk since.
TEST_F(RememberedPlaces, WindowsOpenWhereTheMapMakerLeftThem)
{
    QTemporaryDir settingsDir;
    const QString settingsFile = settingsDir.filePath(QStringLiteral("mapsmith.conf"));
    auto settings = [&] { return std::make_unique<QSettings>(settingsFile, QSettings::IniFormat); };
    editor->setSettings(settings());
    open();
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    // First run: the tool window centred, as designed.
    EXPECT_EQ(tools->pos(), QGuiApplication::primaryScreen()->availableGeometry().center() - tools->rect().center());
    tools->move(room.left() + 20, room.top() + 30);
    canvas->move(room.left(), room.top() + 6); // the canvas is as wide as this screen
    const QPoint toolsAt = tools->pos();
    const QPoint canvasAt = canvas->pos();
    editor->endProgram(0); // the places are written as the program ends
    ASSERT_FALSE(endings.empty());

    editor = std::make_unique<Editor>();
    editor->setProgramEnd([this](int code) { endings.push_back(code); });
    editor->setGameFinder([this] { return gameLocation(); });
    editor->setSettings(settings());
    open();
    EXPECT_EQ(tools->pos(), toolsAt);
    EXPECT_EQ(canvas->pos(), canvasAt);
    editor.reset();

    // Left far out on a larger screen than this one.
    {
        QSettings written(settingsFile, QSettings::IniFormat);
        written.setValue(QStringLiteral("windows/tools/position"), QPoint(room.right() + 2000, room.bottom() + 900));
    }
    editor = std::make_unique<Editor>();
    editor->setProgramEnd([this](int code) { endings.push_back(code); });
    editor->setSettings(settings());
    open();
    EXPECT_TRUE(room.contains(tools->geometry().topLeft()));
    EXPECT_LE(tools->x() + tools->width(), room.right() + 1);
    EXPECT_LE(tools->y() + tools->height(), room.bottom() + 1);
}

} // namespace
