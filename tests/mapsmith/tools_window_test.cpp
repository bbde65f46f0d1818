// The tools and views through the windows, as a map maker uses them: the
// tool strip below the classic controls, the keys, the pointer's shape, a
// selection copied, pasted as a stamp and put down, the undo history
// window, zoomed clicks, and views that leave the map alone.
#include "editor_fixture.h"

#include "canvas/overlays.h"
#include "history/historywindow.h"
#include "tools/clipboardcells.h"
#include "actions/toolactions.h"
#include "toolwindow/toolstrip.h"

#include "common/core/twips.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QUndoView>
#include <QWheelEvent>

#include <set>

using namespace mapsmith;
using namespace mapsmith_testing;

namespace {

class ToolsWindow : public EditorTest {
protected:
    void SetUp() override
    {
        writeEditorTree(tree, 8, 5);
        canvas = &openCanvas();
        tools = &editor->tools();
        document = &editor->document();
    }

    // The middle of a cell (or a point inside it) in the stage's viewport,
    // at whatever zoom.
    QPoint cellPoint(int i, QPointF inside = {16, 16}) const
    {
        return viewportPoint(canvas->stage, canvas->Image1[std::size_t(i)], inside);
    }

    void drag(std::initializer_list<QPoint> points)
    {
        const QPoint first = *points.begin();
        send(canvas->stage, QEvent::MouseButtonPress, first, Qt::LeftButton, Qt::LeftButton);
        QPoint last = first;
        for (QPoint p : points) {
            send(canvas->stage, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
            last = p;
        }
        send(canvas->stage, QEvent::MouseButtonRelease, last, Qt::LeftButton, Qt::NoButton);
    }
    void clickAt(QPoint at) { drag({at}); }

    QStringList history() const
    {
        QStringList names;
        for (int k = 0; k < document->undoStack().count(); ++k)
            names << document->undoStack().text(k);
        return names;
    }

    Form1* canvas = nullptr;
    Form2* tools = nullptr;
    MapDocument* document = nullptr;
};

TEST_F(ToolsWindow, TheToolStripLiesBelowTheClassicControlsWhichKeepTheirPlaces)
{
    using common::twipRect;
    // The window's classic controls, where they always were.
    EXPECT_EQ(tools->Label2->geometry(), twipRect(1080, 2880, 3855, 255));
    EXPECT_EQ(tools->Label1->geometry(), twipRect(1080, 3150, 6420, 330));
    EXPECT_EQ(tools->Image3->geometry(), twipRect(5400, 3000, 495, 495));
    EXPECT_EQ(tools->Command1->geometry(), twipRect(420, 3570, 1590, 435));
    EXPECT_EQ(tools->Command3->geometry(), twipRect(2100, 3570, 1590, 435));
    EXPECT_EQ(tools->Command4->geometry(), twipRect(3885, 3570, 1830, 435));
    EXPECT_EQ(tools->Command2->geometry(), twipRect(7140, 3570, 1380, 435));
    // The strip and the cell line below everything else, inside the window.
    const QRect strip = tools->toolStrip->geometry();
    for (QWidget* above :
         std::initializer_list<QWidget*>{tools->Command1, tools->Command2, tools->Command3, tools->Command4,
                                         tools->PlayTestButton, tools->CheckButton, tools->FileLabel, tools->NoticeLabel}) {
        EXPECT_GE(strip.top(), above->geometry().bottom()) << above->metaObject()->className();
        EXPECT_GE(tools->CellLabel->geometry().top(), above->geometry().bottom());
    }
    EXPECT_TRUE(tools->rect().contains(strip));
    EXPECT_TRUE(tools->rect().contains(tools->CellLabel->geometry()));
    EXPECT_FALSE(strip.intersects(tools->CellLabel->geometry()));
    // Every button of the strip shows; none is folded away.
    for (QAction* action : tools->toolStrip->actions()) {
        if (QWidget* button = tools->toolStrip->widgetForAction(action)) {
            EXPECT_TRUE(button->isVisible()) << action->text().toStdString();
        }
    }
    // One button per tool, and room for more (the strip takes any action).
    ToolActions& actions = editor->toolActions();
    for (QAction* tool : actions.tools() + QList<QAction*>{actions.Grid, actions.History})
        EXPECT_TRUE(tools->toolStrip->widgetForAction(tool)) << tool->text().toStdString();
    auto* more = new QAction(QStringLiteral("另一个"), tools);
    tools->toolStrip->addAction(more);
    EXPECT_TRUE(tools->toolStrip->widgetForAction(more));
}

TEST_F(ToolsWindow, KeysAndButtonsChooseTheToolAndThePointerTellsIt)
{
    ToolBox& box = editor->toolBox();
    struct Case {
        Qt::Key key;
        ToolKind tool;
    };
    const Case cases[] = {
        {Qt::Key_R, ToolKind::Rectangle}, {Qt::Key_S, ToolKind::Select},     {Qt::Key_E, ToolKind::Eraser},
        {Qt::Key_I, ToolKind::Pick},      {Qt::Key_Escape, ToolKind::Brush}, {Qt::Key_B, ToolKind::Brush},
    };
    QList<qint64> pointers;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.key));
        type(canvas, Qt::Key_E); // from another tool
        type(canvas, c.key);
        EXPECT_EQ(box.tool(), c.tool);
        const QCursor pointer = canvas->stage->viewport()->cursor();
        EXPECT_EQ(pointer.pixmap().toImage(), box.find(c.tool).cursor().pixmap().toImage());
        EXPECT_EQ(pointer.hotSpot(), box.find(c.tool).cursor().hotSpot());
        // The strip shows it checked.
        for (QAction* action : editor->toolActions().stripActions()) {
            if (action && action->isCheckable() && action != editor->toolActions().Grid) {
                EXPECT_EQ(action->isChecked(), action->data().toInt() == int(c.tool)) << action->text().toStdString();
            }
        }
    }
    // Each tool has a pointer of its own.
    std::vector<QImage> seen;
    for (const ToolKind tool :
         {ToolKind::Brush, ToolKind::Rectangle, ToolKind::Select, ToolKind::Stamp, ToolKind::Eraser, ToolKind::Pick}) {
        const QImage image = box.find(tool).cursor().pixmap().toImage();
        for (const QImage& other : seen)
            EXPECT_NE(image, other);
        seen.push_back(image);
    }
    // The same keys in the tool window; the strip's button too.
    type(tools, Qt::Key_R);
    EXPECT_EQ(box.tool(), ToolKind::Rectangle);
    QTest::mouseClick(tools->toolStrip->widgetForAction(editor->toolActions().tool(ToolKind::Eraser)), Qt::LeftButton);
    EXPECT_EQ(box.tool(), ToolKind::Eraser);
    // The stamp needs a stamp: its button is off until a paste.
    EXPECT_FALSE(editor->toolActions().tool(ToolKind::Stamp)->isEnabled());
}

TEST_F(ToolsWindow, TheStripTheKeysAndThePointerComeFromTheToolBoxsTools)
{
    ToolBox& box = editor->toolBox();
    ToolActions& actions = editor->toolActions();
    const auto& registry = box.tools();
    // Every kind of tool once, each with a name, a key and a picture of its
    // own (the stamp alone has no key: a paste chooses it).
    std::set<ToolKind> kinds;
    std::set<QString> names;
    std::set<QString> keys;
    std::vector<QImage> pictures;
    for (const auto& tool : registry) {
        SCOPED_TRACE(tool->name().toStdString());
        EXPECT_TRUE(kinds.insert(tool->kind()).second);
        EXPECT_TRUE(names.insert(tool->name()).second);
        EXPECT_TRUE(tool->key().isEmpty() == (tool->kind() == ToolKind::Stamp));
        if (!tool->key().isEmpty()) {
            EXPECT_TRUE(keys.insert(tool->key().toString()).second);
        }
        const QImage picture = tool->picture().toImage();
        EXPECT_FALSE(picture.isNull());
        for (const QImage& other : pictures)
            EXPECT_NE(picture, other);
        pictures.push_back(picture);
        EXPECT_EQ(&box.find(tool->kind()), tool.get());
    }
    EXPECT_EQ(kinds, (std::set<ToolKind>{ToolKind::Brush, ToolKind::Rectangle, ToolKind::Select, ToolKind::Stamp,
                                         ToolKind::Eraser, ToolKind::Pick}));

    // The strip begins with exactly the tools, in their order, each button
    // the tool's name, key and picture; a separator follows.
    const QList<QAction*> strip = actions.stripActions();
    const QList<QAction*> shown = tools->toolStrip->actions();
    ASSERT_EQ(actions.tools().size(), qsizetype(registry.size()));
    ASSERT_GT(strip.size(), qsizetype(registry.size()));
    for (std::size_t k = 0; k < registry.size(); ++k) {
        const Tool& tool = *registry[k];
        QAction* action = strip[qsizetype(k)];
        SCOPED_TRACE(tool.name().toStdString());
        ASSERT_TRUE(action);
        EXPECT_EQ(action, actions.tools()[qsizetype(k)]);
        EXPECT_EQ(action, actions.tool(tool.kind()));
        EXPECT_EQ(shown[qsizetype(k)], action);
        EXPECT_EQ(action->text(), tool.name());
        EXPECT_EQ(action->toolTip(), tool.toolTip());
        EXPECT_EQ(action->shortcut(), tool.key());
        EXPECT_EQ(action->icon().pixmap(24, 24).toImage(), tool.picture().toImage());
        // The windows take the tools' keys: exactly those with one.
        EXPECT_EQ(actions.keyActions().contains(action), !tool.key().isEmpty());
    }
    EXPECT_EQ(strip[qsizetype(registry.size())], nullptr);
    EXPECT_FALSE(shown[qsizetype(registry.size())] && !shown[qsizetype(registry.size())]->isSeparator());

    // Each tool's key chooses it, on the canvas and in the tool window: the
    // strip checks its button, and the pointer is the tool's.
    for (QWidget* window : std::initializer_list<QWidget*>{canvas, tools}) {
        for (const auto& tool : registry) {
            if (tool->key().isEmpty())
                continue;
            SCOPED_TRACE(tool->name().toStdString());
            box.setTool(tool->kind() == ToolKind::Eraser ? ToolKind::Pick : ToolKind::Eraser); // from another tool
            const QKeyCombination key = tool->key()[0];
            type(window, key.key(), key.keyboardModifiers());
            EXPECT_EQ(&box.current(), tool.get());
            EXPECT_EQ(box.tool(), tool->kind());
            for (QAction* action : actions.tools())
                EXPECT_EQ(action->isChecked(), action == actions.tool(tool->kind())) << action->text().toStdString();
            const QCursor pointer = canvas->stage->viewport()->cursor();
            EXPECT_EQ(pointer.pixmap().toImage(), tool->cursor().pixmap().toImage());
            EXPECT_EQ(pointer.hotSpot(), tool->hotSpot());
        }
    }
    // The left button starts the current tool's own gesture, the same object
    // for the editor's whole run.
    EXPECT_EQ(box.gestureFor(Qt::LeftButton, {}), &box.current());
}

TEST_F(ToolsWindow, TheDocumentsEditedLayerDecidesWhatAClickReachesAndTheButtonShowsIt)
{
    tools->Image1_Click(3); // a background brush
    // Until the first switch both layers take clicks (the things, in front,
    // get them): a background brush paints nothing there.
    for (int i : {0, 449}) {
        EXPECT_TRUE(canvas->Image1[std::size_t(i)]->inputEnabled());
        EXPECT_TRUE(canvas->Image2[std::size_t(i)]->inputEnabled());
    }
    clickAt(cellPoint(40));
    EXPECT_EQ(document->cell(Layer::Background, 40).id, QStringLiteral("2"));

    // The document switches, no button is touched: the click reaches the
    // background behind the things, and the button says so.
    document->setLayer(Layer::Background);
    EXPECT_EQ(tools->Command4->text(), QStringLiteral("正在编辑：背景层"));
    clickAt(cellPoint(40));
    EXPECT_EQ(document->cell(Layer::Background, 40).id, QStringLiteral("3"));
    EXPECT_EQ(document->cell(Layer::Thing, 40).id, QStringLiteral("0"));

    // A caption is no state: one set behind the document's back changes
    // neither what a click reaches nor what the button does next.
    tools->Command4->setText(QStringLiteral("正在编辑：物体层"));
    clickAt(cellPoint(41));
    EXPECT_EQ(document->cell(Layer::Background, 41).id, QStringLiteral("3"));
    QTest::mouseClick(tools->Command4, Qt::LeftButton);
    EXPECT_EQ(document->layer(), Layer::Thing);
    EXPECT_EQ(tools->Command4->text(), QStringLiteral("正在编辑：物体层"));

    // Back on the things by the document alone: only they take clicks now.
    document->setLayer(Layer::Background);
    document->setLayer(Layer::Thing);
    EXPECT_EQ(tools->Command4->text(), QStringLiteral("正在编辑：物体层"));
    for (int i : {0, 449}) {
        EXPECT_FALSE(canvas->Image1[std::size_t(i)]->inputEnabled());
        EXPECT_TRUE(canvas->Image2[std::size_t(i)]->inputEnabled());
        EXPECT_TRUE(canvas->Image1[std::size_t(i)]->isVisible());
    }
    tools->Image2_Click(2); // a thing brush
    clickAt(cellPoint(42));
    EXPECT_EQ(document->cell(Layer::Thing, 42).id, QStringLiteral("-2"));
    EXPECT_EQ(document->cell(Layer::Background, 42).id, QStringLiteral("2"));
}

TEST_F(ToolsWindow, AHouseIsSelectedCopiedPastedAlongTheStreetAndOneCopyErasedAndUndone)
{
    // A house of 3 x 2 on both layers at columns 2..4, rows 2..3.
    QTest::mouseClick(tools->Command4, Qt::LeftButton); // background layer
    tools->Image1_Click(5);
    type(canvas, Qt::Key_R);
    drag({cellPoint(52), cellPoint(78), cellPoint(79)});
    EXPECT_EQ(document->cell(Layer::Background, 79).id, QStringLiteral("5"));
    QTest::mouseClick(tools->Command4, Qt::LeftButton); // thing layer
    tools->Image2_Click(3);
    drag({cellPoint(54), cellPoint(52)}); // the roof
    for (const int roof : {52, 53, 54})
        EXPECT_EQ(document->cell(Layer::Thing, roof).id, QStringLiteral("-3"));
    EXPECT_EQ(document->cell(Layer::Thing, 77).id, QStringLiteral("0"));
    const int steps = document->undoStack().count();

    // Selected from its bottom-right corner to its top-left: a marching outline.
    type(canvas, Qt::Key_S);
    drag({cellPoint(79), cellPoint(60), cellPoint(52)});
    EXPECT_EQ(editor->toolBox().selection(), QRect(2, 2, 3, 2));
    EXPECT_TRUE(canvas->selectionOutline->isVisible());
    EXPECT_EQ(canvas->selectionOutline->area(), QRect(2, 2, 3, 2));
    const int phase = canvas->selectionOutline->phase();
    canvas->Timer2_Timer();
    EXPECT_NE(canvas->selectionOutline->phase(), phase);
    EXPECT_TRUE(canvas->Timer2->isEnabled());

    type(canvas, Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->hasFormat(CellsMimeType));
    EXPECT_TRUE(data->text().startsWith(QStringLiteral("\"5\",\"-3\"\r\n")));

    // Ctrl+V: the stamp follows the pointer, translucent; three clicks along
    // the street put down three houses.
    type(canvas, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor->toolBox().tool(), ToolKind::Stamp);
    send(canvas->stage, QEvent::MouseMove, cellPoint(260), Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(canvas->stampPreview->isVisible());
    EXPECT_EQ(canvas->stampPreview->pos(), canvas->Image1[260]->pos());
    for (const int at : {260, 265, 270})
        clickAt(cellPoint(at));
    for (const int at : {260, 265, 270}) {
        SCOPED_TRACE(at);
        for (const int offset : {0, 1, 2, 25, 26, 27}) {
            for (const Layer layer : {Layer::Background, Layer::Thing})
                EXPECT_EQ(document->cell(layer, at + offset), document->cell(layer, 52 + offset));
        }
        EXPECT_EQ(document->cell(Layer::Thing, at + 1).id, QStringLiteral("-3"));
        EXPECT_EQ(document->cell(Layer::Background, at + 3).id, QStringLiteral("2"));
    }
    EXPECT_EQ(spriteImage(canvas->Image1[271]), fileImage(tree.path(QStringLiteral("pic/5.jpg"))));

    // The middle copy selected and deleted, then undone.
    type(canvas, Qt::Key_S);
    drag({cellPoint(265), cellPoint(292)});
    type(canvas, Qt::Key_Delete);
    EXPECT_EQ(document->cell(Layer::Background, 266).id, QStringLiteral("2"));
    EXPECT_EQ(document->cell(Layer::Thing, 266).id, QStringLiteral("0"));
    EXPECT_EQ(document->cell(Layer::Thing, 270).id, QStringLiteral("-3"));
    EXPECT_EQ(history().mid(steps), (QStringList{QStringLiteral("印章 9 个格子"), QStringLiteral("印章 9 个格子"),
                                                 QStringLiteral("印章 9 个格子"), QStringLiteral("删除 9 个格子")}));
    type(canvas, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(document->cell(Layer::Thing, 266).id, QStringLiteral("-3"));
    EXPECT_EQ(document->cell(Layer::Background, 291).id, QStringLiteral("5"));

    // The history window lists every step by name; a click on a line goes
    // back to the map after that step.
    QTest::mouseClick(tools->toolStrip->widgetForAction(editor->toolActions().History), Qt::LeftButton);
    ASSERT_TRUE(editor->hasHistoryWindow());
    QUndoView* list = editor->historyWindow().List1;
    EXPECT_EQ(editor->historyWindow().windowTitle(), QStringLiteral("历史"));
    ASSERT_EQ(list->model()->rowCount(), document->undoStack().count() + 1);
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), QStringLiteral("（开始）"));
    EXPECT_EQ(list->model()->index(steps + 1, 0).data().toString(), QStringLiteral("印章 9 个格子"));
    const QRect row = list->visualRect(list->model()->index(steps, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(document->undoStack().index(), steps);
    EXPECT_EQ(document->cell(Layer::Thing, 261).id, QStringLiteral("0"));
    EXPECT_EQ(document->cell(Layer::Thing, 53).id, QStringLiteral("-3"));
}

TEST_F(ToolsWindow, CutAndSelectAllWorkFromTheKeysAndAPasteOfPlainTextIsAStamp)
{
    tools->Image2_Click(2);
    canvas->Image2_Click(0);
    type(canvas, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(editor->toolBox().selection(), QRect(0, 0, 25, 18));
    type(canvas, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(document->cell(Layer::Thing, 0).id, QStringLiteral("0"));
    EXPECT_EQ(history().last(), QStringLiteral("剪切 1 个格子"));
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->text().count(QLatin1Char('\n')), 450);

    // A text editor's lines: two cells in a row.
    QGuiApplication::clipboard()->setText(QStringLiteral("\"4\",\"-1\"\r\n\"6\",\"0\"\r\n"));
    type(canvas, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(editor->toolBox().stamp());
    EXPECT_EQ(editor->toolBox().stamp()->width, 2);
    clickAt(cellPoint(449 - 25)); // the right edge: the second cell is beyond it
    EXPECT_EQ(document->cell(Layer::Background, 424).id, QStringLiteral("4"));
    EXPECT_EQ(document->cell(Layer::Thing, 424).id, QStringLiteral("-1"));
    EXPECT_EQ(document->cell(Layer::Background, 425).id, QStringLiteral("2"));

    // Nothing to paste: a line says so, the stamp stays.
    QGuiApplication::clipboard()->clear();
    type(canvas, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(tools->NoticeLabel->text().contains(QStringLiteral("剪贴板")));
    EXPECT_EQ(editor->toolBox().stamp()->width, 2);

    // Ids no cell should take: the paste is refused, the notice says why
    // (the NUL shown escaped), the stamp stays.
    QGuiApplication::clipboard()->setText(QStringLiteral("\"1\",\"0\"\r\n\"2") + QChar(0) + QStringLiteral(" 3\",\"0\"\r\n"));
    type(canvas, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(tools->NoticeLabel->text().contains(QStringLiteral("第 2 格的背景编号“2\\x00 3”里有控制字符")))
        << tools->NoticeLabel->text().toStdString();
    EXPECT_EQ(editor->toolBox().stamp()->width, 2);
}

TEST_F(ToolsWindow, AtThreeTimesAClickLandsOnTheCellUnderIt)
{
    type(canvas, Qt::Key_Equal, Qt::ControlModifier);
    type(canvas, Qt::Key_Equal, Qt::ControlModifier);
    ASSERT_EQ(editor->view().zoom(), 3);
    EXPECT_EQ(canvas->stage->size(), QSize(2400, 1731));
    EXPECT_EQ(tools->CellLabel->text(), QStringLiteral("缩放 3×"));
    tools->Image2_Click(4);
    struct Case {
        int cell;
        QPoint inside; // stage pixels at 3x from the cell's corner
    };
    const Case cases[] = {{137, {48, 48}}, {0, {1, 1}}, {26, {95, 0}}, {449, {95, 95}}, {212, {3, 93}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        const QPoint at(3 * 32 * (c.cell % 25) + c.inside.x(), 3 * 32 * (c.cell / 25) + c.inside.y());
        send(canvas->stage, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        EXPECT_TRUE(tools->CellLabel->text().startsWith(
            QStringLiteral("格子 %1（列 %2，行 %3）").arg(c.cell).arg(c.cell % 25).arg(c.cell / 25)));
        // And where the game's coordinate line, counting from 1, puts it.
        EXPECT_TRUE(tools->CellLabel->text().contains(
            QStringLiteral("游戏坐标 X=%1 Y=%2").arg(c.cell % 25 + 1).arg(c.cell / 25 + 1)))
            << tools->CellLabel->text().toStdString();
        QTest::mouseClick(canvas->stage->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(document->cell(Layer::Thing, c.cell).id, QStringLiteral("-4"));
    }
    EXPECT_EQ(std::count_if(document->cells().thing.begin(), document->cells().thing.end(),
                            [](const CellValue& v) { return v.id == QStringLiteral("-4"); }),
              5);
    // Ctrl+wheel zooms by whole steps, the cell under the pointer staying
    // under it; Ctrl+0 is the classic size again.
    type(canvas, Qt::Key_0, Qt::ControlModifier);
    QWidget* window = canvas->scrollArea->viewport();
    const QPoint inWindow = canvas->stage->viewport()->mapTo(window, QPoint(12 * 32 + 16, 5 * 32 + 16));
    auto turn = [&](int delta) {
        const QPoint at = canvas->stage->viewport()->mapFrom(window, inWindow);
        QWheelEvent wheel(at, canvas->stage->viewport()->mapToGlobal(at), {}, {0, delta}, Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas->stage->viewport(), &wheel);
        testing_support::processEvents();
        return canvas->cellAt(canvas->stage->viewport()->mapFrom(window, inWindow));
    };
    EXPECT_EQ(turn(120), 137);
    EXPECT_EQ(editor->view().zoom(), 2);
    // Half a notch (a touchpad) is no step yet; the other half is.
    EXPECT_EQ(turn(60), 137);
    EXPECT_EQ(editor->view().zoom(), 2);
    EXPECT_EQ(turn(60), 137);
    EXPECT_EQ(editor->view().zoom(), 3);
    EXPECT_GT(canvas->scrollArea->horizontalScrollBar()->value(), 0) << "the window scrolled to keep the cell";
    turn(-120);
    EXPECT_EQ(editor->view().zoom(), 2);
    // Without Ctrl the wheel does not zoom.
    QWheelEvent plain(QPoint(10, 10), canvas->stage->viewport()->mapToGlobal(QPoint(10, 10)), {}, {0, 120},
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas->stage->viewport(), &plain);
    EXPECT_EQ(editor->view().zoom(), 2);
    type(canvas, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(editor->view().zoom(), 1);
    EXPECT_EQ(canvas->size(), QSize(800, 577));
    EXPECT_EQ(canvas->stage->geometry(), QRect(0, 0, 800, 577));
}

TEST_F(ToolsWindow, ViewsLeaveTheMapItsSavedStateAndTheHistoryAlone)
{
    tools->Image2_Click(2);
    canvas->Image2_Click(30);
    document->undoStack().setClean();
    const common::MapIds before = document->ids();
    const int steps = document->undoStack().count();
    const QImage shown = canvas->stage->grab().toImage();

    // The grid: lines between the cells.
    type(canvas, Qt::Key_G);
    EXPECT_TRUE(canvas->gridLines->isVisible());
    EXPECT_TRUE(editor->toolActions().Grid->isChecked());
    const QImage grid = canvas->stage->grab().toImage();
    EXPECT_NE(grid.pixel(32, 10), shown.pixel(32, 10));
    EXPECT_EQ(grid.pixel(40, 10), shown.pixel(40, 10));
    type(canvas, Qt::Key_G);
    EXPECT_FALSE(canvas->gridLines->isVisible());

    // H: the things dimmed, hidden, shown; a hidden thing shows the ground,
    // and a click still paints the thing layer being edited.
    type(canvas, Qt::Key_H);
    EXPECT_EQ(editor->view().layerView(Layer::Thing), LayerView::Dimmed);
    type(canvas, Qt::Key_H);
    EXPECT_EQ(editor->view().layerView(Layer::Thing), LayerView::Hidden);
    const QImage hidden = canvas->stage->grab().toImage();
    const QImage ground = fileImage(tree.path(QStringLiteral("pic/2.jpg")));
    EXPECT_EQ(hidden.pixel(30 * 32 % 800 + 16, 32 + 16), ground.pixel(16, 16));
    tools->Image2_Click(1);
    click(canvas->stage, canvas->Image2[31]);
    EXPECT_EQ(document->cell(Layer::Thing, 31).id, QStringLiteral("-1"));
    EXPECT_EQ(document->cell(Layer::Background, 31).id, QStringLiteral("2"));
    type(canvas, Qt::Key_Z, Qt::ControlModifier);
    type(canvas, Qt::Key_H);
    EXPECT_EQ(editor->view().layerView(Layer::Thing), LayerView::Shown);
    type(canvas, Qt::Key_H, Qt::ShiftModifier);
    EXPECT_EQ(editor->view().layerView(Layer::Background), LayerView::Dimmed);
    EXPECT_EQ(editor->view().layerView(Layer::Thing), LayerView::Shown);
    EXPECT_DOUBLE_EQ(canvas->Image1[0]->opacity(), ViewState::DimmedOpacity);
    type(canvas, Qt::Key_H, Qt::ShiftModifier);
    type(canvas, Qt::Key_H, Qt::ShiftModifier);
    EXPECT_EQ(editor->view().layerView(Layer::Background), LayerView::Shown);
    type(canvas, Qt::Key_Equal, Qt::ControlModifier);
    type(canvas, Qt::Key_Minus, Qt::ControlModifier);
    type(canvas, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(editor->view().zoom(), 1);

    EXPECT_EQ(document->ids().background, before.background);
    EXPECT_EQ(document->ids().thing, before.thing);
    EXPECT_EQ(document->undoStack().index(), steps);
    EXPECT_FALSE(document->isModified());
    EXPECT_EQ(canvas->stage->grab().toImage(), shown);
}

} // namespace
