// Unsaved work survives the editor's death: the recovery file's format and
// its damage, the writer, the offer at start, and when the file goes.
#include "editor_fixture.h"

#include "commands/mapio.h"
#include "document/mapdocument.h"
#include "recovery/recoveryfile.h"
#include "recovery/recoverywriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>

using namespace mapsmith;
using namespace mapsmith_testing;

namespace {

// Builds a RecoveryData whose ids vary cell by cell (for k = 12, background "5" and thing "-2"),
// then overwrites three cells with ids that test the format's limits.
RecoveryData sample()
{
    RecoveryData data;
    data.fileName = QStringLiteral("/地图/第一张 map.txt");
    for (int k = 0; k < common::MapCellCount; ++k) {
        data.ids.background[std::size_t(k)] = QString::number(k % 7);
        data.ids.thing[std::size_t(k)] = QString::number(-(k % 5));
    }
    // Ids no map file could carry come back as they were.
    data.ids.background[3] = QStringLiteral("a \"quoted\",\r\nid");
    data.ids.thing[4] = QString();
    // A 5000-character id on cell 449, the index a 450-line map ends on, checks that long ids are
    // not cut.
    data.ids.thing[449] = QString(5000, QLatin1Char('9'));
    return data;
}

// Compares only the file name and both id layers, the fields sample() fills.
void expectSame(const RecoveryData& a, const RecoveryData& b)
{
    EXPECT_EQ(a.fileName, b.fileName);
    EXPECT_EQ(a.ids.background, b.ids.background);
    EXPECT_EQ(a.ids.thing, b.ids.thing);
}

TEST(RecoveryFormat, RoundTripsEveryIdAndTheFileName)
{
    RecoveryData back;
    // decodeRecovery returns an empty optional on success; a present failure fills `back` with
    // nothing to rely on.
    const auto failure = decodeRecovery(encodeRecovery(sample()), back);
    ASSERT_FALSE(failure) << failure->what();
    expectSame(back, sample());
    // An empty thing id comes back empty and is not turned into "0" or dropped.
    EXPECT_TRUE(back.ids.thing[4].isEmpty());
}

TEST(RecoveryFormat, DamageOfAnyKindIsRefusedWithAReason)
{
    const QByteArray good = encodeRecovery(sample());
    QByteArray flipped = good;
    // XOR with 0x20 flips one bit of the middle byte, so the length stays the same and the file
    // must be refused as damaged, not as incomplete.
    flipped[good.size() / 2] = char(flipped[good.size() / 2] ^ 0x20);
    QByteArray newer = good;
    // Offset 18 is where the magic line ends (good.left(18) is exactly that line); +3 is the low
    // byte of the big-endian format number, so 2 makes a number above the writer's and 0 one below
    // it.
    newer[18 + 3] = 2; // the format number after the magic line (big-endian)
    QByteArray older = good;
    older[18 + 3] = 0;
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* reason;
    };
    // Each case names the damage and a fragment that the failure's description must contain, so
    // every kind of damage gets its own reason.
    const Case cases[] = {
        {"empty", QByteArray(), "空的"},
        {"not a recovery file", QByteArrayLiteral("\"2\",\"0\"\r\n"), "不是恢复文件"},
        {"only the magic line", good.left(18), "不完整"},
        {"cut in half", good.left(good.size() / 2), "不完整"},
        {"cut by one byte", good.left(good.size() - 1), "不完整"},
        {"one bit flipped", flipped, "损坏"},
        {"a newer format", newer, "更新版本"},
        {"an unknown older format", older, "无法识别"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecoveryData data;
        const auto failure = decodeRecovery(c.bytes, data);
        ASSERT_TRUE(failure);
        EXPECT_TRUE(failure->description().contains(QString::fromUtf8(c.reason))) << failure->what();
    }
}

// Gives each test a map file, mine.txt, and a recovery folder of its own inside a temporary
// directory; restart() then brings up a new editor on that same folder.
class Recovery : public EditorTest {
protected:
    void SetUp() override
    {
        writeEditorTree(tree, 6, 4);
        map = tree.path(QStringLiteral("mine.txt"));
        QByteArray lines;
        // 450 lines of "3","0" give every cell background 3 and thing 0, so a document that shows
        // a background of 2 was not loaded from mine.txt.
        for (int i = 0; i < 450; ++i)
            lines += "\"3\",\"0\"\r\n";
        tree.write(QStringLiteral("mine.txt"), lines);
        // The folder is set before any canvas opens, so the recovery file goes into the test's
        // temporary directory.
        editor->setRecoveryFolder(folder());
    }

    QString folder() const { return data.filePath(QStringLiteral("app data")); }
    // The running editor's own recovery file.
    RecoveryFile file() const { return editor->model().recovery()->own(); }
    // The file an editor of before files were per editor kept its work in.
    RecoveryFile sharedFile() const
    {
        // The name sits directly in the folder, unlike the per-editor file from file(); the damage
        // tests plant their bad files here.
        return RecoveryFile(QDir(folder()).filePath(QStringLiteral("recovery.mapsmith")));
    }
    // Hidden entries are listed too, so lock and temporary files are counted.
    QStringList leftInFolder() const { return QDir(folder()).entryList(QDir::Files | QDir::Hidden); }

    // Work as a user leaves it: a map loaded, a stroke painted, and the
    // writer's timer run out.
    void leaveWork()
    {
        Form1& canvas = openCanvas();
        Form2& tools = editor->tools();
        ASSERT_TRUE(editor->actions().loadMapFile(map));
        // Picks thing id 3 on the tools window, so the canvas click below paints a second change
        // on top of the stroke.
        tools.Image2_Click(3);
        const int stroke = editor->document().newStroke();
        for (int i = 100; i < 110; ++i)
            editor->document().paint(Layer::Thing, i, CellValue{QStringLiteral("-3"), {}}, stroke);
        canvas.Image2_Click(0);
        // writeNow starts a write that may still be running; finishWrite waits for it, so the file
        // can be checked right after.
        editor->recovery()->writeNow();
        editor->recovery()->finishWrite();
        ASSERT_TRUE(file().exists());
        // The ids and path are kept as they were before the editor dies, since restart() replaces
        // the editor that holds them.
        left = editor->document().ids();
        leftFile = file().path();
    }

    // The editor dies without a word; a new one starts on the same folder.
    void restart()
    {
        // Resetting destroys the editor without the close path that would delete its recovery
        // file, which is how a crash leaves it.
        editor.reset();
        editor = std::make_unique<Editor>();
        // Exit codes are recorded in `endings` instead of ending the test process.
        editor->setProgramEnd([this](int code) { endings.push_back(code); });
        editor->setRecoveryFolder(folder());
    }

    QTemporaryDir data;
    QString map;
    common::MapIds left;
    QString leftFile; // the recovery file leaveWork() left
};

TEST_F(Recovery, WorkComesBackAfterADeathAndIsSavedToItsFile)
{
    leaveWork();
    restart();
    {
        MessageBoxes boxes(QMessageBox::Yes);
        openCanvas();
        ASSERT_EQ(boxes.seen.size(), 1u);
        // The question names the map the lost work belonged to.
        EXPECT_EQ(boxes.seen[0].text, QStringLiteral("发现上次未保存的工作（%1），是否恢复？").arg(map));
        EXPECT_EQ(boxes.buttons, std::vector<QString>{QStringLiteral("恢复")});
    }
    MapDocument& document = editor->document();
    EXPECT_EQ(document.ids().background, left.background);
    EXPECT_EQ(document.ids().thing, left.thing);
    EXPECT_EQ(document.fileName(), map);
    // Restored work still counts as unsaved, because it was never written to mine.txt.
    EXPECT_TRUE(document.isModified());
    EXPECT_EQ(editor->tools().FileLabel->text(), QStringLiteral("当前文件：mine.txt（已修改，未保存）"));
    // The canvas shows it.
    const common::MapIds shown = cellIds(editor->canvas().Image1, editor->canvas().Image2);
    EXPECT_EQ(shown.thing, left.thing);
    EXPECT_EQ(spriteImage(editor->canvas().Image2[105]), fileImage(tree.path(QStringLiteral("thi/-3.gif"))))
        << "a cell shows the picture its id names in the editor's folder";

    // Saved with Ctrl+S into the file it belongs to: the recovery file goes.
    QApplication::setActiveWindow(&editor->canvas());
    // Ctrl+S saves to the document's own file name without a chooser; once that save succeeds,
    // both the old recovery file and the new editor's own file are gone.
    QTest::keyClick(&editor->canvas(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(common::readMapFile(map).thing, left.thing);
    EXPECT_FALSE(document.isModified());
    EXPECT_FALSE(QFileInfo::exists(leftFile));
    EXPECT_FALSE(file().exists());
}

TEST_F(Recovery, DeclinedWorkIsKeptAsideAndNotOfferedAgain)
{
    leaveWork();
    restart();
    {
        MessageBoxes boxes(QMessageBox::No);
        openCanvas();
        EXPECT_EQ(boxes.buttons, std::vector<QString>{QStringLiteral("不恢复")});
    }
    EXPECT_FALSE(editor->document().isModified());
    // Background "2" shows the starting map, not the recovered work or mine.txt, whose backgrounds
    // are all 3.
    EXPECT_EQ(editor->document().ids().background[0], QStringLiteral("2"));
    const QStringList files = leftInFolder();
    ASSERT_EQ(files.size(), 1);
    // Declining renames the file with a ".declined-" suffix and does not delete it, and a name
    // with that suffix is not offered on the next start.
    EXPECT_TRUE(files[0].startsWith(QFileInfo(leftFile).fileName() + QStringLiteral(".declined-")));
    restart();
    MessageBoxes none;
    openCanvas();
    EXPECT_TRUE(none.seen.empty());
}

TEST_F(Recovery, ADamagedOrUnreadableFileIsToldSetAsideAndTheEditorStarts)
{
    // A valid encoding with empty ids, cut short by one of the cases below.
    const QByteArray good = encodeRecovery(RecoveryData{map, {}});
    struct Case {
        const char* name;
        std::function<void(const QString& path)> damage;
    };
    const Case cases[] = {
        {"empty",
         [](const QString& path) {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         }},
        {"cut short",
         [&](const QString& path) {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(good.left(good.size() - 7));
         }},
        {"a folder in its place", [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        // The folder is emptied for each case so the set-aside count below sees only this case's
        // file.
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
        c.damage(sharedFile().path());
        {
            MessageBoxes boxes;
            openCanvas();
            ASSERT_EQ(boxes.seen.size(), 1u);
            EXPECT_TRUE(boxes.seen[0].text.startsWith(QStringLiteral("自动恢复文件无法使用，已移到：")))
                << boxes.seen[0].text.toStdString();
            EXPECT_TRUE(boxes.seen[0].text.contains(QStringLiteral("原因：")));
        }
        EXPECT_FALSE(sharedFile().exists());
        // AllEntries also counts the directory case once it has been moved aside.
        const QStringList aside = QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        ASSERT_EQ(aside.size(), 1);
        EXPECT_TRUE(aside[0].startsWith(QStringLiteral("recovery.mapsmith.damaged-")));
        // The editor works on: a fresh map, a paint, a new recovery file.
        EXPECT_FALSE(editor->document().isModified());
        editor->canvas().Image2_Click(5);
        editor->tools().Image2_Click(1);
        editor->canvas().Image2_Click(5);
        // A new write after the failure shows the writer still works once the bad file has been
        // moved aside.
        editor->recovery()->writeNow();
        editor->recovery()->finishWrite();
        EXPECT_TRUE(file().exists());
    }
}

TEST_F(Recovery, TheFileGoesWithDontSaveAndWithUndoingBackToTheSavedState)
{
    leaveWork();
    {
        // Answering Discard on close leads to a normal end with code 0 and removes both the
        // recovery file and its lock.
        UnsavedQuestion discard(QMessageBox::Discard);
        editor->tools().close();
        EXPECT_EQ(discard.asked, 1);
    }
    EXPECT_EQ(endings, std::vector<int>{0});
    EXPECT_FALSE(file().exists());
    EXPECT_EQ(leftInFolder(), QStringList()) << "a clean end leaves no lock file behind";

    restart();
    leaveWork();
    MapDocument& document = editor->document();
    // Two undos take back the canvas click and the painted stroke, leaving the loaded map; an
    // unmodified document has nothing to recover, so the file is removed.
    document.undoStack().undo();
    document.undoStack().undo();
    ASSERT_FALSE(document.isModified());
    EXPECT_FALSE(file().exists()) << "nothing left to recover";
    document.undoStack().redo();
    editor->recovery()->writeNow();
    editor->recovery()->finishWrite();
    EXPECT_TRUE(file().exists());
    const QString own = QFileInfo(file().path()).fileName();
    // The own file and its .lock are all that remain, so the writer leaves no temporary file
    // behind it.
    EXPECT_EQ(leftInFolder(), (QStringList{own, own + QStringLiteral(".lock")})) << "no temporary file left";
}

TEST_F(Recovery, AFolderThatCannotBeWrittenIsANoticeNotACrash)
{
    // A plain file where the data folder should be: nothing can be made there.
    QFile blocker(folder());
    // A plain file at the folder's path means nothing can be created inside it, so every write
    // fails.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Form1& canvas = openCanvas();
    editor->tools().Image2_Click(2);
    canvas.Image2_Click(9);
    editor->recovery()->writeNow();
    editor->recovery()->finishWrite();
    EXPECT_TRUE(editor->tools().NoticeLabel->text().startsWith(QStringLiteral("自动恢复文件未能写入：")));
    // The painted cell holds its id even though the write failed: the failure shows up as a notice
    // and the editor does not exit.
    EXPECT_EQ(editor->document().cell(Layer::Thing, 9).id, QStringLiteral("-2"));
    EXPECT_TRUE(endings.empty());
    // Room again: the notice goes with the next good write.
    ASSERT_TRUE(QFile::remove(folder()));
    canvas.Image2_Click(10);
    editor->recovery()->writeNow();
    editor->recovery()->finishWrite();
    // A later write that succeeds clears the failure notice.
    EXPECT_TRUE(editor->tools().NoticeLabel->text().isEmpty());
    EXPECT_TRUE(file().exists());
}

TEST_F(Recovery, AWriteUnderWayIsNotDisturbedByTheNextChange)
{
    Form1& canvas = openCanvas();
    editor->tools().Image2_Click(2);
    canvas.Image2_Click(1);
    RecoveryWriter& writer = *editor->recovery();
    writer.writeNow();
    // Painting goes on while the file is written; a second write waits its turn.
    canvas.Image2_Click(2);
    // This request arrives while the first write is still running; finishWrite waits for every
    // queued write.
    writer.writeNow();
    writer.finishWrite();
    RecoveryData written;
    const auto failure = file().read(written);
    ASSERT_FALSE(failure) << failure->what();
    // Cell 1 is checked because the first write's data surely holds it; which write saved cell 2
    // depends on timing.
    EXPECT_EQ(written.ids.thing[1], QStringLiteral("-2"));
    // Whichever write got the file, a last one holds everything.
    writer.writeNow();
    writer.finishWrite();
    ASSERT_FALSE(file().read(written));
    EXPECT_EQ(written.ids.thing[2], QStringLiteral("-2"));
}

} // namespace
