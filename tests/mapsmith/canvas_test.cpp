// The canvas: the grid build, the window, tooltips, painting, and which layer
// a real click reaches.
#include "editor_fixture.h"

#include "common/core/elide.h"
#include "common/core/fields.h"
#include "common/core/mapfile.h"

#include <QGraphicsLineItem>
#include <QHelpEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolTip>

using namespace mapsmith;
using namespace mapsmith_testing;

namespace {

class Canvas : public EditorTest {
protected:
    void SetUp() override { writeEditorTree(tree, 6, 3); }

    QImage background(int k) const { return fileImage(tree.path(QStringLiteral("pic/%1.jpg").arg(k))); }
    QImage thing(int k) const
    {
        return fileImage(tree.path(k == 0 ? QStringLiteral("thi/0.gif") : QStringLiteral("thi/-%1.gif").arg(k)));
    }
};

TEST_F(Canvas, FreshCanvasHasPictureTwoAndTheEmptyThingEverywhere)
{
    Form1& canvas = openCanvas();
    ASSERT_EQ(canvas.Image1.size(), 450u);
    ASSERT_EQ(canvas.Image2.size(), 450u);
    const QImage two = background(2);
    const QImage empty = thing(0);
    for (int i = 0; i < 450; ++i) {
        SCOPED_TRACE(i);
        const common::Sprite* bg = canvas.Image1[i];
        const common::Sprite* th = canvas.Image2[i];
        const QPointF place((i % 25) * 32, (i / 25) * 32);
        EXPECT_EQ(bg->pos(), place);
        EXPECT_EQ(th->pos(), place);
        EXPECT_EQ(bg->Tag, QStringLiteral("2"));
        EXPECT_EQ(th->Tag, QStringLiteral("0"));
        EXPECT_EQ(spriteImage(bg), two);
        EXPECT_EQ(spriteImage(th), empty);
        EXPECT_FALSE(bg->stretch());
        EXPECT_EQ(bg->toolTip(), QString::number(i));
        EXPECT_EQ(th->toolTip(), QString::number(i));
        EXPECT_TRUE(bg->inputEnabled());
        EXPECT_TRUE(th->inputEnabled());
        EXPECT_TRUE(bg->isVisible() && th->isVisible());
        if (i > 0) { // every thing in front of every background
            EXPECT_TRUE(common::Stage::inFront(canvas.Image2[0], bg));
        }
    }
}

TEST_F(Canvas, CellsAreLaidOutRowByRow)
{
    Form1& canvas = openCanvas();
    // Cell 26: column 1, row 1; cell 449: column 24, row 17.
    EXPECT_EQ(canvas.Image1[26]->pos(), QPointF(480 / 15, 480 / 15));
    EXPECT_EQ(canvas.Image2[26]->pos(), QPointF(32, 32));
    EXPECT_EQ(canvas.Image1[449]->pos(), QPointF(11520 / 15, 8160 / 15));
    EXPECT_EQ(canvas.Image2[449]->pos(), QPointF(768, 544));
    // And what the stage shows there is that cell.
    const QPoint at449 = viewportPoint(canvas.stage, canvas.Image2[449], {31, 31});
    EXPECT_EQ(canvas.stage->itemAt(at449), canvas.Image2[449]);
}

TEST_F(Canvas, WindowShowsTheWholeGridAndTheLineBelowIt)
{
    Form1& canvas = openCanvas();
    EXPECT_EQ(canvas.windowTitle(), QStringLiteral("Form1"));
    const Qt::WindowFlags flags = canvas.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(canvas.minimumSize(), canvas.maximumSize()); // not resizable
    EXPECT_GE(canvas.width(), 800);
    EXPECT_GE(canvas.height(), 577);
    EXPECT_EQ(canvas.stage->geometry(), QRect(0, 0, 800, 577));
    EXPECT_EQ(canvas.Line1->line(), QLineF(0, 576, 799, 576));
    // Drawn: the row under the grid is the line's colour, the grid's last row
    // shows the (opaque) empty thing in front of the background.
    const QImage shot = canvas.stage->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(400, 576)), QColor(Qt::black));
    EXPECT_EQ(shot.pixel(400, 575), thing(0).pixel(16, 31));
}

QString tooltipAt(common::Stage* stage, QPoint at)
{
    QToolTip::hideText();
    QHelpEvent event(QEvent::ToolTip, at, stage->viewport()->mapToGlobal(at));
    QApplication::sendEvent(stage->viewport(), &event);
    return QToolTip::text();
}

TEST_F(Canvas, HoverShowsTheCellIndexOnBothLayers)
{
    Form1& canvas = openCanvas();
    for (int i : {0, 26, 449}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tooltipAt(canvas.stage, viewportPoint(canvas.stage, canvas.Image2[i])), QString::number(i));
    }
    // With the thing layer letting the mouse through, the index still shows.
    for (common::Sprite* cell : canvas.Image2)
        cell->setInputEnabled(false);
    EXPECT_EQ(tooltipAt(canvas.stage, viewportPoint(canvas.stage, canvas.Image2[26])), QStringLiteral("26"));
    QToolTip::hideText();
}

// Ids a damaged file holds can be a megabyte long: the cell's tooltip and
// the notice show the start of such an id and its length, never all of it.
TEST_F(Canvas, HugeIdsAreCutInTooltipsAndNotices)
{
    Form1& canvas = openCanvas();
    const QString huge(int(common::FieldReader::maxFieldBytes), QLatin1Char('9'));
    const QString hugeThing = QLatin1Char('-') + huge.left(huge.size() - 1);
    QByteArray lines = "\"" + huge.toLatin1() + "\",\"" + hugeThing.toLatin1() + "\"\r\n";
    for (int i = 1; i < common::MapCellCount; ++i)
        lines += "\"1\",\"0\"\r\n";
    tree.write(QStringLiteral("huge.txt"), lines);
    ASSERT_TRUE(editor->actions().loadMapFile(tree.path(QStringLiteral("huge.txt"))));
    ASSERT_EQ(editor->document().cell(mapsmith::Layer::Background, 0).id, huge);
    ASSERT_EQ(editor->document().cell(mapsmith::Layer::Thing, 0).id, hugeThing);

    ASSERT_TRUE(canvas.mark(0)->isVisible());
    const QString tip = canvas.mark(0)->toolTip();
    EXPECT_LT(tip.size(), 400);
    EXPECT_EQ(tip.count(QStringLiteral("…（共 1048576 个字符）")), 2) << tip.toStdString();
    // The notice quotes the file's first line: cut too.
    const QString notice = editor->tools().NoticeLabel->text();
    EXPECT_FALSE(notice.isEmpty());
    EXPECT_LE(notice.size(), common::ShownTextChars + 20);
    EXPECT_LE(editor->tools().NoticeLabel->toolTip().size(), common::ShownTextChars + 20);
}

enum class Layer { Background, Thing };

struct PaintCase {
    const char* name;
    Layer layer;
    Layer brushPalette;
    int entry;       // palette entry selected as the brush
    bool removeFile; // the entry's file is gone when painting
    const char* tag; // the cell's tag afterwards
    int picture;     // the picture afterwards: an entry of the layer's palette, -1 none
};

// Cell 7 starts from background 5 and thing 2, so that every change shows.
const PaintCase paintCases[] = {
    {"background, brush 0 clears", Layer::Background, Layer::Background, 0, false, "0", -1},
    {"background, background brush", Layer::Background, Layer::Background, 3, false, "3", 3},
    {"background, thing brush: nothing", Layer::Background, Layer::Thing, 1, false, "5", 5},
    {"background, file missing: tag only", Layer::Background, Layer::Background, 4, true, "4", 5},
    {"thing, brush 0 is the empty thing", Layer::Thing, Layer::Thing, 0, false, "0", 0},
    {"thing, background brush 0 too", Layer::Thing, Layer::Background, 0, false, "0", 0},
    {"thing, background brush: nothing", Layer::Thing, Layer::Background, 3, false, "-2", 2},
    {"thing, thing brush", Layer::Thing, Layer::Thing, 3, false, "-3", 3},
    {"thing, file missing: tag only", Layer::Thing, Layer::Thing, 1, true, "-1", 2},
};

TEST_F(Canvas, PaintingEachLayerWithEachKindOfBrush)
{
    Form1& canvas = openCanvas();
    Form2& tools = editor->tools();
    for (const PaintCase& c : paintCases) {
        SCOPED_TRACE(c.name);
        // The starting state of cell 7.
        tools.Image1_Click(5);
        canvas.Image1_Click(7);
        tools.Image2_Click(2);
        canvas.Image2_Click(7);
        ASSERT_EQ(canvas.Image1[7]->Tag, QStringLiteral("5"));
        ASSERT_EQ(canvas.Image2[7]->Tag, QStringLiteral("-2"));

        const QString file = c.brushPalette == Layer::Background ? QStringLiteral("pic/%1.jpg").arg(c.entry)
                                                                 : QStringLiteral("thi/-%1.gif").arg(c.entry);
        if (c.brushPalette == Layer::Background)
            tools.Image1_Click(c.entry);
        else
            tools.Image2_Click(c.entry);
        if (c.removeFile)
            tree.remove(file);

        common::Sprite* cell = c.layer == Layer::Background ? canvas.Image1[7] : canvas.Image2[7];
        common::Sprite* other = c.layer == Layer::Background ? canvas.Image2[7] : canvas.Image1[7];
        const QString otherTag = other->Tag;
        if (c.layer == Layer::Background)
            canvas.Image1_Click(7);
        else
            canvas.Image2_Click(7);

        EXPECT_EQ(cell->Tag, QString::fromLatin1(c.tag));
        const QImage expected = c.picture < 0                ? QImage()
                              : c.layer == Layer::Background ? background(c.picture)
                                                             : thing(c.picture);
        EXPECT_EQ(spriteImage(cell), expected);
        EXPECT_EQ(other->Tag, otherTag);
        // Painting leaves the cell where it is and clickable.
        EXPECT_EQ(cell->pos(), QPointF(7 * 32, 0));
        EXPECT_EQ(cell->box(), QSizeF(32, 32));

        if (c.removeFile) {
            if (c.brushPalette == Layer::Background)
                tree.writePicture(file, 32, 32, backgroundColour(c.entry));
            else
                tree.writePicture(file, 32, 32, thingColour(c.entry));
        }
    }
}

TEST_F(Canvas, ARealClickPaintsTheLayerThatTakesInput)
{
    Form1& canvas = openCanvas();
    Form2& tools = editor->tools();
    common::Sprite* bg = canvas.Image1[26];
    common::Sprite* th = canvas.Image2[26];

    // Both layers take input: the thing in front gets the click.
    tools.Image2_Click(3);
    click(canvas.stage, th);
    EXPECT_EQ(th->Tag, QStringLiteral("-3"));
    EXPECT_EQ(bg->Tag, QStringLiteral("2"));
    // A background brush on the thing in front changes nothing, not even behind it.
    tools.Image1_Click(4);
    click(canvas.stage, th);
    EXPECT_EQ(th->Tag, QStringLiteral("-3"));
    EXPECT_EQ(bg->Tag, QStringLiteral("2"));

    // The thing layer lets the mouse through: the background behind gets it.
    for (common::Sprite* cell : canvas.Image2)
        cell->setInputEnabled(false);
    click(canvas.stage, th);
    EXPECT_EQ(bg->Tag, QStringLiteral("4"));
    EXPECT_EQ(spriteImage(bg), background(4));
    EXPECT_EQ(th->Tag, QStringLiteral("-3"));
    EXPECT_EQ(spriteImage(th), thing(3));
    // Its neighbour is untouched.
    EXPECT_EQ(canvas.Image1[27]->Tag, QStringLiteral("2"));

    // The background layer disabled too: nothing takes the click.
    for (common::Sprite* cell : canvas.Image1)
        cell->setInputEnabled(false);
    tools.Image1_Click(1);
    click(canvas.stage, th);
    EXPECT_EQ(bg->Tag, QStringLiteral("4"));
}

// Background entry 0 clears a cell's background: the cell shows its thing
// on the empty background, with no "no picture" mark over it.
TEST_F(Canvas, BackgroundZeroIsAClearedCellShowingItsThing)
{
    Form1& canvas = openCanvas();
    Form2& tools = editor->tools();
    tools.Image2_Click(2);
    canvas.Image2_Click(7);
    QTest::mouseClick(tools.Command4, Qt::LeftButton); // the background layer
    tools.Image1_Click(0);
    click(canvas.stage, canvas.Image2[7]);
    EXPECT_EQ(canvas.Image1[7]->Tag, QStringLiteral("0"));
    EXPECT_FALSE(canvas.Image1[7]->hasPicture());
    EXPECT_FALSE(canvas.mark(7)->isVisible());
    const QImage shot = canvas.stage->grab().toImage();
    EXPECT_EQ(shot.pixel(7 * 32 + 16, 16), thing(2).pixel(16, 16));
}

// A click goes to the front-most picture that takes input, wherever that
// picture lies: one larger than its cell takes the clicks on the places of
// the cells it covers.
TEST_F(Canvas, AClickGoesToTheFrontMostPictureThatTakesInput)
{
    Form1& canvas = openCanvas();
    Form2& tools = editor->tools();
    QTemporaryDir elsewhere;
    const QString big = elsewhere.filePath(QStringLiteral("big.png"));
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(0x336699);
    ASSERT_TRUE(picture.save(big));
    editor->setChooser([&](QWidget*, ChooseMode) { return big; });
    {
        MessageBoxes boxes;
        tools.Image1_DblClick(4);
    }
    QTest::mouseClick(tools.Command4, Qt::LeftButton); // the background layer
    tools.Image1_Click(4);
    canvas.Image1_Click(26); // column 1, row 1: it covers cells 27, 51 and 52 too
    ASSERT_EQ(canvas.Image1[26]->box(), QSizeF(64, 64));

    tools.Image1_Click(3);
    click(canvas.stage, canvas.Image2[52]);
    EXPECT_EQ(canvas.Image1[26]->Tag, QStringLiteral("3"));
    EXPECT_EQ(canvas.Image1[52]->Tag, QStringLiteral("2"));

    // With the thing layer edited, the things in front take the clicks again.
    tools.Image1_Click(4);
    canvas.Image1_Click(26);
    QTest::mouseClick(tools.Command4, Qt::LeftButton);
    tools.Image2_Click(1);
    click(canvas.stage, canvas.Image2[52]);
    EXPECT_EQ(canvas.Image2[52]->Tag, QStringLiteral("-1"));
    EXPECT_EQ(canvas.Image2[26]->Tag, QStringLiteral("0"));
}

TEST_F(Canvas, ClosingTheCanvasEndsTheProgram)
{
    Form1& canvas = openCanvas();
    EXPECT_TRUE(endings.empty());
    canvas.close();
    EXPECT_EQ(endings, std::vector<int>{0});
}

} // namespace
