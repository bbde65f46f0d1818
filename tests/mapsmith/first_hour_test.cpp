// A map maker's first hour: a click that paints nothing says why, the
// pointer shows it before; the palettes tell what the game makes of each
// picture and mark the brush; the canvas hatches what blocks the figure and
// outlines the game's own things; a fill tells its count; "设为游戏地图"
// puts the map into the game; the windows open where they were left.
#include "editor_fixture.h"

#include "canvas/blockingview.h"
#include "canvas/gameoverlay.h"
#include "canvas/outlineitem.h"
#include "canvas/pointerbubble.h"
#include "check/checkwindow.h"
#include "game/setgamemap.h"
#include "history/historywindow.h"
#include "places/windowplaces.h"

#include "common/gamefolder.h"
#include "common/mapfile.h"
#include "common/twips.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsRectItem>
#include <QHelpEvent>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>
#include <QToolTip>
#include <QUndoStack>

#include <unistd.h>

using namespace mapsmith;
using namespace mapsmith_testing;

namespace {

void shiftClick(common::Stage* stage, QPoint at)
{
    send(stage, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    send(stage, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
}

QString tooltipAt(common::Stage* stage, QPoint at)
{
    QToolTip::hideText();
    QHelpEvent event(QEvent::ToolTip, at, stage->viewport()->mapToGlobal(at));
    QApplication::sendEvent(stage->viewport(), &event);
    return QToolTip::text();
}

// A game folder of the test's own: its thing table has a wall (1, drawn
// behind the figure), a treetop (2, passable, in front), flowers (3,
// passable, behind) and the blocking water "水面" (4); thing 5 of the
// editor's palette has no record. Background 2 is water.
class FirstHour : public EditorTest {
protected:
    void SetUp() override
    {
        writeEditorTree(tree, 6, 5);
        writeGame("bases/thi/TID.txt", "4\r\n0,\"none\",1,1\r\n1,\"wall\",0,1\r\n2,\"treetop\",1,0\r\n"
                                       "3,\"flowers\",1,1\r\n4,\"\xcb\xae\xc3\xe6\",0,1\r\n");
        writeGame("bases/pic/PID.txt", "2\r\n0,\"none\",0\r\n1,\"grass\",0\r\n2,\"river\",1\r\n");
        writeGame("data/maps/44.txt", "the shipped map\r\n");
        editor->setGameFinder([this] { return gameLocation(); });
    }

    common::GameLocation gameLocation() const
    {
        return {gameDir.filePath(QStringLiteral("wanderer")), gameDir.path(), {gameDir.path()}};
    }

    void writeGame(const char* relative, const QByteArray& bytes) const
    {
        const QString path = gameDir.filePath(QString::fromLatin1(relative));
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeFile(path, bytes);
    }

    void open()
    {
        canvas = &openCanvas();
        tools = &editor->tools();
    }

    QPoint cellPoint(int i, QPoint inside = {16, 16}) const
    {
        return viewportPoint(canvas->stage, canvas->Image2[std::size_t(i)], inside);
    }
    Qt::CursorShape pointer() const { return canvas->stage->viewport()->cursor().shape(); }

    QTemporaryDir gameDir;
    Form1* canvas = nullptr;
    Form2* tools = nullptr;
};

// Each mismatch of brush and edited layer: the pointer shows it before the
// click, a click, a drag and a fill change nothing and say why, naming the
// layer button; a brush that fits paints and the notice goes.
TEST_F(FirstHour, ABrushOfTheOtherLayerSaysWhyNothingIsPainted)
{
    open();
    EXPECT_EQ(pointer(), Qt::BitmapCursor); // brush 0 fits either layer: the brush tool's own pointer
    struct Case {
        bool editBackgrounds;
        Layer brushPalette;
        int entry;
        QString notice;
    };
    const Case cases[] = {
        {false, Layer::Background, 3, QStringLiteral("当前画笔是背景图片，正在编辑物体层 —— 点击“正在编辑”切换")},
        {true, Layer::Thing, 2, QStringLiteral("当前画笔是物体图片，正在编辑背景层 —— 点击“正在编辑”切换")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.editBackgrounds);
        if ((editor->document().layer() == Layer::Background) != c.editBackgrounds)
            QTest::mouseClick(tools->Command4, Qt::LeftButton);
        c.brushPalette == Layer::Background ? tools->Image1_Click(c.entry) : tools->Image2_Click(c.entry);
        EXPECT_EQ(pointer(), Qt::ForbiddenCursor);
        const common::MapIds before = editor->document().ids();

        QTest::mouseClick(canvas->stage->viewport(), Qt::LeftButton, {}, cellPoint(40));
        EXPECT_EQ(tools->NoticeLabel->text(), c.notice);
        tools->showNotice(QString());
        send(canvas->stage, QEvent::MouseButtonPress, cellPoint(60), Qt::LeftButton, Qt::LeftButton);
        send(canvas->stage, QEvent::MouseMove, cellPoint(63), Qt::NoButton, Qt::LeftButton);
        send(canvas->stage, QEvent::MouseButtonRelease, cellPoint(63), Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(tools->NoticeLabel->text(), c.notice);
        tools->showNotice(QString());
        shiftClick(canvas->stage, cellPoint(80));
        EXPECT_EQ(tools->NoticeLabel->text(), c.notice);

        EXPECT_EQ(editor->document().ids().background, before.background);
        EXPECT_EQ(editor->document().ids().thing, before.thing);
        EXPECT_FALSE(editor->document().isModified());

        // The switch the notice names: the pointer is the brush tool's
        // again, the notice goes, and the click paints.
        QTest::mouseClick(tools->Command4, Qt::LeftButton);
        EXPECT_EQ(pointer(), Qt::BitmapCursor);
        EXPECT_EQ(tools->NoticeLabel->text(), QString());
        QTest::mouseClick(canvas->stage->viewport(), Qt::LeftButton, {}, cellPoint(40));
        EXPECT_EQ(editor->document().cell(c.brushPalette, 40).id,
                  QString::number(c.brushPalette == Layer::Background ? c.entry : -c.entry));
        editor->document().undoStack().undo();
    }
}

// The explanation also shows where the map maker looks: in a bubble beside
// the pointer on the canvas, after a click and after a drag; it goes after a
// few seconds, and a press that paints shows none.
TEST_F(FirstHour, APaintThatDoesNothingExplainsItselfAtThePointer)
{
    open();
    tools->Image1_Click(3); // a background brush while the thing layer is edited
    PointerBubble* bubble = canvas->Bubble1;
    ASSERT_NE(bubble, nullptr);
    EXPECT_FALSE(bubble->isVisible());
    const QString why = QStringLiteral("当前画笔是背景图片，正在编辑物体层 —— 点击“正在编辑”切换");
    struct Gesture {
        const char* name;
        int from;
        int to; // the same cell: a click
    };
    for (const Gesture& g : {Gesture{"click", 40, 40}, Gesture{"drag", 300, 304}, Gesture{"right edge", 449, 449}}) {
        SCOPED_TRACE(g.name);
        send(canvas->stage, QEvent::MouseButtonPress, cellPoint(g.from), Qt::LeftButton, Qt::LeftButton);
        send(canvas->stage, QEvent::MouseMove, cellPoint(g.to), Qt::NoButton, Qt::LeftButton);
        send(canvas->stage, QEvent::MouseButtonRelease, cellPoint(g.to), Qt::LeftButton, Qt::NoButton);
        ASSERT_TRUE(bubble->isVisible());
        EXPECT_EQ(bubble->text(), why);
        EXPECT_EQ(tools->NoticeLabel->text(), why); // and on the line under the buttons
        // Beside the press, inside the canvas window.
        const QPoint pressed = canvas->stage->viewport()->mapTo(canvas, cellPoint(g.from));
        const QRect box = bubble->geometry();
        EXPECT_TRUE(canvas->rect().contains(box)) << box.x() << "," << box.y();
        EXPECT_FALSE(box.contains(pressed)) << "the bubble leaves the pointer's cell in view";
        EXPECT_LT(std::abs(box.center().y() - pressed.y()), box.height() + 30);
        EXPECT_TRUE(box.left() > pressed.x() || box.right() < pressed.x());
        bubble->hide_Timer();
        EXPECT_FALSE(bubble->isVisible());
    }
    // A brush that fits: no bubble.
    tools->Image2_Click(2);
    QTest::mouseClick(canvas->stage->viewport(), Qt::LeftButton, {}, cellPoint(41));
    EXPECT_EQ(editor->document().cell(Layer::Thing, 41).id, QStringLiteral("-2"));
    EXPECT_FALSE(bubble->isVisible());
    // The history says how much each step changed: a drag over four cells,
    // one of which it had already painted, is one line.
    send(canvas->stage, QEvent::MouseButtonPress, cellPoint(41), Qt::LeftButton, Qt::LeftButton);
    for (const int k : {42, 43, 44})
        send(canvas->stage, QEvent::MouseMove, cellPoint(k), Qt::NoButton, Qt::LeftButton);
    send(canvas->stage, QEvent::MouseButtonRelease, cellPoint(44), Qt::LeftButton, Qt::NoButton);
    QUndoStack& history = editor->document().undoStack();
    ASSERT_EQ(history.count(), 2);
    EXPECT_EQ(history.text(0), QStringLiteral("绘制 1 个格子"));
    EXPECT_EQ(history.text(1), QStringLiteral("绘制 3 个格子"));
}

// The editor's keys work from every editor window: the canvas, the tool
// window, the check window and the history.
TEST_F(FirstHour, TheEditorsKeysWorkFromEveryWindow)
{
    open();
    editor->showCheck();
    editor->showHistory();
    struct Window {
        const char* name;
        QWidget* widget;
    };
    const Window windows[] = {{"canvas", canvas},
                              {"tools", tools},
                              {"check", &editor->checkWindow()},
                              {"history", &editor->historyWindow()}};
    tools->Image2_Click(2);
    QAction* blocking = editor->blockingView()->action();
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        // Ctrl+B, the view's key.
        const bool hatched = blocking->isChecked();
        type(w.widget, Qt::Key_B, Qt::ControlModifier);
        EXPECT_NE(blocking->isChecked(), hatched);
        // A tool's key (Esc, back to the brush, closes the check and history windows instead).
        type(w.widget, Qt::Key_R);
        EXPECT_EQ(editor->toolBox().tool(), ToolKind::Rectangle);
        type(w.widget, Qt::Key_B);
        EXPECT_EQ(editor->toolBox().tool(), ToolKind::Brush);
        // Ctrl+Z and Ctrl+Y, the tool window's commands.
        editor->document().paint(Layer::Thing, 7, editor->document().valueFor(Layer::Thing, QStringLiteral("-2")));
        type(w.widget, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(editor->document().cell(Layer::Thing, 7).id, QStringLiteral("0"));
        type(w.widget, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(editor->document().cell(Layer::Thing, 7).id, QStringLiteral("-2"));
        editor->document().undoStack().undo();
    }
}

TEST_F(FirstHour, AFillSaysHowManyCellsItChanged)
{
    open();
    tools->Image2_Click(1);
    shiftClick(canvas->stage, cellPoint(0));
    EXPECT_EQ(tools->NoticeLabel->text(), QStringLiteral("填充改变了 450 个格子"));
    tools->Image2_Click(2);
    canvas->Image2_Click(26);
    canvas->Image2_Click(27);
    shiftClick(canvas->stage, cellPoint(27));
    // The region of the pressed cell's id: the two cells painted.
    tools->Image2_Click(3);
    shiftClick(canvas->stage, cellPoint(26));
    EXPECT_EQ(tools->NoticeLabel->text(), QStringLiteral("填充改变了 2 个格子"));
    shiftClick(canvas->stage, cellPoint(26));
    EXPECT_EQ(tools->NoticeLabel->text(), QStringLiteral("填充改变了 0 个格子"));
}

// The tooltips read the game's tables: a blocking thing, a passable one in
// front of the figure, one behind, a thing with no record; a background, and
// one the table marks as water.
TEST_F(FirstHour, PaletteTooltipsTellWhatTheGameMakesOfEachPicture)
{
    open();
    EXPECT_TRUE(tools->testAttribute(Qt::WA_AlwaysShowToolTips));
    // What the palette shows under the pointer.
    auto tip = [&](Palette& palette, int k) {
        return tooltipAt(palette.stage(), viewportPoint(palette.stage(), palette.entry(k)));
    };
    Palette& things = tools->thingPalette();
    Palette& backgrounds = tools->backgroundPalette();
    // Until a tooltip shows, the game's tables are not needed: the entry
    // holds only what the editor knows.
    EXPECT_EQ(things.entry(1)->toolTip(), QStringLiteral("ID：-1\n文件：-1.gif"));
    EXPECT_EQ(tip(things, 1),
              QStringLiteral("ID：-1\n文件：-1.gif\n名称：wall\n挡路：人物走不进这个格子\n画在人物后面"));
    EXPECT_EQ(tip(things, 2),
              QStringLiteral("ID：-2\n文件：-2.gif\n名称：treetop\n人物可以走进这个格子\n画在人物前面"));
    EXPECT_EQ(tip(things, 3),
              QStringLiteral("ID：-3\n文件：-3.gif\n名称：flowers\n人物可以走进这个格子\n画在人物后面"));
    EXPECT_EQ(tip(things, 5), QStringLiteral("ID：-5\n文件：-5.gif\n游戏的物体表里没有这个物体：人物走不进这个格子"));
    EXPECT_EQ(tip(things, 0), QStringLiteral("ID：0\n文件：0.gif\n名称：none\n人物可以走进这个格子\n画在人物后面"));
    EXPECT_EQ(tip(backgrounds, 1), QStringLiteral("ID：1\n文件：1.jpg\n名称：grass\n背景从不挡路：人物可以走上去"));
    EXPECT_EQ(tip(backgrounds, 2), QStringLiteral("ID：2\n文件：2.jpg\n名称：river\n背景从不挡路：人物可以走上去\n"
                                                  "水：人物会在上面走，除非上面放了挡路的物体，比如“水面”（ID -4）"));
    // A background beyond the table: it still never blocks.
    EXPECT_EQ(tip(backgrounds, 5), QStringLiteral("ID：5\n文件：5.jpg\n背景从不挡路：人物可以走上去"));
    // The entry keeps its completed tooltip.
    EXPECT_EQ(things.entry(1)->toolTip(), tip(things, 1));
    QToolTip::hideText();
}

TEST_F(FirstHour, WithoutTheGameTheTooltipsSayOnlyWhatTheEditorKnows)
{
    editor->setGameFinder([] { return common::GameLocation{}; });
    open();
    EXPECT_EQ(tools->thingPalette().entry(1)->toolTip(), QStringLiteral("ID：-1\n文件：-1.gif"));
    EXPECT_EQ(tools->backgroundPalette().entry(2)->toolTip(), QStringLiteral("ID：2\n文件：2.jpg"));
    // The blocking view cannot know either: it stays off and says so.
    editor->blockingView()->action()->trigger();
    EXPECT_FALSE(editor->blockingView()->action()->isChecked());
    EXPECT_EQ(tools->NoticeLabel->text(), QStringLiteral("没有找到游戏：不知道哪些格子挡路"));
}

// A painted river the figure walks on: the check window's finding offers
// its quick fix, which paints the blocking water over the whole area as one
// undo step; the finding goes, and one undo brings the river back.
TEST_F(FirstHour, OpenWaterIsCoveredWithTheBlockingWaterInOneStep)
{
    for (const char* picture : {"bases/pic/1.jpg", "bases/pic/2.jpg", "bases/thi/0.gif", "bases/thi/-3.gif",
                                "bases/thi/-4.gif"})
        writeGame(picture, "x");
    open();
    std::vector<CellEdit> land;
    for (int k = 0; k < common::MapCellCount; ++k)
        land.push_back({Layer::Background, k, editor->document().valueFor(Layer::Background, QStringLiteral("1"))});
    editor->document().edit(QStringLiteral("land"), land);
    // A river of three cells, one of them under a passable thing (flowers).
    std::vector<CellEdit> river;
    for (const int k : {30, 31, 56})
        river.push_back({Layer::Background, k, editor->document().valueFor(Layer::Background, QStringLiteral("2"))});
    river.push_back({Layer::Thing, 31, editor->document().valueFor(Layer::Thing, QStringLiteral("-3"))});
    editor->document().edit(QStringLiteral("river"), river);

    editor->showCheck();
    CheckWindow& window = editor->checkWindow();
    ASSERT_EQ(window.List1->count(), 1);
    EXPECT_TRUE(window.List1->item(0)->text().startsWith(QStringLiteral("警告 第 31 行：格子 30（列 5，行 1）：3 个水面格子")))
        << window.List1->item(0)->text().toStdString();
    // A map kept as TMX has no lines: the finding names its layer.
    editor->document().markSaved(gameDir.filePath(QStringLiteral("village.tmx")));
    editor->check().run();
    EXPECT_TRUE(window.List1->item(0)->text().startsWith(QStringLiteral("警告 图层 background：格子 30（列 5，行 1）")))
        << window.List1->item(0)->text().toStdString();
    EXPECT_FALSE(window.Command1->isEnabled()) << "nothing selected";
    EXPECT_EQ(window.Command1->text(), QStringLiteral("用“水面”覆盖"));
    window.List1->setCurrentRow(0);
    ASSERT_TRUE(window.Command1->isEnabled());
    const int steps = editor->document().undoStack().count();
    QTest::mouseClick(window.Command1, Qt::LeftButton);

    for (const int k : {30, 31, 56})
        EXPECT_EQ(editor->document().cell(Layer::Thing, k).id, QStringLiteral("-4")) << k;
    EXPECT_EQ(editor->document().cell(Layer::Thing, 32).id, QStringLiteral("0"));
    EXPECT_EQ(editor->document().undoStack().count(), steps + 1);
    EXPECT_EQ(editor->document().undoStack().text(steps), QStringLiteral("用“水面”覆盖 3 个格子"));
    editor->check().run();
    EXPECT_TRUE(editor->check().findings().empty());
    EXPECT_FALSE(window.Command1->isEnabled());

    editor->document().undoStack().undo();
    EXPECT_EQ(editor->document().cell(Layer::Thing, 30).id, QStringLiteral("0"));
    EXPECT_EQ(editor->document().cell(Layer::Thing, 31).id, QStringLiteral("-3"));
}

// Palette entries lie on a light checker, so that a see-through picture
// shows: an entry without a picture shows the pattern itself.
TEST_F(FirstHour, PaletteEntriesLieOnALightPattern)
{
    open();
    Palette& backgrounds = tools->backgroundPalette();
    const QImage shot = backgrounds.stage()->viewport()->grab().toImage();
    const QPoint entry0 = viewportPoint(backgrounds.stage(), backgrounds.entry(0), {0, 0});
    const QColor a = shot.pixelColor(entry0 + QPoint(4, 4));
    const QColor b = shot.pixelColor(entry0 + QPoint(12, 4));
    EXPECT_NE(a, b);
    EXPECT_GT(std::min(a.lightness(), b.lightness()), 200);
}

TEST_F(FirstHour, TheBrushHasAClearFrameAndThePointedEntryALightOne)
{
    open();
    Palette& things = tools->thingPalette();
    Palette& backgrounds = tools->backgroundPalette();
    click(things.stage(), things.entry(3));
    EXPECT_EQ(things.selected(), 3);
    EXPECT_TRUE(things.selectionFrame()->isVisible());
    EXPECT_EQ(things.selectionFrame()->pos(), things.entry(3)->pos());
    EXPECT_FALSE(backgrounds.selectionFrame()->isVisible());
    EXPECT_GT(things.selectionFrame()->pen().widthF(), things.hoverFrame()->pen().widthF());

    // A pick from the canvas moves the frame to the other palette.
    QTest::mouseClick(tools->Command4, Qt::LeftButton);
    send(canvas->stage, QEvent::MouseButtonPress, cellPoint(5), Qt::RightButton, Qt::RightButton);
    send(canvas->stage, QEvent::MouseButtonRelease, cellPoint(5), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(backgrounds.selected(), 2);
    EXPECT_EQ(backgrounds.selectionFrame()->pos(), backgrounds.entry(2)->pos());
    EXPECT_FALSE(things.selectionFrame()->isVisible());

    // Hovering: a light frame on the entry under the pointer, gone when it leaves.
    QWidget* viewport = backgrounds.stage()->viewport();
    const QPoint over = viewportPoint(backgrounds.stage(), backgrounds.entry(4));
    QMouseEvent move(QEvent::MouseMove, over, viewport->mapToGlobal(over), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(viewport, &move);
    EXPECT_TRUE(backgrounds.hoverFrame()->isVisible());
    EXPECT_EQ(backgrounds.hoverFrame()->pos(), backgrounds.entry(4)->pos());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(viewport, &leave);
    EXPECT_FALSE(backgrounds.hoverFrame()->isVisible());
}

// The labels beside the palettes and the new buttons move none of the
// design's controls.
TEST_F(FirstHour, PaletteLabelsAndNewButtonsLeaveTheDesignControlsInPlace)
{
    open();
    using common::twipRect;
    const std::pair<QWidget*, QRect> design[] = {
        {tools->Label1, twipRect(1080, 3150, 6420, 330)},   {tools->Label2, twipRect(1080, 2880, 3855, 255)},
        {tools->Image3, twipRect(5400, 3000, 495, 495)},    {tools->Command1, twipRect(420, 3570, 1590, 435)},
        {tools->Command3, twipRect(2100, 3570, 1590, 435)}, {tools->Command4, twipRect(3885, 3570, 1830, 435)},
        {tools->Command2, twipRect(7140, 3570, 1380, 435)},
    };
    QList<QWidget*> added{tools->BackgroundLabel, tools->ThingLabel, tools->Command7};
    added += tools->viewToggleButtons();
    ASSERT_EQ(tools->viewToggleButtons().size(), 2);
    for (const auto& [control, place] : design) {
        // Label2's top follows the palettes' three rows, as before.
        if (control != tools->Label2) {
            EXPECT_EQ(control->geometry(), place) << control->metaObject()->className();
        }
        for (QWidget* extra : added)
            EXPECT_FALSE(extra->geometry().intersects(control->geometry())) << extra->metaObject()->className();
    }
    for (Palette* palette : {&tools->backgroundPalette(), &tools->thingPalette()}) {
        EXPECT_EQ(palette->entry(0)->pos(), QPointF(0, 0));
        EXPECT_EQ(palette->stage()->mapTo(tools, QPoint(0, 0)).x(), 0);
        for (QLabel* label : {tools->BackgroundLabel, tools->ThingLabel})
            EXPECT_FALSE(label->geometry().intersects(
                QRect(palette->stage()->mapTo(tools, QPoint(0, 0)), QSize(common::pixels(18 * 480), 32))))
                << "a label covers palette entries";
    }
    EXPECT_TRUE(tools->BackgroundLabel->isVisibleTo(tools));
    EXPECT_EQ(tools->BackgroundLabel->text(), QStringLiteral("背\n景"));
    EXPECT_EQ(tools->ThingLabel->text(), QStringLiteral("物\n体"));
    EXPECT_EQ(tools->Command7->text(), QStringLiteral("设为游戏地图"));
    EXPECT_EQ(tools->Command7->y(), tools->Command6->y());
    EXPECT_LT(tools->Command6->x(), tools->Command7->x());
    EXPECT_LE(tools->Command7->geometry().right(), tools->width());
    EXPECT_LE(tools->NoticeLabel->geometry().bottom(), tools->height());
}

// Ctrl+B hatches exactly the cells whose thing the game's table does not
// let the figure enter (a thing with no record included), follows painting,
// and changes nothing in the map.
TEST_F(FirstHour, TheBlockingViewHatchesWhatTheFigureCannotEnter)
{
    open();
    tools->Image2_Click(1); // wall
    canvas->Image2_Click(10);
    tools->Image2_Click(2); // treetop, passable
    canvas->Image2_Click(11);
    tools->Image2_Click(4); // 水面
    canvas->Image2_Click(12);
    tools->Image2_Click(5); // no record
    canvas->Image2_Click(13);
    const int steps = editor->document().undoStack().count();
    const bool modified = editor->document().isModified();

    BlockingView& view = *editor->blockingView();
    EXPECT_FALSE(view.action()->isChecked());
    EXPECT_FALSE(view.hatched(10));
    QApplication::setActiveWindow(canvas);
    QTest::keyClick(canvas, Qt::Key_B, Qt::ControlModifier);
    ASSERT_TRUE(view.action()->isChecked());
    for (int i = 0; i < 450; ++i)
        EXPECT_EQ(view.hatched(i), i == 10 || i == 12 || i == 13) << i;

    // The view made no undo step and left the saved state alone.
    EXPECT_EQ(editor->document().undoStack().count(), steps);
    EXPECT_EQ(editor->document().isModified(), modified);
    tools->Image2_Click(1);
    canvas->Image2_Click(300);
    EXPECT_TRUE(view.hatched(300));
    editor->document().undoStack().undo();
    EXPECT_FALSE(view.hatched(300));

    // Drawn: a hatched cell differs from its picture, a cell beside it not.
    const QImage shot = canvas->stage->grab().toImage();
    const QImage plain = fileImage(tree.path(QStringLiteral("thi/-1.gif")));
    bool differs = false;
    for (int y = 2; y < 30 && !differs; ++y)
        differs = shot.pixel(10 * 32 + 16, y) != plain.pixel(16, y);
    EXPECT_TRUE(differs);

    // The toggle in the tool window turns it off.
    auto* button = qobject_cast<QToolButton*>(tools->viewToggleButtons().at(0));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->defaultAction(), view.action());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(view.hatched(10));
}

// The figure's start, the sword (where it lies and where it jumps) and the
// return button, outlined at the game's own places with their tooltips, which
// name the cell under the band first (every cell shows its index); the cells
// inside keep their index and their clicks.
TEST_F(FirstHour, TheGamesOwnThingsAreOutlinedWithTheirTooltips)
{
    open();
    GameOverlay& overlay = *editor->gameOverlay();
    EXPECT_TRUE(overlay.action()->isChecked());
    ASSERT_EQ(overlay.outlines().size(), 4u);
    const OutlineItem* start = overlay.outlines()[0];
    const OutlineItem* sword = overlay.outlines()[1];
    const OutlineItem* jump = overlay.outlines()[2];
    const OutlineItem* button = overlay.outlines()[3];
    EXPECT_EQ(QRectF(start->pos(), start->box()), QRectF(0, 0, 32, 32));
    EXPECT_EQ(QRectF(sword->pos(), sword->box()), QRectF(217, 217, 32, 32));
    EXPECT_EQ(QRectF(jump->pos(), jump->box()), QRectF(192, 352, 32, 32));
    EXPECT_EQ(QRectF(button->pos(), button->box()), QRectF(648, 16, 112, 34));

    EXPECT_EQ(tooltipAt(canvas->stage, QPoint(2, 16)),
              QStringLiteral("0\n人物的起点：游戏开始时人物站在格子 0（列 0，行 0）"));
    EXPECT_EQ(tooltipAt(canvas->stage, QPoint(219, 230)),
              QStringLiteral("181\n剑：游戏开始时放在这里，盖住格子 156、157、181、182 的一部分；点击它会跳到格子 281"));
    EXPECT_EQ(tooltipAt(canvas->stage, QPoint(194, 360)),
              QStringLiteral("281\n剑被点击后跳到这里：格子 281（列 6，行 11）"));
    EXPECT_EQ(
        tooltipAt(canvas->stage, QPoint(700, 17)),
        QStringLiteral("21\n返回主菜单按钮：游戏里盖在格子 20、21、22、23、45、46、47、48 上面，人物走到这里会被它盖住"));
    // Inside the outline the cell's own tooltip, and a click on the outline paints the cell.
    EXPECT_EQ(tooltipAt(canvas->stage, cellPoint(0)), QStringLiteral("0"));
    tools->Image2_Click(3);
    QTest::mouseClick(canvas->stage->viewport(), Qt::LeftButton, {}, QPoint(2, 16));
    EXPECT_EQ(editor->document().cell(Layer::Thing, 0).id, QStringLiteral("-3"));

    overlay.action()->trigger();
    for (const OutlineItem* outline : overlay.outlines())
        EXPECT_FALSE(outline->isVisible());
    EXPECT_EQ(tooltipAt(canvas->stage, QPoint(2, 16)), QStringLiteral("0"));
    QToolTip::hideText();
}

// "设为游戏地图" into the game folder: the old map kept as 44.txt.1, then
// 44.txt.2; the notice names the file.
TEST_F(FirstHour, SetAsGameMapKeepsEachPreviousMapAsANumberedBackup)
{
    open();
    const QString map = gameDir.filePath(QStringLiteral("data/maps/44.txt"));
    tools->Image2_Click(3);
    canvas->Image2_Click(7);
    QTest::mouseClick(tools->Command7, Qt::LeftButton);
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
    QTest::mouseClick(tools->Command7, Qt::LeftButton);
    EXPECT_EQ(readAll(map + QStringLiteral(".2")), first);
    EXPECT_EQ(readAll(map), common::mapFileBytes(editor->document().ids()));
    EXPECT_FALSE(QFileInfo::exists(map + QStringLiteral(".3")));
    EXPECT_EQ(readAll(link), first);
    // The map stays the map maker's: it does not become the game's file.
    EXPECT_TRUE(editor->document().fileName().isEmpty());
}

// The notice stays until something else is told: the recovery file's next
// good write does not take it away.
TEST_F(FirstHour, TheNoticeOfSettingTheGameMapOutlivesTheNextRecoveryWrite)
{
    QTemporaryDir recoveryDir;
    editor->setRecoveryFolder(recoveryDir.path());
    open();
    tools->Image2_Click(3);
    canvas->Image2_Click(7);
    QTest::mouseClick(tools->Command7, Qt::LeftButton);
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
        const GameMapWrite written = setGameMap(ids, game.path(), {});
        EXPECT_TRUE(written.written) << written.message.toStdString();
        EXPECT_EQ(QFileInfo(written.backup).fileName(), QLatin1String(backup));
    }
}

// Refused, with nothing written, when there is no game, the folder cannot
// take the file, or the check finds ids the game cannot read.
TEST_F(FirstHour, SetAsGameMapIsRefusedWhereItCannotWriteOrTheGameCannotRead)
{
    open();
    const QString map = gameDir.filePath(QStringLiteral("data/maps/44.txt"));

    // A map the game could not read: a load of a short file leaves empty ids.
    QTemporaryDir elsewhere;
    const QString shortMap = elsewhere.filePath(QStringLiteral("short.txt"));
    writeFile(shortMap, "\"1\",\"0\"\r\n\"1\",\"-2\"\r\n");
    ASSERT_TRUE(editor->actions().loadMapFile(shortMap));
    QTest::mouseClick(tools->Command7, Qt::LeftButton);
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
    QTest::mouseClick(tools->Command7, Qt::LeftButton);
    EXPECT_EQ(tools->NoticeLabel->text(),
              QStringLiteral("游戏的地图文件夹 %1 不能写入：地图没有写入。")
                  .arg(QDir::toNativeSeparators(blocked.filePath(QStringLiteral("data/maps")))));

    // No game at all.
    editor->setGameFinder([] {
        return common::GameLocation{QString(), QString(), {QStringLiteral("/nowhere/wanderer")}};
    });
    QTest::mouseClick(tools->Command7, Qt::LeftButton);
    EXPECT_EQ(tools->NoticeLabel->text(), QStringLiteral("没有找到游戏（找过：/nowhere/wanderer）：地图没有写入。"));
    EXPECT_EQ(readAll(map), QByteArray("the shipped map\r\n"));
}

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
TEST_F(FirstHour, WindowsOpenWhereTheMapMakerLeftThem)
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
