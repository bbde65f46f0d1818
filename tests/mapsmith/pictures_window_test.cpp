// The window "图片与规则" as a map maker uses it: opened from its button
// beside the check, pictures selected with clicks, Shift, Ctrl and a dragged
// rectangle and their rules set at once with undo and redo in the window,
// the question about unsaved changes, a save that the palettes' tooltips and
// the blocking view follow, and a tile sheet cut in through the import
// preview.
#include "editor_fixture.h"

#include "canvas/blockingview.h"
#include "dialogs/dialogprompts.h"
#include "check/editorcheck.h"
#include "picturewindow/importdialog.h"
#include "picturewindow/picturelist.h"
#include "picturewindow/picturewindow.h"

#include "common/core/thingtable.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QLoggingCategory>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolTip>

using namespace mapsmith;
using namespace mapsmith_testing;

namespace {

Q_LOGGING_CATEGORY(lcTest, "mapsmith.test.pictures", QtWarningMsg)

// The editor's tree with six backgrounds and five things, and a game folder
// holding the same pictures with tables: thing 1 a wall (blocks, behind the
// figure), 2 a treetop (passable, in front), 3 flowers and 4 a bush
// (passable, behind); thing 5 has no record. Background 2 is water.
class PicturesWindow : public EditorTest {
protected:
    void SetUp() override
    {
        writeEditorTree(tree, 6, 5);
        for (int k = 1; k <= 6; ++k)
            copyToGame(QStringLiteral("pic/%1.jpg").arg(k), QStringLiteral("bases/pic/%1.jpg").arg(k));
        for (int k = 1; k <= 5; ++k)
            copyToGame(QStringLiteral("thi/-%1.gif").arg(k), QStringLiteral("bases/thi/-%1.gif").arg(k));
        writeGame("bases/thi/TID.txt", "4\r\n0,\"none\",1,1\r\n1,\"wall\",0,1\r\n2,\"treetop\",1,0\r\n"
                                       "3,\"flowers\",1,1\r\n4,\"bush\",1,1\r\n");
        writeGame("bases/pic/PID.txt", "6\r\n0,\"none\",0\r\n1,\"grass\",0\r\n2,\"river\",1\r\n3,\"sand\",0\r\n"
                                       "4,\"rock\",0\r\n5,\"dirt\",0\r\n6,\"snow\",0\r\n");
        editor->setGameFinder([this] {
            return common::GameLocation{gameDir.filePath(QStringLiteral("wanderer")), gameDir.path(),
                                        {gameDir.path()}};
        });
        canvas = &openCanvas();
        tools = &editor->tools();
    }

    void copyToGame(const QString& from, const QString& to) const
    {
        const QString target = gameDir.filePath(to);
        QDir().mkpath(QFileInfo(target).absolutePath());
        ASSERT_TRUE(QFile::copy(tree.path(from), target)) << target.toStdString();
    }
    void writeGame(const char* relative, const QByteArray& bytes) const
    {
        const QString path = gameDir.filePath(QString::fromLatin1(relative));
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeFile(path, bytes);
    }
    QString gamePath(const char* relative) const { return gameDir.filePath(QString::fromLatin1(relative)); }

    // The window, opened by its button.
    PictureWindow& open()
    {
        QTest::mouseClick(tools->PicturesButton, Qt::LeftButton);
        testing_support::processEvents();
        window = &editor->pictureWindow();
        return *window;
    }

    QListView* things() const { return window->ThingList; }
    QModelIndex thingIndex(int number) const
    {
        const auto* list = static_cast<PictureList*>(things()->model());
        return list->index(list->rowOf(number));
    }
    QPoint thingPoint(int number) const { return things()->visualRect(thingIndex(number)).center(); }
    bool thingBlocks(int number) const { return thingIndex(number).data(PictureList::BlocksRole).toBool(); }
    std::vector<int> blockingThings() const
    {
        std::vector<int> blocking;
        for (int k = 1; k <= 5; ++k) {
            if (thingBlocks(k))
                blocking.push_back(k);
        }
        return blocking;
    }

    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers modifiers = {})
    {
        QWidget* viewport = things()->viewport();
        QMouseEvent event(type, at, viewport->mapToGlobal(at), button, held, modifiers);
        QApplication::sendEvent(viewport, &event);
    }
    void clickThing(int number, Qt::KeyboardModifiers modifiers = {})
    {
        mouse(QEvent::MouseButtonPress, thingPoint(number), Qt::LeftButton, Qt::LeftButton, modifiers);
        mouse(QEvent::MouseButtonRelease, thingPoint(number), Qt::LeftButton, Qt::NoButton, modifiers);
    }
    // A rectangle dragged from one picture to another.
    void dragThings(int from, int to)
    {
        mouse(QEvent::MouseButtonPress, thingPoint(from), Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseMove, (thingPoint(from) + thingPoint(to)) / 2, Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseMove, thingPoint(to), Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, thingPoint(to), Qt::LeftButton, Qt::NoButton);
    }

    QTemporaryDir gameDir;
    Form1* canvas = nullptr;
    Form2* tools = nullptr;
    PictureWindow* window = nullptr;
};

// Answers the picture window's question about unsaved changes with the
// button of the given caption, recording how often it came.
class PicturesQuestion {
public:
    explicit PicturesQuestion(QString caption)
        : m_driver([this, caption](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box || box->text() != QStringLiteral("图片和规则已修改，是否保存？"))
                return;
            ++asked;
            for (QAbstractButton* button : box->buttons()) {
                captions << button->text();
                if (button->text() == caption)
                    button->click();
            }
        })
    {
    }
    int asked = 0;
    QStringList captions;

private:
    ModalDriver m_driver;
};

TEST_F(PicturesWindow, OpensFromItsButtonBesideTheCheckWithEveryPictureAndItsRules)
{
    // The button sits on the check's line, between it and "设为游戏地图".
    EXPECT_EQ(tools->PicturesButton->text(), QStringLiteral("图片与规则"));
    EXPECT_EQ(tools->PicturesButton->y(), tools->CheckButton->y());
    EXPECT_GT(tools->PicturesButton->x(), tools->CheckButton->geometry().right());
    EXPECT_LT(tools->PicturesButton->geometry().right(), tools->SetGameMapButton->x());
    EXPECT_GT(tools->PlayTestButton->x(), tools->FileLabel->geometry().right());

    PictureWindow& shown = open();
    ASSERT_TRUE(shown.isVisible());
    EXPECT_EQ(shown.windowTitle(), QStringLiteral("图片与规则"));
    ASSERT_EQ(shown.BackgroundList->model()->rowCount(), 6);
    ASSERT_EQ(things()->model()->rowCount(), 5);
    // The marks as the game's tables have them; a thing with no record blocks.
    EXPECT_EQ(blockingThings(), (std::vector<int>{1, 5}));
    EXPECT_TRUE(thingIndex(2).data(PictureList::FrontRole).toBool());
    EXPECT_FALSE(thingIndex(3).data(PictureList::FrontRole).toBool());
    EXPECT_EQ(thingIndex(2).data(Qt::DisplayRole).toString(), QStringLiteral("-2 treetop"));
    const QAbstractItemModel* backgrounds = shown.BackgroundList->model();
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(backgrounds->index(row, 0).data(PictureList::WaterRole).toBool(), row == 1) << row;
    // The missing record is the one difference, with its way to settle.
    ASSERT_EQ(shown.DifferenceList->count(), 1);
    EXPECT_TRUE(shown.DifferenceList->item(0)->text().contains(QStringLiteral("物体 -5")));
    EXPECT_TRUE(thingIndex(5).data(PictureList::DiffersRole).toBool());
    EXPECT_FALSE(thingIndex(4).data(PictureList::DiffersRole).toBool());

    // The icons are the pictures, drawn with their marks.
    EXPECT_EQ(qvariant_cast<QPixmap>(thingIndex(3).data(Qt::DecorationRole)).toImage().pixel(16, 16),
              fileImage(tree.path(QStringLiteral("thi/-3.gif"))).pixel(16, 16));
    const QImage drawn = things()->viewport()->grab().toImage();
    const QRect wall = things()->visualRect(thingIndex(1));
    const QRect bush = things()->visualRect(thingIndex(4));
    auto reddish = [&](QRect box) {
        int count = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                const QColor c = drawn.pixelColor(x, y);
                count += c.red() > 180 && c.green() < 60 && c.blue() < 60 ? 1 : 0;
            }
        return count;
    };
    EXPECT_GT(reddish(wall), 40);
    EXPECT_LT(reddish(bush), 10);

    // Opened again without a game: the editor's pictures, and why no more.
    shown.close();
    editor->setGameFinder([] { return common::GameLocation{QString(), QString(), {QStringLiteral("/nowhere/wanderer")}}; });
    open();
    EXPECT_EQ(things()->model()->rowCount(), 5);
    EXPECT_EQ(shown.DifferenceList->count(), 0);
    EXPECT_TRUE(shown.StatusLabel->text().startsWith(QStringLiteral("没有找到游戏（找过：/nowhere/wanderer）：只有编辑器的图片")))
        << shown.StatusLabel->text().toStdString();
}

// Each way of choosing several pictures, then 挡路 on all of them as one
// step, undone with Ctrl+Z and redone with Ctrl+Y in the window.
TEST_F(PicturesWindow, RulesAreSetOnAllSelectedPicturesWithUndoAndRedoInTheWindow)
{
    open();
    struct Case {
        const char* gesture;
        std::function<void()> select;
        std::vector<int> selected;
    };
    const Case cases[] = {
        {"ctrl-click",
         [&] {
             clickThing(2);
             clickThing(4, Qt::ControlModifier);
         },
         {2, 4}},
        {"shift-click",
         [&] {
             clickThing(2);
             clickThing(4, Qt::ShiftModifier);
         },
         {2, 3, 4}},
        {"drag", [&] { dragThings(2, 4); }, {2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gesture);
        c.select();
        const QList<int> selected = window->selectedNumbers();
        EXPECT_EQ(std::vector<int>(selected.begin(), selected.end()), c.selected);
        const int steps = window->document()->undoStack()->index();
        QTest::mouseClick(window->BlockButton, Qt::LeftButton);
        EXPECT_EQ(window->document()->undoStack()->index(), steps + 1);
        std::vector<int> blocking{1};
        blocking.insert(blocking.end(), c.selected.begin(), c.selected.end());
        blocking.push_back(5);
        EXPECT_EQ(blockingThings(), blocking);
        EXPECT_TRUE(window->document()->isModified());
        EXPECT_TRUE(window->StatusLabel->text().contains(QStringLiteral("未保存")));

        type(window, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(blockingThings(), (std::vector<int>{1, 5}));
        EXPECT_FALSE(window->document()->isModified());
        type(window, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(blockingThings(), blocking);
        // Undone by its button, for the next case; the selection stays.
        QTest::mouseClick(window->UndoButton, Qt::LeftButton);
        EXPECT_EQ(blockingThings(), (std::vector<int>{1, 5}));
        EXPECT_EQ(window->selectedNumbers(), selected);
    }

    // The other rules and the name, on the last selection.
    QTest::mouseClick(window->FrontButton, Qt::LeftButton);
    for (int k : {2, 3, 4})
        EXPECT_TRUE(thingIndex(k).data(PictureList::FrontRole).toBool()) << k;
    window->NameEdit->setText(QStringLiteral("石墙"));
    QTest::mouseClick(window->NameButton, Qt::LeftButton);
    EXPECT_EQ(thingIndex(3).data(Qt::DisplayRole).toString(), QStringLiteral("-3 石墙"));
    EXPECT_EQ(thingIndex(1).data(Qt::DisplayRole).toString(), QStringLiteral("-1 wall"));
    type(window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(thingIndex(3).data(Qt::DisplayRole).toString(), QStringLiteral("-3 flowers"));
    // The map's own history saw none of it.
    EXPECT_EQ(editor->document().undoStack().count(), 0);
}

// Closing with unsaved changes asks; each answer does what it says, and the
// window's next opening shows the trees as they are on disk.
TEST_F(PicturesWindow, ClosingWithUnsavedChangesAsksSaveDiscardOrCancel)
{
    const QByteArray shippedTable = readAll(gamePath("bases/thi/TID.txt"));
    struct Case {
        QString answer;
        bool closes;
        bool written;
    };
    const Case cases[] = {
        {QStringLiteral("取消"), false, false},
        {QStringLiteral("不保存"), true, false},
        {QStringLiteral("保存"), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        open();
        clickThing(3);
        QTest::mouseClick(window->BlockButton, Qt::LeftButton);
        ASSERT_TRUE(window->document()->isModified());
        PicturesQuestion question(c.answer);
        type(window, Qt::Key_Escape);
        testing_support::processEvents();
        EXPECT_EQ(question.asked, 1);
        question.captions.sort();
        QStringList offered{QStringLiteral("保存"), QStringLiteral("不保存"), QStringLiteral("取消")};
        offered.sort();
        EXPECT_EQ(question.captions, offered);
        EXPECT_EQ(window->isVisible(), !c.closes);
        EXPECT_EQ(readAll(gamePath("bases/thi/TID.txt")) != shippedTable, c.written);
        if (!c.closes) {
            // Still there, still unsaved; undone, it closes without a question.
            EXPECT_TRUE(thingBlocks(3));
            type(window, Qt::Key_Z, Qt::ControlModifier);
            window->close();
            EXPECT_EQ(question.asked, 1);
            EXPECT_FALSE(window->isVisible());
            continue;
        }
        open();
        EXPECT_EQ(thingBlocks(3), c.written);
        EXPECT_FALSE(window->document()->isModified());
    }
}

// Closing the editor while the window holds unsaved changes asks about them
// first: "取消" keeps the editor and the window; "不保存" lets the editor end
// (the map has no changes, so nothing more is asked).
TEST_F(PicturesWindow, ClosingTheEditorAsksAboutUnsavedPicturesFirst)
{
    open();
    clickThing(3);
    QTest::mouseClick(window->BlockButton, Qt::LeftButton);
    for (const QString& answer : {QStringLiteral("取消"), QStringLiteral("不保存")}) {
        SCOPED_TRACE(answer.toStdString());
        PicturesQuestion question(answer);
        tools->close();
        testing_support::processEvents();
        EXPECT_EQ(question.asked, 1);
        const bool ends = answer == QStringLiteral("不保存");
        EXPECT_EQ(endings.size(), ends ? 1u : 0u);
        EXPECT_EQ(window->isVisible(), !ends);
    }
}

// After a save the tool window's palettes, their tooltips, the blocking view
// and the open check window follow the new rules without a restart.
TEST_F(PicturesWindow, AfterASaveThePaletteTooltipTheBlockingViewAndTheCheckShowTheNewRule)
{
    // Flowers around the start cell and on cell 40.
    tools->Image2_Click(3);
    for (int cell : {1, 25, 40})
        canvas->Image2_Click(cell);
    editor->showCheck();
    auto startBlocked = [&] {
        for (const common::CheckFinding& finding : editor->check().findings()) {
            if (finding.rule == QStringLiteral("play.start-blocked"))
                return true;
        }
        return false;
    };
    EXPECT_FALSE(startBlocked());
    BlockingView& blocking = *editor->blockingView();
    blocking.action()->trigger();
    ASSERT_TRUE(blocking.action()->isChecked());
    EXPECT_FALSE(blocking.hatched(40));
    auto tooltip = [&](int k) {
        common::Stage* stage = tools->thingPalette().stage();
        const QPoint at = viewportPoint(stage, tools->thingPalette().entry(k));
        QToolTip::hideText();
        QHelpEvent event(QEvent::ToolTip, at, stage->viewport()->mapToGlobal(at));
        QApplication::sendEvent(stage->viewport(), &event);
        return QToolTip::text();
    };
    EXPECT_TRUE(tooltip(3).contains(QStringLiteral("人物可以走进这个格子")));

    open();
    clickThing(3);
    QTest::mouseClick(window->BlockButton, Qt::LeftButton);
    type(window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(window->document()->isModified());

    common::ThingTable table;
    common::readThingTable(gamePath("bases/thi/TID.txt"), table, lcTest);
    ASSERT_EQ(table.size(), 5u);
    EXPECT_FALSE(table[3].Passable);
    EXPECT_EQ(table[3].Text, QStringLiteral("flowers"));
    EXPECT_TRUE(table[4].Passable);
    EXPECT_TRUE(blocking.hatched(40));
    EXPECT_TRUE(tooltip(3).contains(QStringLiteral("挡路：人物走不进这个格子")));
    EXPECT_TRUE(startBlocked());
    // The brush and its frame stayed.
    EXPECT_EQ(editor->editing().CurrentBrush, -3);
    EXPECT_EQ(tools->thingPalette().selected(), 3);
    // The map itself did not change.
    EXPECT_EQ(editor->document().cell(Layer::Thing, 40).id, QStringLiteral("-3"));
}

// Each difference is settled the way its buttons offer, as one step: the
// missing record from the editor's side, a picture that differs from the
// game's side; after the save the palette and the canvas show the game's
// picture and nothing differs any more.
TEST_F(PicturesWindow, DifferencesAreSettledFromEitherSide)
{
    // The game's thing 4 is another picture than the editor's.
    QImage other(32, 32, QImage::Format_RGB32);
    other.fill(QColor(20, 40, 250));
    ASSERT_TRUE(other.save(gamePath("bases/thi/-4.gif"), "PNG"));
    tools->Image2_Click(4);
    canvas->Image2_Click(7);
    open();
    ASSERT_EQ(window->DifferenceList->count(), 2);

    struct Case {
        QString picture; // how the difference's line names its picture
        bool editorButton;
        bool gameButton;
        QPushButton* PictureWindow::*pressed;
    };
    const Case cases[] = {
        {QStringLiteral("物体 -5"), true, false, &PictureWindow::TakeEditorButton},
        {QStringLiteral("物体 -4"), true, true, &PictureWindow::TakeGameButton},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture.toStdString());
        const auto lines = window->DifferenceList->findItems(c.picture, Qt::MatchContains);
        ASSERT_EQ(lines.size(), 1);
        QListWidget* list = window->DifferenceList;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(lines[0]).center());
        EXPECT_EQ(window->TakeEditorButton->isEnabled(), c.editorButton);
        EXPECT_EQ(window->TakeGameButton->isEnabled(), c.gameButton);
        const int count = list->count();
        QTest::mouseClick(window->*c.pressed, Qt::LeftButton);
        EXPECT_EQ(list->count(), count - 1);
        EXPECT_TRUE(list->findItems(c.picture, Qt::MatchContains).isEmpty());
    }
    // A record made from the editor's side: passable, as a new thing is.
    EXPECT_FALSE(thingBlocks(5));
    EXPECT_EQ(qvariant_cast<QPixmap>(thingIndex(4).data(Qt::DecorationRole)).toImage().pixelColor(16, 16),
              QColor(20, 40, 250));
    QTest::mouseClick(window->UndoButton, Qt::LeftButton);
    EXPECT_EQ(window->DifferenceList->count(), 1);
    QTest::mouseClick(window->RedoButton, Qt::LeftButton);

    QTest::mouseClick(window->SaveButton, Qt::LeftButton);
    EXPECT_EQ(window->DifferenceList->count(), 0);
    EXPECT_EQ(fileImage(tree.path(QStringLiteral("thi/-4.gif"))).pixelColor(16, 16), QColor(20, 40, 250));
    EXPECT_EQ(spriteImage(tools->thingPalette().entry(4)).pixelColor(16, 16), QColor(20, 40, 250));
    EXPECT_EQ(spriteImage(canvas->Image2[7]).pixelColor(16, 16), QColor(20, 40, 250));
}

// Pictures to import are chosen several at once in Qt's own file dialog;
// what names no file is left out.
TEST(PictureFilesDialog, ChoosesSeveralExistingFilesAtOnce)
{
    QTemporaryDir folder;
    for (const char* name : {"trees.png", "walls.png"}) {
        QImage picture(32, 32, QImage::Format_ARGB32);
        picture.fill(Qt::darkGreen);
        ASSERT_TRUE(picture.save(folder.filePath(QString::fromLatin1(name))));
    }
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    ModalDriver answer([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog)
            return;
        mode = dialog->fileMode();
        dialog->setDirectory(folder.path());
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setText(QStringLiteral("\"trees.png\" \"walls.png\""));
        QTest::keyClick(edit, Qt::Key_Return);
        if (dialog->isVisible())
            dialog->reject();
    });
    DialogPrompts prompts([]() -> QWidget* { return nullptr; });
    const QStringList chosen = prompts.chooseFiles();
    EXPECT_EQ(mode, QFileDialog::ExistingFiles);
    EXPECT_EQ(chosen, (QStringList{folder.filePath(QStringLiteral("trees.png")),
                                   folder.filePath(QStringLiteral("walls.png"))}));
}

// A sheet of 2 × 2 cells with a margin and spacing: one cell new, one the
// same as thing 1, one fully transparent, one new. The preview says which
// is which before anything is added; "添加" adds the two new ones as one
// step, and the palettes get them after the save.
TEST_F(PicturesWindow, TheImportPreviewNamesNewSameAndSkippedCellsOfASheet)
{
    const QString sheet = gameDir.filePath(QStringLiteral("sheet.png"));
    {
        QImage image(1 + 32 + 2 + 32 + 1, 1 + 32 + 2 + 32 + 1, QImage::Format_ARGB32);
        image.fill(QColor(255, 0, 255));
        QPainter paint(&image);
        paint.setCompositionMode(QPainter::CompositionMode_Source);
        paint.fillRect(1, 1, 32, 32, QColor(10, 200, 40));
        paint.drawImage(35, 1, fileImage(tree.path(QStringLiteral("thi/-1.gif"))));
        paint.fillRect(1, 35, 32, 32, Qt::transparent);
        paint.fillRect(35, 35, 32, 32, QColor(90, 60, 20));
        paint.end();
        ASSERT_TRUE(image.save(sheet));
    }
    editor->setChooser([&](QWidget*, ChooseMode mode) {
        EXPECT_EQ(mode, ChooseMode::Open);
        return sheet;
    });
    open();
    QStringList cells;
    QString skipped;
    QString summary;
    bool added = false;
    ModalDriver importing([&](QWidget* modal) {
        auto* dialog = dynamic_cast<ImportDialog*>(modal);
        if (!dialog)
            return;
        EXPECT_EQ(dialog->files(), QStringList{sheet});
        EXPECT_EQ(dialog->LayerBox->currentText(), QStringLiteral("物体"));
        // Typed in, as a user sets them.
        dialog->MarginBox->selectAll();
        QTest::keyClicks(dialog->MarginBox, QStringLiteral("1"));
        dialog->SpacingBox->selectAll();
        QTest::keyClicks(dialog->SpacingBox, QStringLiteral("2"));
        dialog->PassableBox->setCurrentIndex(1); // 挡路
        const QAbstractItemModel* preview = dialog->Preview->model();
        for (int row = 0; row < preview->rowCount(); ++row)
            cells << preview->index(row, 0).data().toString();
        skipped = preview->index(2, 0).data(Qt::ToolTipRole).toString();
        summary = dialog->SummaryLabel->text();
        added = dialog->AddButton->isEnabled();
        QTest::mouseClick(dialog->AddButton, Qt::LeftButton);
    });
    QTest::mouseClick(window->ImportButton, Qt::LeftButton);
    testing_support::processEvents();

    EXPECT_EQ(cells, (QStringList{QStringLiteral("新 -6"), QStringLiteral("已有 -1"), QStringLiteral("跳过"),
                                  QStringLiteral("新 -7")}));
    EXPECT_EQ(skipped, QStringLiteral("sheet.png：第 0 列，第 1 行\n全透明，跳过"));
    EXPECT_TRUE(summary.startsWith(QStringLiteral("新图片 2 张；和已有图片一样、不再添加的 1 格；全透明跳过的 1 格")))
        << summary.toStdString();
    EXPECT_TRUE(added);
    ASSERT_EQ(things()->model()->rowCount(), 7);
    EXPECT_TRUE(thingBlocks(6));
    EXPECT_TRUE(thingBlocks(7));
    EXPECT_EQ(qvariant_cast<QPixmap>(thingIndex(6).data(Qt::DecorationRole)).toImage().pixelColor(16, 16),
              QColor(10, 200, 40));

    // One step: undone, the sheet's pictures are gone again; redone and saved,
    // the tool window's thing palette has them.
    type(window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(things()->model()->rowCount(), 5);
    type(window, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(things()->model()->rowCount(), 7);
    EXPECT_EQ(tools->thingPalette().size(), 6);
    QTest::mouseClick(window->SaveButton, Qt::LeftButton);
    EXPECT_EQ(tools->thingPalette().size(), 8);
    EXPECT_EQ(spriteImage(tools->thingPalette().entry(7)).pixelColor(16, 16), QColor(90, 60, 20));
    // No brush was chosen: the palettes read again show none either.
    EXPECT_EQ(tools->backgroundPalette().selected(), -1);
    EXPECT_EQ(tools->thingPalette().selected(), -1);
    EXPECT_TRUE(tools->Label2->text().isEmpty());
    EXPECT_TRUE(tools->Image3->pixmap().isNull());
}

} // namespace
