// "设为游戏地图": the map written into the game folder with numbered backups
// and an atomic replace, the notice that tells it, and the refusals that
// write nothing.
#include "game_folder_fixture.h"

#include "checkwindow/checkwindow.h"
#include "game/setgamemap.h"

#include "common/core/mapfile.h"

#include <QPushButton>
#include <QUndoStack>

#include <unistd.h>

using namespace mapsmith;
using namespace mapsmith_testing;

namespace {

class SetAsGameMap : public EditorWithGame { };

// "设为游戏地图" into the game folder: the old map kept as 44.txt.1, then
// 44.txt.2; the notice names the file.
TEST_F(SetAsGameMap, SetAsGameMapKeepsEachPreviousMapAsANumberedBackup)
{
    open();
    const QString map = gameDir.filePath(QStringLiteral("data/maps/44.txt"));
    tools->Image2_Click(3);
    canvas->Image2_Click(7);
    QTest::mouseClick(tools->SetGameMapButton, Qt::LeftButton);
    EXPECT_EQ(readAll(map + QStringLiteral(".1")), QByteArray("the shipped map\r\n"));
    const QByteArray first = readAll(map);
    EXPECT_EQ(first, common::mapFileBytes(editor->document().ids()));
    EXPECT_TRUE(tools->NoticeLabel->text().startsWith(
        QStringLiteral("已设为游戏地图：%1（旧地图保存为 44.txt.1）").arg(QDir::toNativeSeparators(map))))
        << tools->NoticeLabel->text().toStdString();

    // Atomic: the file is replaced as a whole, so a link to the old one
    // keeps the old content (a write in place would change it).
    const QString link = gameDir.filePath(QStringLiteral("old-44.txt"));
    ASSERT_EQ(::link(QFile::encodeName(map).constData(), QFile::encodeName(link).constData()), 0);
    canvas->Image2_Click(8);
    QTest::mouseClick(tools->SetGameMapButton, Qt::LeftButton);
    EXPECT_EQ(readAll(map + QStringLiteral(".2")), first);
    EXPECT_EQ(readAll(map), common::mapFileBytes(editor->document().ids()));
    EXPECT_FALSE(QFileInfo::exists(map + QStringLiteral(".3")));
    EXPECT_EQ(readAll(link), first);
    // The map stays the map maker's: it does not become the game's file.
    EXPECT_TRUE(editor->document().fileName().isEmpty());
}

// The notice stays until something else is told: the recovery file's next
// good write does not take it away.
TEST_F(SetAsGameMap, TheNoticeOfSettingTheGameMapOutlivesTheNextRecoveryWrite)
{
    QTemporaryDir recoveryDir;
    editor->setRecoveryFolder(recoveryDir.path());
    open();
    tools->Image2_Click(3);
    canvas->Image2_Click(7);
    QTest::mouseClick(tools->SetGameMapButton, Qt::LeftButton);
    const QString told = tools->NoticeLabel->text();
    EXPECT_TRUE(told.startsWith(QStringLiteral("已设为游戏地图："))) << told.toStdString();
    editor->recovery()->writeNow();
    editor->recovery()->finishWrite();
    EXPECT_EQ(tools->NoticeLabel->text(), told);
}

TEST(GameMapBackups, TheNextNumberIsAboveTheHighestThere)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("44.txt"));
    EXPECT_EQ(nextBackupNumber(file), 1);
    for (const char* name : {"44.txt.1", "44.txt.3", "44.txt.x", "44.txt.", "44.txt.-5", "45.txt.9"})
        writeFile(dir.filePath(QString::fromLatin1(name)), "x");
    EXPECT_EQ(nextBackupNumber(file), 4);
}

// Names whose numbers cannot be counted on are passed over: never a
// negative number or a wrap, and a later backup is never refused for it.
TEST(GameMapBackups, NumbersThatCannotBeCountedOnArePassedOver)
{
    struct Row {
        std::vector<const char*> there;
        int next;
    };
    const Row rows[] = {
        {{"44.txt.2147483647"}, 1},
        {{"44.txt.2", "44.txt.99999999999"}, 3},
        {{"44.txt.2147483648", "44.txt.4294967297"}, 1},
        {{"44.txt.007", "44.txt.+3", "44.txt. 4"}, 1},
        {{"44.txt.999999"}, 1},
        {{"44.txt.999999", "44.txt.1", "44.txt.2"}, 3},
        {{"44.txt.999998"}, 999999},
    };
    for (const Row& row : rows) {
        QTemporaryDir dir;
        for (const char* name : row.there)
            writeFile(dir.filePath(QString::fromLatin1(name)), "x");
        EXPECT_EQ(nextBackupNumber(dir.filePath(QStringLiteral("44.txt"))), row.next) << row.there.front();
    }

    // The write itself, twice, beside the largest number a name can hold.
    QTemporaryDir game;
    const QString map = gameMapPath(game.path());
    QDir().mkpath(QFileInfo(map).path());
    writeFile(map, "old");
    writeFile(map + QStringLiteral(".2147483647"), "x");
    common::MapIds ids;
    ids.background.fill(QStringLiteral("1"));
    for (const char* backup : {"44.txt.1", "44.txt.2"}) {
        const auto written = setGameMap(ids, game.path(), {});
        ASSERT_TRUE(written) << written.error().description().toStdString();
        EXPECT_EQ(QFileInfo(written->backup).fileName(), QLatin1String(backup));
    }
}

// Refused, with nothing written, when there is no game, the folder cannot
// take the file, or the check finds ids the game cannot read.
TEST_F(SetAsGameMap, SetAsGameMapIsRefusedWhereItCannotWriteOrTheGameCannotRead)
{
    open();
    const QString map = gameDir.filePath(QStringLiteral("data/maps/44.txt"));

    // A map the game could not read: a load of a short file leaves empty ids.
    QTemporaryDir elsewhere;
    const QString shortMap = elsewhere.filePath(QStringLiteral("short.txt"));
    writeFile(shortMap, "\"1\",\"0\"\r\n\"1\",\"-2\"\r\n");
    ASSERT_TRUE(editor->actions().loadMapFile(shortMap));
    QTest::mouseClick(tools->SetGameMapButton, Qt::LeftButton);
    EXPECT_TRUE(tools->NoticeLabel->text().startsWith(QStringLiteral("地图检查发现游戏读不懂的地方")))
        << tools->NoticeLabel->text().toStdString();
    EXPECT_EQ(readAll(map), QByteArray("the shipped map\r\n"));
    EXPECT_FALSE(QFileInfo::exists(map + QStringLiteral(".1")));
    EXPECT_TRUE(editor->hasCheckWindow() && editor->checkWindow().isVisible());
    editor->checkWindow().hide();

    // A folder that cannot take the file: "data" is a file in the way.
    QTemporaryDir blocked;
    writeFile(blocked.filePath(QStringLiteral("data")), "not a folder");
    const QString blockedFolder = blocked.path();
    editor->setGameFinder([&] { return common::GameLocation{QString(), blockedFolder, {blockedFolder}}; });
    editor->document().undoStack().setIndex(0); // back to a fresh, readable map
    QTest::mouseClick(tools->SetGameMapButton, Qt::LeftButton);
    EXPECT_EQ(tools->NoticeLabel->text(),
              QStringLiteral("游戏的地图文件夹 %1 不能写入：地图没有写入。")
                  .arg(QDir::toNativeSeparators(blocked.filePath(QStringLiteral("data/maps")))));

    // No game at all.
    editor->setGameFinder([] {
        return common::GameLocation{QString(), QString(), {QStringLiteral("/nowhere/wanderer")}};
    });
    QTest::mouseClick(tools->SetGameMapButton, Qt::LeftButton);
    EXPECT_EQ(tools->NoticeLabel->text(), QStringLiteral("没有找到游戏（找过：/nowhere/wanderer）：地图没有写入。"));
    EXPECT_EQ(readAll(map), QByteArray("the shipped map\r\n"));
}

} // namespace
