// The tool window's commands: save, load, edited layer, exit, and the end of
// the program when a window is closed.
#include "editor_fixture.h"

#include "canvas/layers.h"
#include "commands/mapio.h"

#include "common/core/mapfile.h"
#include "formats/mapformats.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace mapsmith;
using namespace mapsmith_testing;

namespace {

// Concatenates `line` `times` times, so a zero count gives an empty array; for example
// repeatLine("\"2\",\"0\"\r\n", 450) is the 450-line file of a fresh canvas.
QByteArray repeatLine(const QByteArray& line, int times)
{
    QByteArray out;
    for (int i = 0; i < times; ++i)
        out += line;
    return out;
}

// Each test starts from an editor tree written before the canvas opens, with `canvas` and `tools`
// pointing at the editor's two windows; files the tests write go to `elsewhere`, not into the
// tree.
class Commands : public EditorTest {
protected:
    void SetUp() override
    {
        writeEditorTree(tree, 6, 4);
        canvas = &openCanvas();
        tools = &editor->tools();
    }

    // Builds a path inside the temporary `elsewhere` folder, so saved and loaded maps never mix
    // with the tree's pictures.
    QString outside(const QString& name) const { return elsewhere.path() + QLatin1Char('/') + name; }

    // The next dialog reports this path.
    void choose(const QString& path, ChooseMode expected)
    {
        // Replaces the chooser, so the next save or load gets `path` without any dialog; it also
        // fails the test if the command asks in the wrong mode. An empty path stands for a dialog
        // that was cancelled.
        editor->setChooser([path, expected](QWidget*, ChooseMode mode) {
            EXPECT_EQ(mode, expected);
            return path;
        });
    }

    // Command1 is the save button; the chooser must be set before the click, because the click
    // reads it at once.
    void save(const QString& path)
    {
        choose(path, ChooseMode::Save);
        QTest::mouseClick(tools->Command1, Qt::LeftButton);
    }

    // Loads over unsaved changes without saving them.
    void load(const QString& path)
    {
        choose(path, ChooseMode::Open);
        // The discard answer stays alive for the click, so any question about unsaved changes is
        // answered without saving them.
        UnsavedQuestion discard(QMessageBox::Discard);
        QTest::mouseClick(tools->Command3, Qt::LeftButton);
    }

    // Background brush k is read from pic/k.jpg, so background(5) is the picture that id "5"
    // should show.
    QImage background(int k) const { return fileImage(tree.path(QStringLiteral("pic/%1.jpg").arg(k))); }
    QImage thing(int k) const
    {
        // Thing ids are zero or negative; thing(3) loads thi/-3.gif, the picture for id "-3",
        // while thing(0) loads thi/0.gif.
        return fileImage(tree.path(k == 0 ? QStringLiteral("thi/0.gif") : QStringLiteral("thi/-%1.gif").arg(k)));
    }

    // Declared in the fixture, so the folder and every file in it are removed when each test ends.
    QTemporaryDir elsewhere;
    Form1* canvas = nullptr;
    Form2* tools = nullptr;
};

TEST_F(Commands, ButtonsOfTheToolWindow)
{
    struct Button {
        QPushButton* button;
        const char* caption;
        QRect place;
    };
    const Button buttons[] = {
        {tools->Command1, "保存地图文件", {28, 238, 106, 29}},
        {tools->Command3, "加载地图文件", {140, 238, 106, 29}},
        {tools->Command4, "正在编辑：物体层", {259, 238, 122, 29}},
        {tools->Command2, "结束", {476, 238, 92, 29}},
    };
    for (const Button& b : buttons) {
        EXPECT_EQ(b.button->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(b.button->geometry(), b.place);
    }
    // The focus chain runs 1, 2, 3, 4, which differs from the buttons' order on screen (1, 3, 4,
    // 2).
    EXPECT_EQ(tools->Command1->nextInFocusChain(), tools->Command2);
    EXPECT_EQ(tools->Command2->nextInFocusChain(), tools->Command3);
    EXPECT_EQ(tools->Command3->nextInFocusChain(), tools->Command4);
}

TEST_F(Commands, SavingAFreshCanvasWritesTwoAndZeroForEveryCell)
{
    const QString path = outside(QStringLiteral("fresh.txt"));
    // The old content shows that a save replaces the file whole rather than appending to it.
    writeFile(path, "an older map\r\n");
    MessageBoxes boxes;
    save(path);
    // A fresh canvas has background "2" and thing "0" in all 450 cells; each cell is written as
    // one CRLF line.
    EXPECT_EQ(readAll(path), repeatLine("\"2\",\"0\"\r\n", 450));
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_TRUE(endings.empty());
}

TEST_F(Commands, NothingChosenSavesAndLoadsNothing)
{
    MessageBoxes boxes;
    // An empty path saves nothing; a missing file then loads nothing, and neither raises a message
    // box.
    save(QString());
    load(QString());
    load(outside(QStringLiteral("missing.txt")));
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
    for (int i = 0; i < 450; ++i) {
        EXPECT_EQ(canvas->Image1[i]->Tag, QStringLiteral("2"));
        EXPECT_EQ(canvas->Image2[i]->Tag, QStringLiteral("0"));
    }
}

// Ten lines: cell i gets background 1 + i % 5 and thing -(i % 4).
QByteArray tenLines()
{
    // For example i = 7 gives the line "3","-3", because 1 + 7 % 5 = 3 and -(7 % 4) = -3.
    QByteArray out;
    for (int i = 0; i < 10; ++i)
        out += "\"" + QByteArray::number(1 + i % 5) + "\",\"" + QByteArray::number(-(i % 4)) + "\"\r\n";
    return out;
}

TEST_F(Commands, LoadingTenLinesFillsTenCellsAndEmptiesTheRest)
{
    // Cell 30 shows something of its own before the load.
    tools->Image2_Click(2);
    // Paints cell 30 with thing brush 2, so the load must also clear a cell that showed a picture
    // of its own.
    canvas->Image2_Click(30);
    const QString path = outside(QStringLiteral("ten.txt"));
    writeFile(path, tenLines());
    load(path);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(canvas->Image1[i]->Tag, QString::number(1 + i % 5));
        EXPECT_EQ(canvas->Image2[i]->Tag, QString::number(-(i % 4)));
        EXPECT_EQ(spriteImage(canvas->Image1[i]), background(1 + i % 5));
        EXPECT_EQ(spriteImage(canvas->Image2[i]), thing(i % 4));
    }
    // Cells past the file's last line get empty tags rather than keeping what they held before the
    // load.
    for (int i = 10; i < 450; ++i) {
        EXPECT_TRUE(canvas->Image1[i]->Tag.isEmpty()) << i;
        EXPECT_TRUE(canvas->Image2[i]->Tag.isEmpty()) << i;
    }
    // Their old pictures do not stand in for ids that name none: the cells
    // show no picture and the "no picture" mark, the loaded ones none.
    for (int i : {10, 30, 449}) {
        EXPECT_TRUE(spriteImage(canvas->Image1[i]).isNull()) << i;
        EXPECT_TRUE(spriteImage(canvas->Image2[i]).isNull()) << i;
        EXPECT_TRUE(canvas->mark(i)->isVisible()) << i;
    }
    EXPECT_FALSE(canvas->mark(9)->isVisible());
    // 440 is 450 cells minus the 10 the file filled; the notice reports this count.
    EXPECT_TRUE(tools->NoticeLabel->text().contains(QStringLiteral("440")));
}

TEST_F(Commands, LoadedIdsNameThePicturesOfTheEditorsFoldersOnly)
{
    // A picture placed at the tree's root, outside pic/ and thi/; the cases that climb out of
    // those folders must not reach it.
    tree.writePicture(QStringLiteral("secret.jpg"), 32, 32, 0xff00ff);
    struct Case {
        const char* line;
        const char* background;
        const char* thing;
        int backgroundPicture; // the background picture afterwards (-1: none)
        int thingPicture;      // the thing picture afterwards (-1: none)
    };
    // Each case on cell 0, which starts with picture 2 and the empty thing.
    const Case cases[] = {
        {"\"4\",\"-3\"", "4", "-3", 4, 3},
        {"\"0\",\"0\"", "0", "0", -1, 0},   // no picture 0 among the backgrounds
        {"\"5\",\"-9\"", "5", "-9", 5, -1}, // no thing 9
        {"\"..\\\\secret\",\"-1/../../0\"", "..\\\\secret", "-1/../../0", -1, -1},
        {"\"../secret\",\"../pic/2\"", "../secret", "../pic/2", -1, -1},
        {"3,-2", "3", "-2", 3, 2}, // unquoted reads the same
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Loading a picture file as a map damages every id, so each case starts from the same
        // state; cell 0 is then painted with background 2 and thing 0.
        load(tree.path(QStringLiteral("pic/2.jpg"))); // a picture as a map: every id damaged
        tools->Image1_Click(2);
        canvas->Image1_Click(0);
        tools->Image2_Click(0);
        canvas->Image2_Click(0);
        const QString path = outside(QStringLiteral("one.txt"));
        writeFile(path, QByteArray(c.line) + "\r\n");
        load(path);
        EXPECT_EQ(canvas->Image1[0]->Tag, QString::fromLatin1(c.background));
        EXPECT_EQ(canvas->Image2[0]->Tag, QString::fromLatin1(c.thing));
        EXPECT_EQ(spriteImage(canvas->Image1[0]), c.backgroundPicture < 0 ? QImage() : background(c.backgroundPicture));
        EXPECT_EQ(spriteImage(canvas->Image2[0]), c.thingPicture < 0 ? QImage() : thing(c.thingPicture));
        // Background 0 is the cleared background: no picture, and no mark either.
        const bool cleared = QString::fromLatin1(c.background) == QStringLiteral("0");
        // The mark shows when a picture is missing; background "0" is excluded. For example
        // "0","0" shows no mark because thing 0 has a picture, while "5","-9" shows the mark
        // because thing 9 has none.
        EXPECT_EQ(canvas->mark(0)->isVisible(), (c.backgroundPicture < 0 && !cleared) || c.thingPicture < 0);
    }
}

TEST_F(Commands, SavingAfterAShortLoadWritesEmptyBackgroundsAndZeroThings)
{
    const QString ten = outside(QStringLiteral("ten.txt"));
    writeFile(ten, tenLines());
    load(ten);
    const QString path = outside(QStringLiteral("saved.txt"));
    {
        // The save first asks about the cells the game would show empty.
        MessageBoxes boxes(QMessageBox::Ok);
        save(path);
        // One question is counted for 440 cells without a background; answering Ok lets the save
        // go ahead.
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_TRUE(boxes.seen[0].text.contains(QStringLiteral("有 440 个格子没有背景图片")));
    }
    // Empty backgrounds are written as "" and empty things as "0".
    EXPECT_EQ(readAll(path), tenLines() + repeatLine("\"\",\"0\"\r\n", 440));
    // The save writes its values back to the canvas, so thing tags that were empty now read "0"
    // while the backgrounds stay empty.
    for (int i = 10; i < 450; ++i) {
        EXPECT_TRUE(canvas->Image1[i]->Tag.isEmpty()) << i;
        EXPECT_EQ(canvas->Image2[i]->Tag, QStringLiteral("0")) << i;
    }
}

// A damaged file's ids can hold quotes and line breaks, which a map line
// cannot: the save writes such cells as having no value, and the canvas then
// shows what the file holds.
TEST_F(Commands, IdsAMapLineCannotHoldAreSavedAsNoValue)
{
    const QString damaged = outside(QStringLiteral("damaged.txt"));
    // The first line is damaged; the other 449 lines are ordinary.
    writeFile(damaged, "1\"x,-2\"q\r\n" + repeatLine("\"3\",\"-1\"\r\n", 449));
    load(damaged);
    // This guards the test itself: if no loaded tag held a quote, the checks below would prove
    // nothing.
    ASSERT_TRUE(canvas->Image1[0]->Tag.contains(QLatin1Char('"')) || canvas->Image2[0]->Tag.contains(QLatin1Char('"')))
        << "the fixture gives no id with a quote: " << canvas->Image1[0]->Tag.toStdString() << " / "
        << canvas->Image2[0]->Tag.toStdString();

    const QString path = outside(QStringLiteral("saved.txt"));
    {
        MessageBoxes boxes(QMessageBox::Ok); // the question about cells without a background picture
        save(path);
    }
    const QByteArray bytes = readAll(path);
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    // chopped(1) drops the final LF, so the split gives exactly 450 lines, each still ending in
    // CR.
    const QList<QByteArray> lines = bytes.chopped(1).split('\n');
    ASSERT_EQ(lines.size(), 450);
    // Each line must be two quoted fields with no quote, CR or LF inside them, then CR.
    const QRegularExpression line(QStringLiteral("^\"[^\"\\r\\n]*\",\"[^\"\\r\\n]*\"\\r$"));
    for (int i = 0; i < 450; ++i)
        ASSERT_TRUE(line.match(QString::fromLatin1(lines[i])).hasMatch()) << i << ": " << lines[i].toStdString();
    // Reading the saved bytes back must give the canvas tags, so the canvas shows what the file
    // now holds.
    const common::MapIds back = common::readMapBytes(bytes);
    for (int i = 0; i < 450; ++i) {
        ASSERT_EQ(canvas->Image1[i]->Tag, back.background[i]) << i;
        ASSERT_EQ(canvas->Image2[i]->Tag, back.thing[i]) << i;
    }
    EXPECT_EQ(lines[1], "\"3\",\"-1\"\r");
    // A successful save clears the modified flag.
    EXPECT_FALSE(editor->document().isModified());
}

TEST_F(Commands, AFailedSaveKeepsTheOldFileAndTheCanvasAndSaysWhy)
{
    // Permissions do not stop root, so the failures are ones nobody escapes:
    // a folder that is not there, a file where the folder should be, and a
    // name so long that no file can be made beside it.
    const QString oldMap = outside(QString(255 - 0, QLatin1Char('m')));
    writeFile(oldMap, "\"9\",\"-9\"\r\n");
    writeFile(outside(QStringLiteral("plain")), "a file, not a folder");
    const QString targets[] = {
        outside(QStringLiteral("gone/map.txt")),
        outside(QStringLiteral("plain/map.txt")),
        oldMap,
    };
    const QString ten = outside(QStringLiteral("ten.txt"));
    writeFile(ten, tenLines());
    // After this load, cells 10 to 449 have empty tags, so every save below first asks about empty
    // cells.
    load(ten); // cells 10 to 449 have empty thing tags
    testing_support::FatalRecorder failures;
    for (const QString& target : targets) {
        SCOPED_TRACE(target.toStdString());
        MessageBoxes boxes; // the question about empty cells answered "保存", then the failure
        save(target);
        // The first box is the question about empty cells and the second is the failure; the
        // message must name the target and give a reason.
        ASSERT_EQ(boxes.seen.size(), 2u);
        EXPECT_TRUE(boxes.seen[1].text.startsWith(QStringLiteral("地图文件未能保存：")));
        EXPECT_TRUE(boxes.seen[1].text.contains(target));
        EXPECT_TRUE(boxes.seen[1].text.contains(QStringLiteral("原因：")));
        // Thing tags stay empty, so a failed save writes nothing back to the canvas, unlike the
        // successful save above.
        EXPECT_TRUE(canvas->Image2[10]->Tag.isEmpty());
        EXPECT_TRUE(canvas->Image2[449]->Tag.isEmpty());
        EXPECT_EQ(canvas->Image1[3]->Tag, QStringLiteral("4"));
    }
    EXPECT_EQ(readAll(oldMap), QByteArray("\"9\",\"-9\"\r\n"));
    EXPECT_FALSE(QFileInfo::exists(outside(QStringLiteral("gone"))));
    EXPECT_EQ(readAll(outside(QStringLiteral("plain"))), QByteArray("a file, not a folder"));
    // No fatal error is recorded and the program does not end; each failure is reported only
    // through the message box.
    EXPECT_TRUE(failures.failures().empty());
    EXPECT_TRUE(endings.empty());
    EXPECT_TRUE(canvas->isVisible() || !canvas->isHidden());
}

// Answers Qt's own file dialog with a name typed into its name field, and any
// question about replacing a file with the given button.
class DialogAnswer {
public:
    // The lambda captures `this` and fills `modes` and `questions`; both are declared before
    // `driver`, so they exist before the driver can run and outlive it.
    DialogAnswer(QString name, QMessageBox::StandardButton replace)
        : driver([this, name, replace](QWidget* modal) {
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                // Only Qt's own dialog has the name field and type list found by object name
                // below; a native dialog has neither.
                EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
                modes.push_back(dialog->acceptMode());
                auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(edit, nullptr);
                edit->setText(name);
                // Return accepts the typed name. A replacement question raised at this point comes
                // back to the same driver as a QMessageBox.
                QTest::keyClick(edit, Qt::Key_Return);
                // Still open after a refused replacement: the user gives up.
                if (dialog->isVisible())
                    dialog->reject();
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                questions.push_back(box->text());
                // Clicks the button given to the constructor: Yes allows replacing the file, and
                // No refuses it.
                box->button(replace)->click();
            }
        })
    {
    }

    std::vector<QFileDialog::AcceptMode> modes;
    std::vector<QString> questions;
    ModalDriver driver;
};

TEST_F(Commands, SavingThroughTheDialogCreatesANewFileAndAsksBeforeReplacing)
{
    // From here on, commands open the real QFileDialog, which the DialogAnswer below drives.
    editor->setChooser(dialogChooser);
    const QString path = outside(QStringLiteral("new map.txt"));
    {
        DialogAnswer answer(path, QMessageBox::Yes);
        QTest::mouseClick(tools->Command1, Qt::LeftButton);
        EXPECT_EQ(answer.modes, std::vector<QFileDialog::AcceptMode>{QFileDialog::AcceptSave});
        // The file does not exist yet, so there is no replacement question.
        EXPECT_TRUE(answer.questions.empty());
    }
    EXPECT_EQ(readAll(path), repeatLine("\"2\",\"0\"\r\n", 450));

    tools->Image1_Click(5);
    canvas->Image1_Click(0);
    const QByteArray painted = "\"5\",\"0\"\r\n" + repeatLine("\"2\",\"0\"\r\n", 449);
    {
        // Refusing the replacement leaves the dialog open, the answer rejects it, and the file
        // keeps its first content.
        DialogAnswer answer(path, QMessageBox::No);
        QTest::mouseClick(tools->Command1, Qt::LeftButton);
        EXPECT_EQ(answer.questions.size(), 1u);
    }
    EXPECT_EQ(readAll(path), repeatLine("\"2\",\"0\"\r\n", 450));
    {
        DialogAnswer answer(path, QMessageBox::Yes);
        QTest::mouseClick(tools->Command1, Qt::LeftButton);
        EXPECT_EQ(answer.questions.size(), 1u);
    }
    // The second replacement is allowed, so the file now holds the painted cell 0 with background
    // 5.
    EXPECT_EQ(readAll(path), painted);
}

TEST_F(Commands, LoadingThroughTheDialog)
{
    const QString path = outside(QStringLiteral("ten.txt"));
    writeFile(path, tenLines());
    editor->setChooser(dialogChooser);
    DialogAnswer answer(path, QMessageBox::No);
    QTest::mouseClick(tools->Command3, Qt::LeftButton);
    EXPECT_EQ(answer.modes, std::vector<QFileDialog::AcceptMode>{QFileDialog::AcceptOpen});
    // Cell 1 holds the second line of the file: 1 + 1 % 5 = 2 and -(1 % 4) = -1.
    EXPECT_EQ(canvas->Image1[1]->Tag, QStringLiteral("2"));
    EXPECT_EQ(canvas->Image2[1]->Tag, QStringLiteral("-1"));
    EXPECT_TRUE(canvas->Image1[10]->Tag.isEmpty());
}

// The map maker picks a file type in the dialog's list with the keys and
// types a name without a suffix; the unsaved question is answered "不保存".
class TypedDialogAnswer {
public:
    TypedDialogAnswer(QString type, QString name)
        : driver([this, type, name](QWidget* modal) {
            // The unsaved-changes question is answered Discard, and the handler returns before the
            // file-dialog handling.
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                questions.push_back(box->text());
                box->button(QMessageBox::Discard)->click();
                return;
            }
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            offered = dialog->nameFilters();
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            ASSERT_NE(types, nullptr);
            // Presses Down on the type list until an entry starts with `type`; the index check
            // stops at the last entry, and the EXPECT below catches a type that is never found.
            while (!types->currentText().startsWith(type) && types->currentIndex() + 1 < types->count())
                QTest::keyClick(types, Qt::Key_Down);
            EXPECT_TRUE(types->currentText().startsWith(type));
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(edit, nullptr);
            edit->setText(name);
            QTest::keyClick(edit, Qt::Key_Return);
            if (dialog->isVisible())
                dialog->reject();
        })
    {
    }

    QStringList offered;
    std::vector<QString> questions;
    ModalDriver driver;
};

TEST_F(Commands, TiledMapsThroughTheDialogs)
{
    editor->setChooser(dialogChooser);
    tools->Image1_Click(5);
    canvas->Image1_Click(0);
    const QString tmx = outside(QStringLiteral("walk.tmx"));
    {
        // The name has no suffix, so the chosen type must supply ".tmx"; the checks below show
        // that walk.tmx exists and walk does not.
        TypedDialogAnswer answer(QStringLiteral("Tiled 地图 TMX"), outside(QStringLiteral("walk")));
        QTest::mouseClick(tools->Command1, Qt::LeftButton);
        EXPECT_TRUE(answer.offered.contains(QStringLiteral("Tiled 地图 JSON (*.tmj *.json)")));
    }
    ASSERT_TRUE(QFileInfo::exists(tmx));
    EXPECT_FALSE(QFileInfo::exists(outside(QStringLiteral("walk"))));
    EXPECT_TRUE(readAll(tmx).startsWith("<?xml"));
    EXPECT_EQ(common::readMapAnyFormat(tmx)->ids.background[0], QStringLiteral("5"));
    // After a TMX save, the document takes the new file as its name.
    EXPECT_EQ(editor->document().fileName(), tmx);

    // Painted further, then the saved map loaded back over the change.
    tools->Image1_Click(3);
    // This unsaved change to cell 1 causes the one question that the load below asks.
    canvas->Image1_Click(1);
    {
        TypedDialogAnswer answer(QStringLiteral("地图文件"), tmx);
        QTest::mouseClick(tools->Command3, Qt::LeftButton);
        EXPECT_EQ(answer.questions.size(), 1u);
        EXPECT_TRUE(answer.offered.contains(QStringLiteral("地图文件 (*.txt *.tmx *.tmj *.json)")));
    }
    EXPECT_EQ(canvas->Image1[0]->Tag, QStringLiteral("5"));
    // Cell 1 returns to the saved "2", and a load leaves the document unmodified.
    EXPECT_EQ(canvas->Image1[1]->Tag, QStringLiteral("2"));
    EXPECT_EQ(spriteImage(canvas->Image1[0]), background(5));
    EXPECT_FALSE(editor->document().isModified());
}

TEST_F(Commands, SwitchingTheLayerTwiceMovesTheClicksAndBack)
{
    common::Sprite* bg = canvas->Image1[60];
    common::Sprite* th = canvas->Image2[60];

    // Command4 toggles the edited layer. On the background layer, things stay visible but stop
    // taking input.
    QTest::mouseClick(tools->Command4, Qt::LeftButton);
    EXPECT_EQ(tools->Command4->text(), QStringLiteral("正在编辑：背景层"));
    for (int i = 0; i < 450; ++i) {
        EXPECT_TRUE(canvas->Image1[i]->inputEnabled() && canvas->Image1[i]->isVisible()) << i;
        EXPECT_TRUE(!canvas->Image2[i]->inputEnabled() && canvas->Image2[i]->isVisible()) << i;
    }
    tools->Image1_Click(3);
    // The click lands on the thing sprite of cell 60, yet it paints the background beneath,
    // because the thing sprite does not take input.
    click(canvas->stage, th);
    EXPECT_EQ(bg->Tag, QStringLiteral("3"));
    EXPECT_EQ(th->Tag, QStringLiteral("0"));
    EXPECT_EQ(editor->editing().CurrentBrush, 3);

    QTest::mouseClick(tools->Command4, Qt::LeftButton);
    EXPECT_EQ(tools->Command4->text(), QStringLiteral("正在编辑：物体层"));
    for (int i = 0; i < 450; ++i) {
        EXPECT_TRUE(!canvas->Image1[i]->inputEnabled() && canvas->Image1[i]->isVisible()) << i;
        EXPECT_TRUE(canvas->Image2[i]->inputEnabled() && canvas->Image2[i]->isVisible()) << i;
    }
    // Switching the layer keeps the chosen brush, so CurrentBrush stays 3 until a new brush is
    // clicked.
    EXPECT_EQ(editor->editing().CurrentBrush, 3); // the brush is not changed
    tools->Image2_Click(1);
    click(canvas->stage, th);
    EXPECT_EQ(th->Tag, QStringLiteral("-1"));
    EXPECT_EQ(bg->Tag, QStringLiteral("3"));
    // A background brush on the thing layer: the disabled background behind gets nothing either.
    tools->Image1_Click(4);
    click(canvas->stage, th);
    EXPECT_EQ(th->Tag, QStringLiteral("-1"));
    EXPECT_EQ(bg->Tag, QStringLiteral("3"));
}

TEST_F(Commands, ExitAsksAndEndsOnlyOnYes)
{
    {
        MessageBoxes boxes(QMessageBox::No);
        QTest::mouseClick(tools->Command2, Qt::LeftButton);
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_EQ(boxes.seen[0].title, QStringLiteral("警告"));
        EXPECT_EQ(boxes.seen[0].text, QStringLiteral("确定要退出？？"));
        // Only the button that was clicked is recorded; No leaves the program running.
        EXPECT_EQ(boxes.buttons, std::vector<QString>{QStringLiteral("否")});
    }
    EXPECT_TRUE(endings.empty());
    EXPECT_TRUE(tools->isVisible());
    {
        MessageBoxes boxes(QMessageBox::Yes);
        QTest::mouseClick(tools->Command2, Qt::LeftButton);
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_EQ(boxes.buttons, std::vector<QString>{QStringLiteral("是")});
    }
    // Yes ends the program once, with code 0.
    EXPECT_EQ(endings, std::vector<int>{0});
}

TEST_F(Commands, ClosingTheToolWindowEndsWithoutAQuestion)
{
    MessageBoxes boxes;
    // Closing the tool window ends the program with code 0 and asks nothing, unlike the exit
    // button.
    tools->close();
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_EQ(endings, std::vector<int>{0});
}

TEST_F(Commands, APaintedMapReadsBackAsTheGameReadsIt)
{
    // Cells 300 to 449 come from a short map (empty ids), the rest is painted
    // with every kind of brush; then saved and read with the game's reader.
    QByteArray head;
    // Only 300 lines, so cells 300 to 449 load with empty ids.
    for (int i = 0; i < 300; ++i)
        head += "\"1\",\"0\"\r\n";
    const QString shortMap = outside(QStringLiteral("short.txt"));
    writeFile(shortMap, head);
    load(shortMap);
    for (int i = 0; i < 300; ++i) {
        // Brushes i % 7 and i % 5 include the zero background and thing 0. For example, cell 13
        // gets background "6" and thing "-3".
        tools->Image1_Click(i % 7);
        canvas->Image1_Click(i);
        tools->Image2_Click(i % 5);
        canvas->Image2_Click(i);
    }
    const QString path = outside(QStringLiteral("round.txt"));
    {
        // MessageBoxes answers the questions that come before the save.
        MessageBoxes boxes; // about the 150 cells without a background, and those painted with 0
        save(path);
    }
    // The file is read back with the game's reader and compared cell by cell with the canvas tags.
    const common::MapIds read = common::readMapFile(path);
    const common::MapIds shown = cellIds(canvas->Image1, canvas->Image2);
    for (int i = 0; i < 450; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read.background[i], shown.background[i]);
        EXPECT_EQ(read.thing[i], shown.thing[i]);
        if (i < 300) {
            EXPECT_EQ(shown.background[i], QString::number(i % 7));
            EXPECT_EQ(shown.thing[i], QString::number(-(i % 5)));
        } else {
            // The unpainted cells keep empty backgrounds, and the save has turned their empty
            // things into "0".
            EXPECT_TRUE(shown.background[i].isEmpty());
            EXPECT_EQ(shown.thing[i], QStringLiteral("0"));
        }
    }
}

} // namespace
