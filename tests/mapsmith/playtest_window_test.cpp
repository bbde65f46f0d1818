// F5 and the check window in the editor's windows: the key and the buttons
// below the design's controls, the figure's cell from the pointer on the
// canvas, the message when there is no game, the check's findings listed and
// shown on the canvas. The game is a stand-in script here; the end-to-end
// test plays with the real one.
#include "editor_fixture.h"
#include "fake_game.h"

#include "checkwindow/checkwindow.h"

#include "common/core/twips.h"

#include <QDeadlineTimer>
#include <QGraphicsRectItem>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QThread>

using namespace mapsmith;
using namespace mapsmith_testing;

namespace {

void moveTo(common::Stage* stage, QPoint at)
{
    QMouseEvent move(QEvent::MouseMove, at, stage->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(stage->viewport(), &move);
}

class PlayTestWindows : public EditorTest {
protected:
    void SetUp() override
    {
        writeEditorTree(tree, 8, 5);
        editor->setGameFinder([this] { return game.location(); });
        canvas = &openCanvas();
        tools = &editor->tools();
    }

    QPoint cellPoint(int i) const { return viewportPoint(canvas->stage, canvas->Image2[std::size_t(i)]); }

    QStringList startedWith()
    {
        QStringList args;
        EXPECT_TRUE(waitUntil([&] { return !(args = game.arguments()).isEmpty(); })) << "the game never started";
        game.forget();
        return args;
    }

    FakeGame game;
    Form1* canvas = nullptr;
    Form2* tools = nullptr;
};

TEST_F(PlayTestWindows, ButtonsSitBelowTheDesignControlsWithTheFileLine)
{
    const int designBottom = common::pixels(4125);
    for (QPushButton* command : {tools->PlayTestButton, tools->CheckButton}) {
        EXPECT_GE(command->y(), designBottom);
        EXPECT_TRUE(command->isVisible());
        EXPECT_FALSE(command->geometry().intersects(tools->FileLabel->geometry()));
        EXPECT_FALSE(command->geometry().intersects(tools->NoticeLabel->geometry()));
    }
    EXPECT_EQ(tools->PlayTestButton->text(), QStringLiteral("试玩"));
    EXPECT_EQ(tools->CheckButton->text(), QStringLiteral("检查地图"));
    EXPECT_EQ(tools->PlayTestButton->y(), tools->FileLabel->y());
    EXPECT_LT(tools->PlayTestButton->x(), tools->CheckButton->x()); // the check beside the play-test
    EXPECT_LE(tools->CheckButton->geometry().right(), tools->width());
    EXPECT_LE(tools->NoticeLabel->geometry().bottom(), tools->height());
}

TEST_F(PlayTestWindows, F5PlaysTheCanvasMapAtTheCellUnderThePointer)
{
    // Paint cell 30 with background 4, then rest the pointer on cell 137.
    tools->Image1_Click(4);
    tools->Command4_Click(); // the background layer
    click(canvas->stage, canvas->Image1[30]);
    moveTo(canvas->stage, cellPoint(137));
    type(canvas, Qt::Key_F5);
    const QStringList args = startedWith();
    // --map FILE --cell N, then where its window goes (beside the editor's).
    ASSERT_EQ(args.size(), 6);
    EXPECT_EQ(args[2], QStringLiteral("--cell"));
    EXPECT_EQ(args[3], QStringLiteral("137"));
    EXPECT_EQ(args[4], QStringLiteral("--place"));
    EXPECT_EQ(common::readMapFile(args[1]).background[30], QStringLiteral("4"));
    EXPECT_NE(args[1], editor->document().fileName());
    EXPECT_TRUE(tools->NoticeLabel->text().contains(QStringLiteral("格子 137")))
        << tools->NoticeLabel->text().toStdString();

    // The pointer leaves the canvas: the last cell painted; the tool
    // window's button and F5 there restart the game.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(canvas->stage->viewport(), &leave);
    tools->PlayTestButton->click();
    EXPECT_EQ(startedWith().value(3), QStringLiteral("30"));
    const qint64 pid = editor->playTests().processId();

    // An edit reaches the file shortly after.
    click(canvas->stage, canvas->Image1[31]);
    ASSERT_TRUE(editor->playTests().rewriteTimer()->isEnabled());
    editor->playTests().rewrite_Timer();
    EXPECT_EQ(common::readMapFile(args[1]).background[31], QStringLiteral("4"));

    type(tools, Qt::Key_F5);
    EXPECT_EQ(startedWith().value(3), QStringLiteral("31"));
    EXPECT_TRUE(waitUntil([&] { return !processAlive(pid); }));

    // The editor gone: its game too.
    const qint64 last = editor->playTests().processId();
    ASSERT_GT(last, 0);
    editor.reset();
    EXPECT_TRUE(waitUntil([&] { return !processAlive(last); }));
}

TEST_F(PlayTestWindows, NoGameIsAMessageNamingWhereItLooked)
{
    editor->setGameFinder([] {
        return common::GameLocation{
            {}, {}, {QStringLiteral("/opt/x/wanderer/wanderer"), QStringLiteral("wanderer on PATH")}};
    });
    MessageBoxes boxes;
    type(canvas, Qt::Key_F5);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_TRUE(boxes.seen[0].text.contains(QStringLiteral("/opt/x/wanderer/wanderer")));
    EXPECT_TRUE(boxes.seen[0].text.contains(QStringLiteral("wanderer on PATH")));
    EXPECT_FALSE(editor->playTests().running());
}

TEST_F(PlayTestWindows, CheckWindowListsFollowsAndShowsTheCell)
{
    // A thing id the game cannot read, made the way a damaged file makes it.
    editor->document().paint(Layer::Thing, 60, CellValue{QStringLiteral("7"), {}});
    type(canvas, Qt::Key_L, Qt::ControlModifier);
    ASSERT_TRUE(editor->hasCheckWindow());
    CheckWindow& window = editor->checkWindow();
    ASSERT_TRUE(window.isVisible());
    ASSERT_EQ(window.List1->count(), 1);
    EXPECT_TRUE(window.List1->item(0)->text().contains(QStringLiteral("第 61 行")));
    EXPECT_TRUE(window.List1->item(0)->text().contains(QStringLiteral("格子 60（列 10，行 2）")));

    // A double-click shows the cell on the canvas for a moment.
    QListWidgetItem* item = window.List1->item(0);
    const QRect place = window.List1->visualItemRect(item);
    QTest::mouseClick(window.List1->viewport(), Qt::LeftButton, {}, place.center());
    QTest::mouseDClick(window.List1->viewport(), Qt::LeftButton, {}, place.center());
    ASSERT_TRUE(canvas->Shape1->isVisible());
    EXPECT_EQ(canvas->Shape1->pos(), canvas->Image1[60]->pos());
    EXPECT_TRUE(canvas->Timer1->isEnabled());
    canvas->Timer1_Timer();
    EXPECT_FALSE(canvas->Shape1->isVisible());

    // The list follows the map while the window is open.
    editor->document().paint(Layer::Background, 100, CellValue{QStringLiteral("x"), {}});
    ASSERT_TRUE(editor->check().recheckTimer()->isEnabled());
    editor->check().recheck_Timer();
    EXPECT_EQ(window.List1->count(), 2);
    editor->document().undoStack().undo();
    editor->document().undoStack().undo();
    editor->check().recheck_Timer();
    EXPECT_EQ(window.List1->count(), 0);
    EXPECT_TRUE(window.Label1->text().startsWith(QStringLiteral("没有发现问题")));

    // The editor's keys work from the list: F5 plays, at the last cell
    // painted or clicked (none here: cell 0).
    type(&window, Qt::Key_F5);
    EXPECT_EQ(startedWith().value(3), QStringLiteral("0"));

    // Closed (Esc, as a dialog), it no longer follows.
    type(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    editor->document().paint(Layer::Background, 100, CellValue{QStringLiteral("x"), {}});
    EXPECT_FALSE(editor->check().recheckTimer()->isEnabled());
}

TEST_F(PlayTestWindows, FindingsBeforeAPlayTestAreShownAndThePlayStartsAnyway)
{
    editor->document().paint(Layer::Thing, 5, CellValue{QStringLiteral("3"), {}});
    tools->PlayTestButton->click();
    EXPECT_EQ(startedWith().value(3), QStringLiteral("0")); // started, on cell 0
    ASSERT_TRUE(editor->hasCheckWindow());
    EXPECT_TRUE(editor->checkWindow().isVisible());
    EXPECT_EQ(editor->checkWindow().List1->count(), 1);
    EXPECT_TRUE(tools->NoticeLabel->text().contains(QStringLiteral("1 条发现")));
}

} // namespace
