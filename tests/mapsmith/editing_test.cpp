// Editing through the windows as a user does: drags, Shift+click fills,
// right-click picks, the undo and redo keys, palette tooltips, and the
// palettes' rows shown whole.
#include "editor_fixture.h"

#include "commands/mapio.h"
#include "document/mapdocument.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QToolTip>

using namespace mapsmith;
using namespace mapsmith_testing;

namespace {

QPoint cellPoint(const Form1& canvas, int i, QPoint inside = {16, 16})
{
    return viewportPoint(canvas.stage, canvas.Image2[std::size_t(i)], inside);
}

class Editing : public EditorTest {
protected:
    void SetUp() override
    {
        writeEditorTree(tree, 8, 5);
        canvas = &openCanvas();
        tools = &editor->tools();
        document = &editor->document();
    }

    // Presses on the first point, moves through the others with the left
    // button held, releases on the last.
    void drag(std::initializer_list<QPoint> points, Qt::MouseButton button = Qt::LeftButton)
    {
        const QPoint first = *points.begin();
        send(canvas->stage, QEvent::MouseButtonPress, first, button, button);
        QPoint last = first;
        for (QPoint p : points) {
            send(canvas->stage, QEvent::MouseMove, p, Qt::NoButton, button);
            last = p;
        }
        send(canvas->stage, QEvent::MouseButtonRelease, last, button, Qt::NoButton);
    }

    std::vector<int> cellsWith(Layer layer, const QString& id) const
    {
        std::vector<int> cells;
        for (int i = 0; i < 450; ++i) {
            if (document->cell(layer, i).id == id)
                cells.push_back(i);
        }
        return cells;
    }

    // The canvas shows what the document holds, tag for tag.
    void expectCanvasShowsDocument() const
    {
        const common::MapIds shown = cellIds(canvas->Image1, canvas->Image2);
        const common::MapIds held = document->ids();
        EXPECT_EQ(shown.background, held.background);
        EXPECT_EQ(shown.thing, held.thing);
    }

    Form1* canvas = nullptr;
    Form2* tools = nullptr;
    MapDocument* document = nullptr;
};

TEST_F(Editing, ADragPaintsEveryCellThePointerEntersAsOneUndoStep)
{
    tools->Image2_Click(3);
    // Along row 1 from cell 26 to 30, back over 28, then down to cell 80
    // in one jump: the cells on the way (55) are painted too.
    drag({cellPoint(*canvas, 26), cellPoint(*canvas, 27, {2, 16}), cellPoint(*canvas, 30), cellPoint(*canvas, 28),
          cellPoint(*canvas, 30), cellPoint(*canvas, 80)});
    EXPECT_EQ(cellsWith(Layer::Thing, QStringLiteral("-3")), (std::vector<int>{26, 27, 28, 29, 30, 55, 80}));
    EXPECT_EQ(spriteImage(canvas->Image2[29]), fileImage(tree.path(QStringLiteral("thi/-3.gif"))));
    EXPECT_EQ(cellsWith(Layer::Background, QStringLiteral("2")).size(), 450u);
    EXPECT_EQ(document->undoStack().count(), 1);
    expectCanvasShowsDocument();

    // Ctrl+Z on the canvas undoes the whole stroke; Ctrl+Y and Ctrl+Shift+Z redo.
    type(canvas, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(cellsWith(Layer::Thing, QStringLiteral("-3")).empty());
    EXPECT_EQ(spriteImage(canvas->Image2[29]), fileImage(tree.path(QStringLiteral("thi/0.gif"))));
    EXPECT_FALSE(document->isModified());
    type(canvas, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(cellsWith(Layer::Thing, QStringLiteral("-3")).size(), 7u);
    type(tools, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(cellsWith(Layer::Thing, QStringLiteral("-3")).empty());
    type(tools, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(cellsWith(Layer::Thing, QStringLiteral("-3")).size(), 7u);
    expectCanvasShowsDocument();
}

TEST_F(Editing, ADragPaintsTheEditedLayerOnlyAndLeavingTheGridIsHarmless)
{
    QTest::mouseClick(tools->Command4, Qt::LeftButton); // the background layer
    tools->Image1_Click(5);
    const QPoint below = cellPoint(*canvas, 449) + QPoint(0, 40); // under the grid
    drag({cellPoint(*canvas, 424), cellPoint(*canvas, 449), below});
    EXPECT_EQ(cellsWith(Layer::Background, QStringLiteral("5")), (std::vector<int>{424, 449}));
    EXPECT_EQ(cellsWith(Layer::Thing, QStringLiteral("0")).size(), 450u);
    // A thing brush on the background layer: a drag changes nothing and is no step.
    tools->Image2_Click(1);
    drag({cellPoint(*canvas, 0), cellPoint(*canvas, 3)});
    EXPECT_EQ(document->undoStack().count(), 1);
    // A plain click is a stroke of one cell.
    tools->Image1_Click(6);
    click(canvas->stage, canvas->Image2[100]);
    EXPECT_EQ(document->cell(Layer::Background, 100).id, QStringLiteral("6"));
    EXPECT_EQ(document->undoStack().count(), 2);
    expectCanvasShowsDocument();
}

TEST_F(Editing, ShiftClickFillsTheRegionAsOneStep)
{
    QTest::mouseClick(tools->Command4, Qt::LeftButton);
    // A wall of background 3 down column 5; fill left of it with 7.
    tools->Image1_Click(3);
    for (int r = 0; r < 18; ++r)
        canvas->Image1_Click(r * 25 + 5);
    const int steps = document->undoStack().count();
    tools->Image1_Click(7);
    const QPoint at = cellPoint(*canvas, 26);
    send(canvas->stage, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    send(canvas->stage, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
    EXPECT_EQ(cellsWith(Layer::Background, QStringLiteral("7")).size(), 5u * 18u);
    EXPECT_EQ(cellsWith(Layer::Background, QStringLiteral("3")).size(), 18u);
    EXPECT_EQ(document->undoStack().count(), steps + 1);
    EXPECT_EQ(spriteImage(canvas->Image1[0]), fileImage(tree.path(QStringLiteral("pic/7.jpg"))));
    type(canvas, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(cellsWith(Layer::Background, QStringLiteral("7")).empty());
    EXPECT_EQ(spriteImage(canvas->Image1[0]), fileImage(tree.path(QStringLiteral("pic/2.jpg"))));
    expectCanvasShowsDocument();
}

TEST_F(Editing, RightClickPicksTheCellsIdOnTheEditedLayer)
{
    // Thing layer: cell 7 holds thing 4.
    tools->Image2_Click(4);
    canvas->Image2_Click(7);
    tools->Image1_Click(1);
    send(canvas->stage, QEvent::MouseButtonPress, cellPoint(*canvas, 7), Qt::RightButton, Qt::RightButton);
    send(canvas->stage, QEvent::MouseButtonRelease, cellPoint(*canvas, 7), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(editor->editing().CurrentBrush, -4);
    EXPECT_EQ(tools->Label2->text(), QStringLiteral("当前选择物体图片ID:-4"));
    EXPECT_EQ(tools->Image3->pixmap().toImage(), fileImage(tree.path(QStringLiteral("thi/-4.gif"))));
    EXPECT_EQ(document->undoStack().count(), 1) << "picking is no edit";

    // Background layer: cell 7 holds background 2.
    QTest::mouseClick(tools->Command4, Qt::LeftButton);
    send(canvas->stage, QEvent::MouseButtonPress, cellPoint(*canvas, 7), Qt::RightButton, Qt::RightButton);
    send(canvas->stage, QEvent::MouseButtonRelease, cellPoint(*canvas, 7), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(editor->editing().CurrentBrush, 2);
    EXPECT_EQ(tools->Label2->text(), QStringLiteral("当前选择背景图片ID:2"));

    // Ids with no palette entry: said in the caption, the brush stays.
    struct Case {
        const char* line;
        const char* shown;
    };
    for (const Case c : {Case{"\"9\",\"0\"", "9"}, Case{"\"\",\"0\"", ""}, Case{"\"-1\",\"0\"", "-1"},
                         Case{"\"../x\",\"0\"", "../x"}}) {
        SCOPED_TRACE(c.line);
        tree.write(QStringLiteral("one.txt"), QByteArray(c.line) + "\r\n");
        ASSERT_TRUE(editor->actions().loadMapFile(tree.path(QStringLiteral("one.txt"))));
        send(canvas->stage, QEvent::MouseButtonPress, cellPoint(*canvas, 0), Qt::RightButton, Qt::RightButton);
        send(canvas->stage, QEvent::MouseButtonRelease, cellPoint(*canvas, 0), Qt::RightButton, Qt::NoButton);
        EXPECT_EQ(editor->editing().CurrentBrush, 2);
        EXPECT_TRUE(tools->Label2->text().contains(QStringLiteral("“%1”").arg(QString::fromLatin1(c.shown))))
            << tools->Label2->text().toStdString();
        EXPECT_TRUE(tools->Label2->text().contains(QStringLiteral("画笔不变")));
    }
}

TEST_F(Editing, UndoAndRedoReachAcrossALoadAndTheLayerSwitch)
{
    tools->Image2_Click(2);
    canvas->Image2_Click(0);
    QTest::mouseClick(tools->Command4, Qt::LeftButton);
    tools->Image1_Click(4);
    canvas->Image1_Click(1);
    tree.write(QStringLiteral("map.txt"), "\"6\",\"-5\"\r\n\"6\",\"-5\"\r\n");
    {
        UnsavedQuestion discard(QMessageBox::Discard);
        editor->setChooser([&](QWidget*, ChooseMode) { return tree.path(QStringLiteral("map.txt")); });
        type(tools, Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(discard.asked, 1);
    }
    EXPECT_EQ(document->cell(Layer::Thing, 0).id, QStringLiteral("-5"));
    EXPECT_FALSE(document->isModified());
    EXPECT_TRUE(tools->FileLabel->text().contains(QStringLiteral("map.txt")));

    type(canvas, Qt::Key_Z, Qt::ControlModifier); // the load
    EXPECT_EQ(document->cell(Layer::Thing, 0).id, QStringLiteral("-2"));
    EXPECT_EQ(document->cell(Layer::Background, 1).id, QStringLiteral("4"));
    EXPECT_TRUE(document->fileName().isEmpty());
    EXPECT_TRUE(tools->FileLabel->text().contains(QStringLiteral("已修改")));
    type(canvas, Qt::Key_Z, Qt::ControlModifier); // the background paint
    EXPECT_EQ(document->cell(Layer::Background, 1).id, QStringLiteral("2"));
    type(canvas, Qt::Key_Z, Qt::ControlModifier); // the thing paint
    EXPECT_EQ(document->cell(Layer::Thing, 0).id, QStringLiteral("0"));
    // The layer stays as switched: the switch is no edit.
    EXPECT_EQ(tools->Command4->text(), QStringLiteral("正在编辑：背景层"));
    for (int n = 0; n < 3; ++n)
        type(canvas, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(document->cell(Layer::Thing, 0).id, QStringLiteral("-5"));
    EXPECT_FALSE(document->isModified());
    expectCanvasShowsDocument();
}

QString tooltipAt(common::Stage* stage, QPoint at)
{
    QToolTip::hideText();
    QHelpEvent event(QEvent::ToolTip, at, stage->viewport()->mapToGlobal(at));
    QApplication::sendEvent(stage->viewport(), &event);
    const QString text = QToolTip::text();
    QToolTip::hideText();
    return text;
}

TEST_F(Editing, PaletteEntriesAndMarkedCellsTellTheirIds)
{
    tools->show();
    Palette& backgrounds = tools->backgroundPalette();
    Palette& things = tools->thingPalette();
    EXPECT_EQ(tooltipAt(backgrounds.stage(), viewportPoint(backgrounds.stage(), backgrounds.entry(5))),
              QStringLiteral("ID：5\n文件：5.jpg"));
    EXPECT_EQ(tooltipAt(backgrounds.stage(), viewportPoint(backgrounds.stage(), backgrounds.entry(0))),
              QStringLiteral("ID：0\n文件：（无图片）"));
    EXPECT_EQ(tooltipAt(things.stage(), viewportPoint(things.stage(), things.entry(3))),
              QStringLiteral("ID：-3\n文件：-3.gif"));
    EXPECT_EQ(tooltipAt(things.stage(), viewportPoint(things.stage(), things.entry(0))),
              QStringLiteral("ID：0\n文件：0.gif"));

    // A loaded cell whose ids name no picture: the mark, its ids in its tooltip.
    tree.write(QStringLiteral("odd.txt"), "\"2\",\"0\"\r\n\"77\",\"-1\"\r\n");
    ASSERT_TRUE(editor->actions().loadMapFile(tree.path(QStringLiteral("odd.txt"))));
    EXPECT_FALSE(canvas->mark(0)->isVisible());
    EXPECT_TRUE(canvas->mark(1)->isVisible());
    EXPECT_EQ(tooltipAt(canvas->stage, cellPoint(*canvas, 1)), QStringLiteral("1\n背景 ID “77” 没有图片"));
    EXPECT_EQ(tooltipAt(canvas->stage, cellPoint(*canvas, 2)),
              QStringLiteral("2\n背景 ID “” 没有图片\n物体 ID “” 没有图片"));
    EXPECT_EQ(tooltipAt(canvas->stage, cellPoint(*canvas, 0)), QStringLiteral("0"));
    // The mark lets clicks through to the cell, and goes once the cell names a picture.
    QTest::mouseClick(tools->Command4, Qt::LeftButton);
    tools->Image1_Click(3);
    click(canvas->stage, canvas->Image2[1]);
    EXPECT_EQ(document->cell(Layer::Background, 1).id, QStringLiteral("3"));
    EXPECT_FALSE(canvas->mark(1)->isVisible());
    // Drawn: the mark's red on the canvas, not a picture.
    const QImage shot = canvas->stage->grab().toImage();
    const QPoint markCentre = cellPoint(*canvas, 2);
    EXPECT_EQ(QColor(shot.pixel(markCentre)).red(), 210);
}

TEST(PaletteRows, TheShippedCountsShowEveryRowWhole)
{
    testing_support::DataTree tree(QStringLiteral("mapsmith"));
    Editor editor;
    Form2& tools = editor.tools();
    tools.show();
    testing_support::processEvents();
    for (Palette* palette : {&tools.backgroundPalette(), &tools.thingPalette()}) {
        const common::Sprite* last = palette->entry(palette->size() - 1);
        ASSERT_GE(palette->size(), 37) << "three rows";
        // The last row's bottom edge lies inside the area, and nothing of the
        // window covers it.
        const QPoint bottomLeft = viewportPoint(palette->stage(), last, {1, 31});
        const QPoint inWindow = palette->stage()->viewport()->mapTo(&tools, bottomLeft);
        EXPECT_TRUE(palette->area()->geometry().contains(inWindow)) << palette->size();
        EXPECT_EQ(tools.childAt(inWindow), palette->stage()->viewport()) << palette->size();
    }
    // And the caption below the thing palette is not covered either.
    EXPECT_EQ(tools.childAt(tools.Label2->geometry().topLeft() + QPoint(2, 2)), tools.Label2);
}

} // namespace
