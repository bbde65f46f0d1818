// No lost work: the question about unsaved changes on each way out and on
// load, Ctrl+S, the file line, and loads of files that cannot be read, are
// empty or are cut short.
#include "editor_fixture.h"

#include "commands/mapio.h"
#include "document/mapdocument.h"

#include "common/core/mapfile.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>

#include <sys/stat.h>

using namespace mapsmith;
using namespace mapsmith_testing;

namespace {

// Joins `times` copies of one line; a count of zero or less gives an empty array. A map file has
// one line per cell, so linesOf("\"3\",\"0\"\r\n", 450) is a whole map with background 3 and thing
// 0 in every cell.
QByteArray linesOf(const char* line, int times)
{
    QByteArray out;
    for (int i = 0; i < times; ++i)
        out += line;
    return out;
}

// Each test starts from mine.txt loaded and then cell 0 painted, so the document is modified and
// already has its own file name. The load is a step of its own on the undo stack: undoing past the
// paint and the load gives back a new map with no file.
class NoLostWork : public EditorTest {
protected:
    void SetUp() override
    {
        writeEditorTree(tree, 6, 4);
        canvas = &openCanvas();
        tools = &editor->tools();
        document = &editor->document();
        mine = tree.path(QStringLiteral("mine.txt"));
        other = tree.path(QStringLiteral("other.txt"));
        // mine.txt is background 3 everywhere and other.txt background 4, so cell 0's background
        // id shows which of the two maps is loaded.
        tree.write(QStringLiteral("mine.txt"), linesOf("\"3\",\"0\"\r\n", 450));
        tree.write(QStringLiteral("other.txt"), linesOf("\"4\",\"-1\"\r\n", 450));
        // Painting comes after the load so that the paint is the only unsaved change; the painted
        // cell becomes thing "-2", which `painted` below expects.
        ASSERT_TRUE(editor->actions().loadMapFile(mine));
        // Unsaved work: cell 0 painted.
        tools->Image2_Click(2);
        canvas->Image2_Click(0);
        ASSERT_TRUE(document->isModified());
    }

    Form1* canvas = nullptr;
    Form2* tools = nullptr;
    MapDocument* document = nullptr;
    QString mine;
    QString other;
};

// Load counts as a way out because loading replaces the map just as closing ends it.
enum class Way { CloseCanvas, CloseTools, Exit, Load };

struct WayCase {
    const char* name;
    Way way;
    QMessageBox::StandardButton answer;
};

// Every way paired with every answer: twelve cases. The names become test names through the
// generator below.
const WayCase wayCases[] = {
    {"close canvas, save", Way::CloseCanvas, QMessageBox::Save},
    {"close canvas, don't save", Way::CloseCanvas, QMessageBox::Discard},
    {"close canvas, cancel", Way::CloseCanvas, QMessageBox::Cancel},
    {"close tools, save", Way::CloseTools, QMessageBox::Save},
    {"close tools, don't save", Way::CloseTools, QMessageBox::Discard},
    {"close tools, cancel", Way::CloseTools, QMessageBox::Cancel},
    {"exit, save", Way::Exit, QMessageBox::Save},
    {"exit, don't save", Way::Exit, QMessageBox::Discard},
    {"exit, cancel", Way::Exit, QMessageBox::Cancel},
    {"load, save", Way::Load, QMessageBox::Save},
    {"load, don't save", Way::Load, QMessageBox::Discard},
    {"load, cancel", Way::Load, QMessageBox::Cancel},
};

class EachWay : public NoLostWork, public ::testing::WithParamInterface<WayCase> { };

TEST_P(EachWay, AsksAndDoesWhatTheAnswerSays)
{
    const WayCase& c = GetParam();
    const QByteArray saved = readAll(mine);
    // What a Save must write: the first line with thing -2 and the other 449 lines unchanged.
    const QByteArray painted = "\"3\",\"-2\"\r\n" + linesOf("\"3\",\"0\"\r\n", 449);
    // The only dialog that may come is the load's: the map has its file.
    editor->setChooser([&](QWidget*, ChooseMode mode) {
        EXPECT_EQ(mode, ChooseMode::Open);
        return other;
    });
    // Answers the unsaved-changes question with c.answer and records how often it was asked and
    // the captions of its buttons.
    UnsavedQuestion question(c.answer);
    switch (c.way) {
    case Way::CloseCanvas: canvas->close(); break;
    case Way::CloseTools: tools->close(); break;
    // Command2 is the exit button and Command3 the load button.
    case Way::Exit: QTest::mouseClick(tools->Command2, Qt::LeftButton); break;
    case Way::Load: QTest::mouseClick(tools->Command3, Qt::LeftButton); break;
    }
    EXPECT_EQ(question.asked, 1);
    // Both sides are sorted, so only the set of three captions matters and not the order of the
    // buttons.
    std::sort(question.captions.begin(), question.captions.end());
    std::vector<QString> captions{QStringLiteral("保存"), QStringLiteral("不保存"), QStringLiteral("取消")};
    std::sort(captions.begin(), captions.end());
    EXPECT_EQ(question.captions, captions);

    // Save and Discard both go on; only Cancel stops the way out.
    const bool goesOn = c.answer != QMessageBox::Cancel;
    // The file changes only on Save. Discard and Cancel leave the saved bytes on disk.
    EXPECT_EQ(readAll(mine), c.answer == QMessageBox::Save ? painted : saved);
    // A load never ends the program, so nothing may be recorded in endings. Cell 0's background
    // tells the maps apart: 4 is other.txt and 3 is mine.
    if (c.way == Way::Load) {
        EXPECT_TRUE(endings.empty());
        EXPECT_EQ(document->cell(Layer::Background, 0).id, goesOn ? QStringLiteral("4") : QStringLiteral("3"));
        EXPECT_EQ(document->fileName(), goesOn ? other : mine);
    } else {
        // The three closing ways end the program once, with code 0, unless cancelled. Ending does
        // not revert the document, so the painted cell stays.
        EXPECT_EQ(endings, goesOn ? std::vector<int>{0} : std::vector<int>{});
        EXPECT_EQ(document->cell(Layer::Thing, 0).id, QStringLiteral("-2"));
    }
    // After Cancel nothing is lost and nothing is closed.
    if (!goesOn) {
        EXPECT_TRUE(document->isModified());
        EXPECT_TRUE(canvas->isVisible());
        EXPECT_TRUE(tools->isVisible());
    }
}

// Gtest allows only letters, digits and '_' in names, so "close canvas, don't save" becomes
// "close_canvas__don_t_save".
INSTANTIATE_TEST_SUITE_P(FourWaysThreeAnswers, EachWay, ::testing::ValuesIn(wayCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

TEST_F(NoLostWork, ASaveThatFailsOrIsCancelledKeepsTheWayClosed)
{
    // "Save" answered, but the save dialog of a new map is cancelled: the
    // editor stays, the work with it.
    while (document->undoStack().canUndo())
        document->undoStack().undo(); // back before the load: a new map, modified
    ASSERT_TRUE(document->fileName().isEmpty());
    ASSERT_TRUE(document->isModified());
    // An empty path from the chooser is a cancelled save dialog. Answering Save and then getting
    // no file must count as not saved.
    editor->setChooser([](QWidget*, ChooseMode mode) {
        EXPECT_EQ(mode, ChooseMode::Save);
        return QString();
    });
    UnsavedQuestion question(QMessageBox::Save);
    canvas->close();
    EXPECT_EQ(question.asked, 1);
    // The way out stays closed: no ending is recorded and the work is still marked modified.
    EXPECT_TRUE(endings.empty());
    EXPECT_TRUE(document->isModified());
}

TEST_F(NoLostWork, CtrlSSavesToTheMapsOwnFileAndTheFileLineFollows)
{
    EXPECT_EQ(tools->FileLabel->text(), QStringLiteral("当前文件：mine.txt（已修改，未保存）"));
    // The shortcut goes to the active window, so the canvas is activated first.
    QApplication::setActiveWindow(canvas);
    QTest::keyClick(canvas, Qt::Key_S, Qt::ControlModifier); // no dialog: the fixture's chooser fails on one
    // Ten bytes is exactly the first line, with the painted thing -2.
    EXPECT_EQ(readAll(mine).left(10), QByteArray("\"3\",\"-2\"\r\n"));
    EXPECT_FALSE(document->isModified());
    EXPECT_EQ(tools->FileLabel->text(), QStringLiteral("当前文件：mine.txt"));
    // Clean again: every way out is as before, "结束" with its own question.
    MessageBoxes boxes(QMessageBox::No);
    QTest::mouseClick(tools->Command2, Qt::LeftButton);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, QStringLiteral("确定要退出？？"));
    EXPECT_TRUE(endings.empty());
}

TEST_F(NoLostWork, CtrlSOnANewMapAsksForAFileOnceAndSaveKeepsItsDialog)
{
    QTemporaryDir elsewhere;
    const QString fresh = elsewhere.filePath(QStringLiteral("fresh.txt"));
    const QString copy = elsewhere.filePath(QStringLiteral("copy.txt"));
    // Two undos remove the paint and then the load.
    document->undoStack().undo();
    document->undoStack().undo(); // a new map, cell 0 unpainted
    ASSERT_TRUE(document->fileName().isEmpty());
    // Background entry 5 painted into cell 1 makes the new map modified.
    tools->Image1_Click(5);
    canvas->Image1_Click(1);
    int dialogs = 0;
    editor->setChooser([&](QWidget*, ChooseMode mode) {
        EXPECT_EQ(mode, ChooseMode::Save);
        ++dialogs;
        // The first dialog picks fresh.txt and any later one copy.txt, so the counter and the file
        // name together show which dialog ran.
        return dialogs == 1 ? fresh : copy;
    });
    QApplication::setActiveWindow(tools);
    QTest::keyClick(tools, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(document->fileName(), fresh);
    // A second Ctrl+S uses the document's file, and the dialog count stays at 1.
    canvas->Image1_Click(2);
    QTest::keyClick(tools, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(common::readMapFile(fresh).background[2], QStringLiteral("5"));
    // "保存地图文件" always asks where.
    QTest::mouseClick(tools->Command1, Qt::LeftButton);
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(document->fileName(), copy);
    EXPECT_EQ(readAll(copy), readAll(fresh));
}

// Cells with no background id at all (what a short or damaged load leaves)
// show nothing in the game: a save asks first. Background 0, painted with
// background entry 0, is a cleared cell as the map maker meant it: no question.
TEST_F(NoLostWork, ASaveOfCellsWithoutBackgroundAsksFirst)
{
    QTest::mouseClick(tools->Command4, Qt::LeftButton);
    tools->Image1_Click(0); // background entry 0: no picture
    canvas->Image1_Click(7);
    {
        // A MessageBoxes with no answer only records boxes; every cell has a background id, so
        // none may show.
        MessageBoxes none;
        QApplication::setActiveWindow(tools);
        QTest::keyClick(tools, Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(none.seen.empty());
    }
    // The file format stays: background 0 written as "0".
    EXPECT_EQ(common::readMapFile(mine).background[7], QStringLiteral("0"));
    EXPECT_FALSE(document->isModified());

    // 448 lines leave cells 448 and 449 with no background id, which is why the question counts 2
    // cells. Cell 8, painted background 0, is not counted.
    const QString shortMap = tree.path(QStringLiteral("short.txt"));
    tree.write(QStringLiteral("short.txt"), linesOf("\"3\",\"0\"\r\n", 448));
    ASSERT_TRUE(editor->actions().loadMapFile(shortMap));
    canvas->Image1_Click(8);
    const QByteArray before = readAll(shortMap);
    {
        // With Cancel the save stops: the file keeps its bytes and the document stays modified.
        MessageBoxes boxes(QMessageBox::Cancel);
        QApplication::setActiveWindow(tools);
        QTest::keyClick(tools, Qt::Key_S, Qt::ControlModifier);
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_EQ(boxes.seen[0].text, QStringLiteral("有 2 个格子没有背景图片，游戏中会显示为空白。\n仍要保存吗？"));
        // With Cancel the box records its cancel caption; with Ok below it records its save
        // caption.
        EXPECT_EQ(boxes.buttons, std::vector<QString>{QStringLiteral("取消")});
    }
    EXPECT_EQ(readAll(shortMap), before);
    EXPECT_TRUE(document->isModified());
    {
        MessageBoxes boxes(QMessageBox::Ok);
        QApplication::setActiveWindow(tools); // again, after the box
        QTest::keyClick(tools, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(boxes.buttons, std::vector<QString>{QStringLiteral("保存")});
    }
    EXPECT_EQ(common::readMapFile(shortMap).background[8], QStringLiteral("0"));
    // The save writes missing ids as they are and does not fill them in.
    EXPECT_TRUE(common::readMapFile(shortMap).background[449].isEmpty());
    EXPECT_FALSE(document->isModified());
}

class Loads : public NoLostWork { };

TEST_F(Loads, AFileThatCannotBeReadIsToldAndChangesNothing)
{
    QTemporaryDir elsewhere;
    const QString fifo = elsewhere.filePath(QStringLiteral("pipe"));
    // A pipe that nobody writes to would block a plain read, so the load has to turn it down as
    // not a regular file.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case {
        QString path;
        const char* reason;
    };
    const Case cases[] = {
        {elsewhere.filePath(QStringLiteral("missing.txt")), "文件不存在"},
        {elsewhere.path(), "这是一个文件夹"},
        {fifo, "这不是一个普通文件"},
    };
    // A snapshot of the canvas ids, cell 0's thing picture and the undo step count. Every failed
    // load must leave all of them, the file name and the modified flag as they were.
    const common::MapIds shown = cellIds(canvas->Image1, canvas->Image2);
    const QImage picture = spriteImage(canvas->Image2[0]);
    const int steps = document->undoStack().count();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        MessageBoxes boxes;
        // Each failure shows exactly one box, naming the path and giving the reason.
        EXPECT_FALSE(editor->actions().loadMapFile(c.path));
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_TRUE(boxes.seen[0].text.startsWith(QStringLiteral("地图文件无法读取：") + c.path));
        EXPECT_TRUE(boxes.seen[0].text.contains(QString::fromUtf8(c.reason)));
        EXPECT_EQ(cellIds(canvas->Image1, canvas->Image2).background, shown.background);
        EXPECT_EQ(cellIds(canvas->Image1, canvas->Image2).thing, shown.thing);
        EXPECT_EQ(spriteImage(canvas->Image2[0]), picture);
        EXPECT_EQ(document->undoStack().count(), steps);
        EXPECT_EQ(document->fileName(), mine);
        EXPECT_TRUE(document->isModified());
    }
}

struct ShortCase {
    const char* name;
    QByteArray bytes;
    int withoutPicture;
    // withoutPicture is how many cells must show the mark for a cell without a picture.
    const char* head; // how the notice shows the file's first lines
};

TEST_F(Loads, EmptyOrShortFilesLoadMarkedAndSaveWhatTheCanvasShows)
{
    // Empty gives all 450 cells marked and ten lines give 440. A line cut after "\"6\"," still
    // names background 6, so only 449 cells are marked. The ten-line head shows only the first
    // three lines.
    const ShortCase cases[] = {
        {"empty", QByteArray(), 450, "（文件是空的）"},
        {"ten lines", linesOf("\"5\",\"-3\"\r\n", 10), 440, "\"5\",\"-3\" ｜ \"5\",\"-3\" ｜ \"5\",\"-3\""},
        {"cut in a line", "\"5\",\"-3\"\r\n\"6\",", 449, "\"5\",\"-3\" ｜ \"6\","},
    };
    for (const ShortCase& c : cases) {
        SCOPED_TRACE(c.name);
        tree.write(QStringLiteral("short.txt"), c.bytes);
        ASSERT_TRUE(editor->actions().loadMapFile(tree.path(QStringLiteral("short.txt"))));
        int marked = 0;
        for (int i = 0; i < 450; ++i) {
            const bool named = document->cell(Layer::Background, i).id == QStringLiteral("5")
                            || document->cell(Layer::Background, i).id == QStringLiteral("6");
            // A marked cell whose id names no picture must show none. A picture left from
            // mine.txt's background 3 would hide the damage.
            if (canvas->mark(i)->isVisible()) {
                ++marked;
                // No old picture stands in for an id that names none.
                if (!named) {
                    EXPECT_TRUE(spriteImage(canvas->Image1[i]).isNull()) << i;
                }
            }
        }
        EXPECT_EQ(marked, c.withoutPicture);
        const QString notice = tools->NoticeLabel->text();
        EXPECT_TRUE(notice.startsWith(QStringLiteral("short.txt：%1 个格子没有图片").arg(c.withoutPicture)))
            << notice.toStdString();
        if (c.head) {
            EXPECT_TRUE(notice.endsWith(QStringLiteral("文件开头：") + QString::fromUtf8(c.head)))
                << notice.toStdString();
        }

        // What the canvas shows is what the document holds and what a save writes.
        const common::MapIds shown = cellIds(canvas->Image1, canvas->Image2);
        // The canvas, the document and the saved file must all hold the same ids, with the gaps
        // kept as gaps.
        EXPECT_EQ(shown.background, document->ids().background);
        EXPECT_EQ(shown.thing, document->ids().thing);
        const QString saved = tree.path(QStringLiteral("saved.txt"));
        {
            MessageBoxes boxes; // the question about cells without background, answered "保存"
            ASSERT_TRUE(editor->actions().saveMapTo(saved));
        }
        const common::MapIds read = common::readMapFile(saved);
        EXPECT_EQ(read.background, document->ids().background);
        EXPECT_EQ(read.thing, document->ids().thing);
    }
    // A whole map clears the notice.
    ASSERT_TRUE(editor->actions().loadMapFile(other));
    EXPECT_TRUE(tools->NoticeLabel->text().isEmpty());
    EXPECT_FALSE(canvas->mark(449)->isVisible());
}

} // namespace
