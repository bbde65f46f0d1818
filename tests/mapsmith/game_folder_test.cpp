// A game folder of the map maker's own: the game's data tree copied safely
// (whole or not at all, never through a link out of the tree), the choice
// remembered, and where the game's folder cannot be written, "设为游戏地图"
// offering the copy; from then on the play-test, the check and "设为游戏地图"
// use it. Tests run as root, who may write anywhere: what counts as writable
// is decided by the test.
#include "editor_fixture.h"
#include "fake_game.h"
#include "scripted_prompts.h"

#include "checkwindow/checkwindow.h"
#include "game/copygamecommand.h"
#include "game/gamechoice.h"
#include "game/gamecopy.h"
#include "game/gametables.h"
#include "pictures/picturesdocument.h"
#include "picturewindow/picturewindow.h"

#include "common/core/mapfile.h"

#include <QDir>
#include <QPushButton>
#include <QDirIterator>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

using namespace mapsmith;
using namespace mapsmith_testing;

namespace {

void makeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeFile(path, bytes);
}

void makeLink(const QString& target, const QString& link)
{
    QDir().mkpath(QFileInfo(link).absolutePath());
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
}

// Everything below a folder, as relative path -> bytes (folders as "/").
std::map<QString, QByteArray> contents(const QString& root)
{
    std::map<QString, QByteArray> found;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(root).relativeFilePath(path);
        found[relative] = it.fileInfo().isDir() ? QByteArray("/") : readAll(path);
    }
    return found;
}

// A game's folder as installed: the program beside its data tree.
class GameFolderTree {
public:
    GameFolderTree()
    {
        for (const char* file : {"bases/pic/1.jpg", "bases/pic/PID.txt", "bases/thi/-1.gif", "bases/thi/TID.txt",
                                 "bases/man/u3.gif", "data/maps/44.txt", "data/savegames/bag.txt", "story.txt"})
            makeFile(path(file), QByteArray("content of ") + file);
        makeFile(path("wanderer"), "the program");
    }
    QString root() const { return m_dir.path(); }
    QString path(const char* relative) const { return m_dir.filePath(QString::fromLatin1(relative)); }

private:
    QTemporaryDir m_dir;
};

TEST(CopiedGameFolder, TheDataTreeIsCopiedWholeAndTheProgramIsNot)
{
    GameFolderTree game;
    // A link to a file of the tree is taken as that file.
    makeLink(game.path("bases/pic/1.jpg"), game.path("bases/pic/2.jpg"));
    QTemporaryDir home;
    const QString target = home.filePath(QStringLiteral("games/wanderer"));
    ASSERT_EQ(copyDataTree(game.root(), target), std::nullopt);

    std::map<QString, QByteArray> expected = contents(game.root());
    expected.erase(QStringLiteral("wanderer"));
    expected[QStringLiteral("bases/pic/2.jpg")] = readAll(game.path("bases/pic/1.jpg"));
    EXPECT_EQ(contents(target), expected);
    EXPECT_FALSE(QFileInfo(target + QStringLiteral("/bases/pic/2.jpg")).isSymLink());
    // Nothing else was left beside it, and the copy is the map maker's to change.
    EXPECT_EQ(QDir(home.filePath(QStringLiteral("games"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("wanderer")});
    EXPECT_TRUE(canWriteGameFolder(target));
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("/data/maps/44.txt")).isWritable());

    // Never over a folder that is there: the next one gets its own name.
    EXPECT_NE(copyDataTree(game.root(), target), std::nullopt);
    EXPECT_EQ(freeOwnGamePath(home.filePath(QStringLiteral("games"))), home.filePath(QStringLiteral("games/wanderer-2")));
    EXPECT_EQ(freeOwnGamePath(home.filePath(QStringLiteral("none"))), home.filePath(QStringLiteral("none/wanderer")));
}

// What could bring other files into the copy, or block on a read, refuses
// it: nothing is left where the copy would have gone, not even in part.
TEST(CopiedGameFolder, LinksOutOfTheTreeAndFilesThatAreNoFilesRefuseTheCopy)
{
    QTemporaryDir outside;
    makeFile(outside.filePath(QStringLiteral("secret.txt")), "not the game's");
    struct Case {
        const char* name;
        std::function<void(const GameFolderTree&)> spoil;
        const char* named; // the entry the refusal names
    };
    const Case cases[] = {
        {"a link to a file outside",
         [&](const GameFolderTree& game) {
             makeLink(outside.filePath(QStringLiteral("secret.txt")), game.path("data/maps/45.txt"));
         },
         "data/maps/45.txt"},
        {"a link to a folder of the tree",
         [](const GameFolderTree& game) { makeLink(game.path("bases/pic"), game.path("bases/thi/loop")); },
         "bases/thi/loop"},
        {"a link to nothing",
         [](const GameFolderTree& game) { makeLink(game.path("gone.txt"), game.path("bases/man/d3.gif")); },
         "bases/man/d3.gif"},
        {"a FIFO", [](const GameFolderTree& game) { ::mkfifo(QFile::encodeName(game.path("story.txt.new")).constData(), 0600); },
         nullptr},
        {"a data folder that is a link out",
         [&](const GameFolderTree& game) {
             QDir(game.path("data")).removeRecursively();
             makeLink(outside.path(), game.path("data"));
         },
         "data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameFolderTree game;
        c.spoil(game);
        if (!c.named) {
            // The FIFO lies below the tree's top, where only the three entries are taken: moved into it.
            ASSERT_TRUE(QFile::rename(game.path("story.txt.new"), game.path("data/maps/pipe")));
        }
        QTemporaryDir home;
        const QString target = home.filePath(QStringLiteral("games/wanderer"));
        const auto failure = copyDataTree(game.root(), target);
        ASSERT_NE(failure, std::nullopt);
        const QString named = QString::fromLatin1(c.named ? c.named : "data/maps/pipe");
        EXPECT_TRUE(failure->description().contains(QDir::toNativeSeparators(game.path(c.named ? c.named : "data/maps/pipe"))))
            << named.toStdString() << ": " << failure->description().toStdString();
        EXPECT_FALSE(QFileInfo::exists(target));
        EXPECT_TRUE(QDir(home.filePath(QStringLiteral("games")))
                        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                        .isEmpty());
    }

    // A folder without a data tree is no game to copy.
    QTemporaryDir empty;
    QTemporaryDir home;
    EXPECT_NE(copyDataTree(empty.path(), home.filePath(QStringLiteral("games/wanderer"))), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("games/wanderer"))));
}

// The folders' choice, with a settings file and a games folder of the test's own.
class OwnGameFolder : public ::testing::Test {
protected:
    std::unique_ptr<QSettings> settings() const
    {
        return std::make_unique<QSettings>(settingsDir.filePath(QStringLiteral("mapsmith.conf")), QSettings::IniFormat);
    }
    std::unique_ptr<GameFolders> folders(bool gameWritable) const
    {
        auto made = std::make_unique<GameFolders>(
            [this] { return common::GameLocation{game.path("wanderer"), game.root(), {game.path("wanderer")}}; });
        made->setSettings(settings());
        made->setGamesFolder(home.filePath(QStringLiteral("games")));
        made->setCanWrite([this, gameWritable](const QString& folder) { return gameWritable || folder != game.root(); });
        return made;
    }

    GameFolderTree game;
    QTemporaryDir home;
    QTemporaryDir settingsDir;
};

TEST_F(OwnGameFolder, AWritableGameFolderIsUsedAsItIs)
{
    ScriptedPrompts never;
    const WritableGame writable = folders(true)->writableGame(&never);
    EXPECT_EQ(writable.game.folder, game.root());
    EXPECT_TRUE(writable.message.isEmpty());
    EXPECT_TRUE(never.asked.empty());
}

TEST_F(OwnGameFolder, AnUnwritableOneIsCopiedWhenTheMapMakerAgreesAndRememberedFromThenOn)
{
    const QString own = home.filePath(QStringLiteral("games/wanderer"));
    // Declined: nothing copied, nothing remembered.
    ScriptedPrompts no;
    no.answers = {Answer::Cancel};
    const WritableGame declined = folders(false)->writableGame(&no);
    ASSERT_EQ(no.asked.size(), 1u);
    EXPECT_TRUE(no.asked[0].contains(QDir::toNativeSeparators(own))) << no.asked[0].toStdString();
    EXPECT_TRUE(no.asked[0].contains(QDir::toNativeSeparators(game.root())));
    EXPECT_TRUE(declined.game.folder.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(own));

    // Agreed: copied, remembered, used; the program stays the game's.
    ScriptedPrompts yes;
    yes.answers = {Answer::Yes};
    const WritableGame agreed = folders(false)->writableGame(&yes);
    EXPECT_EQ(agreed.game.folder, own);
    EXPECT_EQ(agreed.game.program, game.path("wanderer"));
    EXPECT_TRUE(agreed.message.contains(QStringLiteral("wanderer --data %1").arg(QDir::toNativeSeparators(own))))
        << agreed.message.toStdString();
    EXPECT_EQ(readAll(own + QStringLiteral("/data/maps/44.txt")), readAll(game.path("data/maps/44.txt")));

    // The next run (new folders on the same settings) works with it without asking.
    const auto next = folders(false);
    EXPECT_EQ(next->ownFolder(), own);
    EXPECT_EQ(next->location().folder, own);
    ScriptedPrompts unasked;
    EXPECT_EQ(next->writableGame(&unasked).game.folder, own);
    EXPECT_TRUE(unasked.asked.empty());

    // A folder of one's own that went: the game's own folder again.
    QDir(own).removeRecursively();
    EXPECT_EQ(next->location().folder, game.root());
}

TEST_F(OwnGameFolder, OnTheCommandLineNobodyIsAskedAndTheWayToMakeOneIsNamed)
{
    const WritableGame refused = folders(false)->writableGame(nullptr);
    EXPECT_TRUE(refused.game.folder.isEmpty());
    EXPECT_TRUE(refused.message.contains(QStringLiteral("mapsmith --copy-game"))) << refused.message.toStdString();
    EXPECT_TRUE(refused.message.contains(QDir::toNativeSeparators(home.filePath(QStringLiteral("games/wanderer")))));
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("games"))));

    // `mapsmith --copy-game` makes it; --import and the editor use it then.
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    common::CommandLine line;
    line.options.insert(QStringLiteral("copy-game"), QString());
    const auto made = folders(false);
    EXPECT_EQ(runCopyGame(line, *made, out, err), 0);
    EXPECT_EQ(made->ownFolder(), home.filePath(QStringLiteral("games/wanderer")));
    EXPECT_EQ(folders(false)->writableGame(nullptr).game.folder, home.filePath(QStringLiteral("games/wanderer")));
    // From a folder given, into the next free name; a folder with no game is refused.
    line.options.insert(QStringLiteral("game"), game.root());
    EXPECT_EQ(runCopyGame(line, *made, out, err), 0);
    EXPECT_EQ(made->ownFolder(), home.filePath(QStringLiteral("games/wanderer-2")));
    line.options.insert(QStringLiteral("game"), home.filePath(QStringLiteral("nothing")));
    EXPECT_EQ(runCopyGame(line, *made, out, err), 2);
    EXPECT_EQ(made->ownFolder(), home.filePath(QStringLiteral("games/wanderer-2")));
    std::fclose(out);
    std::fclose(err);

    // One's own folder that cannot be written is said as such, never copied again.
    auto stuck = folders(false);
    stuck->setCanWrite([](const QString&) { return false; });
    ScriptedPrompts yes;
    yes.answers = {Answer::Yes};
    const WritableGame own = stuck->writableGame(&yes);
    EXPECT_TRUE(own.game.folder.isEmpty());
    EXPECT_TRUE(yes.asked.empty());
    EXPECT_TRUE(own.message.contains(QStringLiteral("你自己的游戏文件夹"))) << own.message.toStdString();
}

// The editor as the map maker meets it: the installed game cannot take the
// map; "设为游戏地图" offers the copy, writes the map there, and from then on
// the play-test plays that folder and the check and the tooltips read it.
class EditorOwnGame : public EditorTest {
protected:
    void SetUp() override
    {
        writeEditorTree(tree, 4, 3);
        editor->setGameFinder([this] { return game.location(); });
        editor->setSettings(std::make_unique<QSettings>(settingsFile(), QSettings::IniFormat));
        editor->gameFolders().setGamesFolder(home.filePath(QStringLiteral("games")));
        installed = game.location().folder;
        editor->gameFolders().setCanWrite([this](const QString& folder) { return folder != installed; });
    }
    void TearDown() override
    {
        if (editor->hasCheckWindow())
            editor->checkWindow().hide();
        EditorTest::TearDown();
    }
    QString settingsFile() const { return settingsDir.filePath(QStringLiteral("mapsmith.conf")); }
    QString own() const { return home.filePath(QStringLiteral("games/wanderer")); }

    FakeGame game;
    QString installed;
    QTemporaryDir home;
    QTemporaryDir settingsDir;
};

TEST_F(EditorOwnGame, SetAsGameMapOffersTheCopyAndEverythingUsesItFromThenOn)
{
    openCanvas();
    Form2& tools = editor->tools();
    EXPECT_EQ(editor->gameTables().folder(), installed);
    {
        MessageBoxes boxes(QMessageBox::Cancel);
        QTest::mouseClick(tools.SetGameMapButton, Qt::LeftButton);
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_TRUE(boxes.seen[0].text.contains(QDir::toNativeSeparators(own())));
    }
    EXPECT_FALSE(QFileInfo::exists(own()));
    EXPECT_FALSE(QFileInfo::exists(installed + QStringLiteral("/data/maps/44.txt")));
    EXPECT_TRUE(tools.NoticeLabel->text().contains(QStringLiteral("没有写入"))) << tools.NoticeLabel->text().toStdString();

    tools.Image2_Click(2);
    editor->canvas().Image2_Click(7);
    {
        MessageBoxes boxes(QMessageBox::Yes);
        QTest::mouseClick(tools.SetGameMapButton, Qt::LeftButton);
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_EQ(boxes.buttons, std::vector<QString>{QStringLiteral("复制")});
    }
    EXPECT_EQ(readAll(own() + QStringLiteral("/data/maps/44.txt")), common::mapFileBytes(editor->document().ids()));
    EXPECT_FALSE(QFileInfo::exists(installed + QStringLiteral("/data/maps/44.txt")));
    EXPECT_TRUE(tools.NoticeLabel->text().contains(QStringLiteral("wanderer --data %1").arg(QDir::toNativeSeparators(own()))))
        << tools.NoticeLabel->text().toStdString();
    EXPECT_TRUE(tools.NoticeLabel->text().contains(QStringLiteral("已设为游戏地图")));

    // The tables and the check read the folder of one's own now.
    EXPECT_EQ(editor->gameTables().folder(), own());
    ASSERT_TRUE(QFile::rename(own() + QStringLiteral("/bases/thi/-2.gif"), own() + QStringLiteral("/bases/thi/-2.gif.gone")));
    editor->check().run();
    bool missingInOwn = false;
    for (const common::CheckFinding& finding : editor->check().findings())
        missingInOwn = missingInOwn || finding.rule == QStringLiteral("ids.game-picture");
    EXPECT_TRUE(missingInOwn) << "the check looked at the copy, where thing -2 is gone";

    // The play-test starts the game's program on the folder of one's own.
    editor->playTest();
    ASSERT_TRUE(waitUntil([&] { return !game.arguments().isEmpty(); }));
    const QStringList arguments = game.arguments();
    const auto data = arguments.indexOf(QStringLiteral("--data"));
    ASSERT_GE(data, 0) << arguments.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(arguments.value(data + 1), own());
    editor->playTests().stop();

    // The next run of the editor remembers it, and asks nothing.
    Editor next;
    next.setGameFinder([this] { return game.location(); });
    next.setSettings(std::make_unique<QSettings>(settingsFile(), QSettings::IniFormat));
    EXPECT_EQ(next.gameFolders().location().folder, own());
    EXPECT_EQ(next.gameTables().folder(), own());
}

// "图片与规则" on a game folder that cannot be written offers the same copy
// before it opens, and then shows and would write the copy.
TEST_F(EditorOwnGame, ThePictureWindowOffersTheCopyToo)
{
    openCanvas();
    {
        MessageBoxes boxes(QMessageBox::Yes);
        editor->showPictures();
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_TRUE(boxes.seen[0].text.contains(QDir::toNativeSeparators(own())));
    }
    ASSERT_NE(editor->pictureWindow().document(), nullptr);
    EXPECT_EQ(editor->pictureWindow().document()->pictures().sources().gameFolder, own());
    EXPECT_EQ(editor->gameFolders().ownFolder(), own());
    editor->pictureWindow().hide();
}

// The game's own folder, where it can be written, is used as always: no
// question, no copy, no --data.
TEST_F(EditorOwnGame, AWritableGameIsPlayedAsAlways)
{
    editor->gameFolders().setCanWrite([](const QString&) { return true; });
    openCanvas();
    MessageBoxes boxes(QMessageBox::Cancel);
    QTest::mouseClick(editor->tools().SetGameMapButton, Qt::LeftButton);
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_TRUE(QFileInfo::exists(installed + QStringLiteral("/data/maps/44.txt")));
    editor->playTest();
    ASSERT_TRUE(waitUntil([&] { return !game.arguments().isEmpty(); }));
    EXPECT_FALSE(game.arguments().contains(QStringLiteral("--data")));
    editor->playTests().stop();
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("games"))));
}

} // namespace
