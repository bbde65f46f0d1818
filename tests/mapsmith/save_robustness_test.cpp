// Saving a map into a file system that is full: the editor says the map was
// not saved and why, the old file stays as it was, the canvas keeps every
// tag (the empty thing ids only become "0" once a save is in place), nothing
// is left behind, and once there is room again the same save goes through.
// The full file system is a small tmpfs mounted for the test; without the
// right to mount one the test is skipped.
#include "editor_fixture.h"

#include "commands/mapio.h"
#include "game/setgamemap.h"
#include "playtest/playtestfile.h"

#include "common/core/mapfile.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <sys/mount.h>

#include <cerrno>
#include <cstring>

using namespace mapsmith;
using namespace mapsmith_testing;

namespace {

class SaveIntoFullDisk : public EditorTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mountPoint.isValid());
        if (::mount("tmpfs", QFile::encodeName(mountPoint.path()).constData(), "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
        mounted = true;
        writeEditorTree(tree, 3, 3);
    }

    void TearDown() override
    {
        EditorTest::TearDown();
        if (mounted)
            ::umount2(QFile::encodeName(mountPoint.path()).constData(), MNT_DETACH);
    }

    QString onDisk(const QString& name) const { return mountPoint.path() + QLatin1Char('/') + name; }

    // Writes a file until the file system has no block left.
    void fill()
    {
        QFile filler(onDisk(QStringLiteral("filler")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        for (int i = 0; i < 1000 && filler.write(block) == block.size(); ++i) { }
        ASSERT_NE(filler.error(), QFileDevice::NoError) << "the file system never filled up";
    }

    QTemporaryDir mountPoint;
    bool mounted = false;
};

TEST_F(SaveIntoFullDisk, KeepsTheOldFileAndTheCanvasAndSaysWhy)
{
    Form1& canvas = openCanvas();
    Form2& tools = editor->tools();

    // A canvas whose cells 10 to 449 have empty thing ids, as a short map
    // file leaves them, and a painted cell.
    QByteArray tenLines;
    for (int k = 0; k < 10; ++k)
        tenLines += "\"3\",\"-1\"\r\n";
    const QString shortMap = tree.path(QStringLiteral("ten.txt"));
    tree.write(QStringLiteral("ten.txt"), tenLines);
    editor->setChooser([&](QWidget*, ChooseMode) { return shortMap; });
    QTest::mouseClick(tools.Command3, Qt::LeftButton);
    tools.Image2_Click(2);
    click(canvas.stage, canvas.Image2[0]);
    ASSERT_EQ(canvas.Image2[0]->Tag, QStringLiteral("-2"));
    const common::MapIds before = cellIds(canvas.Image1, canvas.Image2);
    ASSERT_TRUE(before.thing[449].isEmpty());

    // The old map, then a full disk.
    const QString target = onDisk(QStringLiteral("map.txt"));
    common::MapIds old;
    old.background.fill(QStringLiteral("1"));
    old.thing.fill(QStringLiteral("-2"));
    ASSERT_EQ(common::writeMapFile(target, old), std::nullopt);
    const QByteArray oldBytes = readAll(target);
    fill();

    editor->setChooser([&](QWidget*, ChooseMode mode) {
        EXPECT_EQ(mode, ChooseMode::Save);
        return target;
    });
    testing_support::FatalRecorder fatal;
    {
        // First the question about the 440 cells without a background, then
        // the failure.
        MessageBoxes boxes;
        QTest::mouseClick(tools.Command1, Qt::LeftButton);
        ASSERT_EQ(boxes.seen.size(), 2u) << "the failed save is told";
        EXPECT_TRUE(boxes.seen[0].text.contains(QStringLiteral("440")));
        EXPECT_TRUE(boxes.seen[1].text.startsWith(QStringLiteral("地图文件未能保存：")));
        EXPECT_TRUE(boxes.seen[1].text.contains(target));
        EXPECT_TRUE(boxes.seen[1].text.contains(QStringLiteral("原因：")));
        // The reason says the disk is full, in words a user knows.
        EXPECT_TRUE(boxes.seen[1].text.contains(QStringLiteral("设备上没有空间"))) << boxes.seen[1].text.toStdString();
        EXPECT_FALSE(boxes.seen[1].text.contains(QStringLiteral("Unknown error"))) << boxes.seen[1].text.toStdString();
    }
    EXPECT_TRUE(fatal.failures().empty()) << "a full disk does not end the editor";
    EXPECT_TRUE(endings.empty());
    EXPECT_EQ(readAll(target), oldBytes) << "the old map is whole";
    const common::MapIds after = cellIds(canvas.Image1, canvas.Image2);
    EXPECT_EQ(after.background, before.background);
    EXPECT_EQ(after.thing, before.thing) << "no empty thing id became 0";
    EXPECT_EQ(QDir(mountPoint.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("filler"), QStringLiteral("map.txt")}))
        << "no half-written file is left behind";

    // Room again: the same save goes through.
    ASSERT_TRUE(QFile::remove(onDisk(QStringLiteral("filler"))));
    {
        MessageBoxes boxes;
        QTest::mouseClick(tools.Command1, Qt::LeftButton);
        EXPECT_EQ(boxes.seen.size(), 1u) << "only the question about the empty cells";
    }
    common::MapIds saved = before;
    for (QString& thing : saved.thing) {
        if (thing.isEmpty())
            thing = QStringLiteral("0");
    }
    EXPECT_EQ(readAll(target), common::mapFileBytes(saved));
    EXPECT_EQ(canvas.Image2[449]->Tag, QStringLiteral("0"));
}

} // namespace

namespace {

// The other writers on a full disk say so too, in the user's words: the
// backup of "设为游戏地图", a play-test folder below a full TMPDIR.
TEST_F(SaveIntoFullDisk, EveryWriterSaysTheDiskIsFull)
{
    const QString game = onDisk(QStringLiteral("game"));
    QDir().mkpath(game + QStringLiteral("/data/maps"));
    QFile old(gameMapPath(game));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(8000, 'x'));
    old.close();
    fill();
    common::MapIds ids;
    ids.background.fill(QStringLiteral("1"));
    const auto written = setGameMap(ids, game, {});
    ASSERT_FALSE(written);
    EXPECT_TRUE(written.error().description().contains(QStringLiteral("设备上没有空间")))
        << written.error().description().toStdString();

    const QByteArray saved = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(mountPoint.path()));
    PlayTestFile play;
    const auto failure = play.write(ids);
    qputenv("TMPDIR", saved);
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->description().contains(QStringLiteral("设备上没有空间"))) << failure->description().toStdString();
}

} // namespace
