// The bag screen: its construction, clicks on cells and labels through the
// real widgets, delete and close, the modal display and the entry movement.
#include "bag/gbag.h"
#include "flow/screens.h"
#include "map/map1.h"
#include "session_fixture.h"
#include "start/gstart.h"
#include "world/gsub.h"
#include "world/session.h"

#include "common/core/errors.h"
#include "common/core/pictures.h"

#include "support/fixtures.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QStringEncoder>
#include <QTest>

#include <gtest/gtest.h>

using testing_support::DataTree;
using testing_support::FatalRecorder;

namespace {

// Encodes text for the game's item catalog; the EXPECT makes a Qt build without a GBK codec fail
// the test at this call rather than write a catalog in some other encoding.
QByteArray gbk(const QString& text)
{
    QStringEncoder encoder("GBK");
    EXPECT_TRUE(encoder.isValid());
    return encoder.encode(text);
}

const QStringList Names = {QStringLiteral("空"),   QStringLiteral("木剑"), QStringLiteral("草药"),
                           QStringLiteral("钥匙"), QStringLiteral("地图"), QStringLiteral("灯笼")};
const QStringList Tips
    = {QStringLiteral("这一格是空的"), QStringLiteral("一把木剑"),       QStringLiteral("回复少许体力"),
       QStringLiteral("打开一扇门"),   QStringLiteral("画着小镇和河流"), QStringLiteral("照亮洞穴")};

// A distinct colour per catalog record, so a cell's picture shows which record it holds: k = 0
// gives 0x204060, k = 1 gives 0x304870, k = 5 gives 0x709890.
unsigned itemColour(int k)
{
    return 0x204060u + unsigned(k) * 0x100810u;
}

// Reads the top-left pixel and masks off alpha, so it compares directly with itemColour's 24-bit
// values.
QRgb colourOf(const common::Sprite* sprite)
{
    return sprite->picture().toImage().pixel(0, 0) & 0xffffffu;
}

const QString Selected = QStringLiteral("当前选择：");

// Each test starts from a fresh session and a temporary data tree that holds a six-record catalog,
// a plain picture per record and the grey empty-cell picture.
class BagTest : public testing_support::FreshSession {
protected:
    void SetUp() override
    {
        testing_support::FreshSession::SetUp();
        // The first line holds 5 and six records follow, numbered 0 to 5, each as
        // number,"name","tooltip" with CRLF endings.
        QString catalog = QStringLiteral("5\r\n");
        for (int k = 0; k <= 5; ++k)
            catalog += QStringLiteral("%1,\"%2\",\"%3\"\r\n").arg(k).arg(Names[k], Tips[k]);
        tree.write(QStringLiteral("bases/props/propsinfo.txt"), gbk(catalog));
        for (int k = 0; k <= 5; ++k)
            tree.writePicture(QStringLiteral("bases/props/%1.gif").arg(k), 32, 32, itemColour(k));
        // The empty-cell picture, 1.jpg, is grey so it cannot be mistaken for any item colour.
        tree.writePicture(QStringLiteral("bases/pic/1.jpg"), 32, 32, 0x808080);
    }

    // Both screens are unloaded so the next test builds them again against its own tree;
    // processEvents lets deferred deletions run before the tree is removed.
    void TearDown() override
    {
        Screen<GBag>::unload();
        Screen<map1>::unload();
        testing_support::processEvents();
    }

    // The bag screen shown, its entry movement finished, with the bag file
    // "2, 5, 1" loaded.
    GBag& loadedAndShown()
    {
        // The test expectations below put record 5 in cell 0 and record 1 in cell 1; the other 22
        // cells stay empty.
        tree.write(QStringLiteral("data/savegames/bag.txt"), "2\r\n5\r\n1\r\n");
        EXPECT_FALSE(GSub::LoadBag(GStart::BuildBagScreen));
        GBag& bag = Screen<GBag>::get();
        // The entry movement is finished before showing, so the bag is already in its resting
        // place when tests click it.
        finishEntry(bag);
        bag.show();
        return bag;
    }

    // A cell of the bag given another id by hand, its picture and tooltip
    // kept; the bag screen shows it.
    static void putTag(int i, const QString& tag)
    {
        // Reads the cell, changes only its Tag and writes it back, so the picture and tooltip stay
        // those of the previous item.
        world::BagCell cell = world::session().Bag.cell(i);
        cell.Tag = tag;
        world::session().Bag.put(i, cell);
    }

    static void finishEntry(GBag& bag)
    {
        // Calls the tick directly instead of waiting for the timer; the 1000 cap ends the loop
        // even if the timer never turns itself off.
        for (int i = 0; i < 1000 && bag.Timer1->isEnabled(); ++i)
            bag.Timer1_Timer();
    }

    // A real left click in the middle of an item, through the stage's viewport.
    static void click(GBag& bag, const QGraphicsItem* item)
    {
        // The item's centre is taken to scene coordinates and then to viewport pixels, so the
        // click is hit-tested by the view the way a mouse click is.
        const QPointF centre = item->mapToScene(item->boundingRect().center());
        QTest::mouseClick(bag.stage->viewport(), Qt::LeftButton, Qt::NoModifier, bag.stage->mapFromScene(centre));
    }

    QImage backgroundPicture() const
    {
        // Compares against the picture as the game's own reader decodes it, not the colour that
        // was written, so the expected image and the cell's image are decoded the same way.
        return common::readPicture(tree.path(QStringLiteral("bases/pic/1.jpg")))->toImage();
    }

    DataTree tree;
};

TEST_F(BagTest, ConstructionLaysOutCellsAndLabels)
{
    // The catalog has to be loaded before the bag screen is built; without it construction fails,
    // as the next test checks.
    ASSERT_FALSE(GSub::LoadItemCatalog());
    GBag& bag = Screen<GBag>::get();

    EXPECT_TRUE(bag.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(bag.size(), QSize(416, 333));
    EXPECT_FALSE(bag.isVisible());
    ASSERT_EQ(bag.Image1.size(), 24u);
    for (int i = 0; i < 24; ++i) {
        SCOPED_TRACE(i);
        const common::Sprite* cell = bag.Image1[i];
        // Six columns and four rows, 64 apart from (32, 32): cell 7 sits at (96, 96) and cell 23
        // at (352, 224).
        EXPECT_EQ(cell->scenePos(), QPointF(32 + 64 * (i % 6), 32 + 64 * (i / 6)));
        EXPECT_EQ(cell->box(), QSizeF(32, 32));
        EXPECT_FALSE(cell->stretch());
        EXPECT_TRUE(cell->isVisible());
        EXPECT_EQ(cell->Tag, QString());
        EXPECT_EQ(cell->toolTip(), Tips[0]);
        EXPECT_EQ(cell->picture().toImage(), backgroundPicture());
    }
    struct Label {
        const common::TextItem* item;
        QPointF pos;
        QSizeF box;
        QString text;
    };
    const Label labels[] = {
        {bag.Label1, {344, 0}, {64, 22}, QStringLiteral("关闭背包")},
        {bag.Label2, {16, 296}, {49, 25}, QStringLiteral("删除")},
        {bag.Label3, {96, 288}, {113, 41}, QStringLiteral("Label3")},
    };
    for (const Label& label : labels) {
        SCOPED_TRACE(label.text.toStdString());
        EXPECT_EQ(label.item->scenePos(), label.pos);
        EXPECT_EQ(label.item->box(), label.box);
        EXPECT_EQ(label.item->text(), label.text);
        EXPECT_TRUE(label.item->background().has_value()); // opaque
    }
    // The entry movement starts at construction, before the screen is shown.
    EXPECT_TRUE(bag.Timer1->isEnabled());
    EXPECT_EQ(bag.Timer1->interval(), 10);
    EXPECT_EQ(world::session().SelectedBagSlot, 0);
}

TEST_F(BagTest, ConstructionFailsWithoutCatalogOrCellPicture)
{
    struct Case {
        const char* name;
        bool loadCatalog;
        bool removePicture;
        int number;
        QString names;
    };
    // Without a catalog the build fails on a missing catalog record; with a catalog but without
    // 1.jpg it fails when reading the empty-cell picture.
    const Case cases[] = {
        {"no catalog yet", false, false, common::ErrSubscriptOutOfRange, QStringLiteral("物品目录")},
        {"no background picture 1", true, true, common::ErrFileNotFound, QStringLiteral("1.jpg")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The session is reset for each case, so the first case never sees a catalog that a
        // previous case loaded.
        world::session().reset();
        if (c.loadCatalog) {
            ASSERT_FALSE(GSub::LoadItemCatalog());
        }
        if (c.removePicture)
            tree.remove(QStringLiteral("bases/pic/1.jpg"));
        try {
            Screen<GBag>::get();
            ADD_FAILURE() << "built";
        } catch (const common::GameError& error) {
            EXPECT_EQ(error.number(), c.number);
            EXPECT_TRUE(error.description().contains(c.names)) << error.what();
        }
        // A construction that throws leaves no screen behind, so the next get() tries again.
        EXPECT_FALSE(Screen<GBag>::exists());
    }
}

TEST_F(BagTest, ClickingCellsSelectsAndNamesTheItem)
{
    GBag& bag = loadedAndShown();
    EXPECT_EQ(bag.Label3->text(), QStringLiteral("Label3"));

    const struct {
        int cell;
        int record;
    } clicks[] = {{1, 1}, {0, 5}, {10, 0}, {23, 0}, {1, 1}};
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.cell);
        click(bag, bag.Image1[c.cell]);
        EXPECT_EQ(world::session().SelectedBagSlot, c.cell);
        EXPECT_EQ(bag.Label3->text(), Selected + Names[c.record]);
    }
    // Nothing else marks the selection.
    EXPECT_FALSE(bag.Image1[1]->border());
}

TEST_F(BagTest, CellTagIsReadLeniently)
{
    GBag& bag = loadedAndShown();
    // Judging by the expected records, the leading number of the Tag is read and a half is rounded
    // to the even neighbour: "2.5" to 2, "3.5" to 4, ".5" to 0; text that gives no number counts
    // as 0.
    const struct {
        const char* tag;
        int record;
    } cases[] = {
        {"3abc", 3}, {"2.5", 2}, {"3.5", 4}, {"4.5e0", 4}, {" 1", 1}, {"-0.4", 0},
        {"abc", 0},  {"", 0},    {".5", 0},  {"1e0x", 1},  {"+5", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        putTag(7, QString::fromUtf8(c.tag));
        click(bag, bag.Image1[7]);
        EXPECT_EQ(bag.Label3->text(), Selected + Names[c.record]);
    }

    // A Tag beyond the catalog has no record: the click fails unhandled after
    // selecting the cell, and the caption stays.
    for (const char* tag : {"6", "-1", "1e9"}) {
        SCOPED_TRACE(tag);
        // Clicking cell 0 (record 5) first sets the caption that the failing click must leave
        // unchanged.
        click(bag, bag.Image1[0]);
        putTag(8, QString::fromUtf8(tag));
        FatalRecorder fatal;
        click(bag, bag.Image1[8]);
        ASSERT_EQ(fatal.failures().size(), 1u);
        EXPECT_EQ(fatal.failures()[0].number(), common::ErrSubscriptOutOfRange);
        EXPECT_EQ(world::session().SelectedBagSlot, 8);
        EXPECT_EQ(bag.Label3->text(), Selected + Names[5]);
    }
}

TEST_F(BagTest, DeleteBeforeAnyClickEmptiesCellZero)
{
    GBag& bag = loadedAndShown();
    // SelectedBagSlot starts at 0, so a delete before any click hits cell 0; the caption is not
    // touched.
    click(bag, bag.Label2);

    const common::Sprite* cell = bag.Image1[0];
    EXPECT_EQ(cell->Tag, QString());
    EXPECT_EQ(colourOf(cell), itemColour(0));
    EXPECT_EQ(cell->toolTip(), Tips[5]); // the deleted item's tooltip stays
    EXPECT_EQ(bag.Label3->text(), QStringLiteral("Label3"));
    EXPECT_EQ(bag.Image1[1]->Tag, QStringLiteral("1"));

    // The emptied cell now names record 0.
    click(bag, bag.Image1[0]);
    EXPECT_EQ(bag.Label3->text(), Selected + Names[0]);
}

TEST_F(BagTest, DeleteEmptiesOnlyTheSelectedCell)
{
    GBag& bag = loadedAndShown();
    // Selecting cell 1 first makes the delete act on it and leaves cell 0 holding its record 5.
    click(bag, bag.Image1[1]);
    click(bag, bag.Label2);

    EXPECT_EQ(bag.Image1[1]->Tag, QString());
    EXPECT_EQ(colourOf(bag.Image1[1]), itemColour(0));
    EXPECT_EQ(bag.Image1[1]->toolTip(), Tips[1]);
    EXPECT_EQ(bag.Label3->text(), Selected + Names[1]); // no new caption
    EXPECT_EQ(bag.Image1[0]->Tag, QStringLiteral("5"));
    EXPECT_EQ(colourOf(bag.Image1[0]), itemColour(5));

    // Deleting again changes nothing more; clicking the cell names record 0.
    click(bag, bag.Label2);
    click(bag, bag.Image1[1]);
    EXPECT_EQ(bag.Label3->text(), Selected + Names[0]);

    // Without the emptied-cell picture the delete fails unhandled and the
    // cell keeps its item.
    click(bag, bag.Image1[0]);
    // Without 0.gif the empty-cell picture for a deleted item cannot be read, so the delete fails
    // before the cell is changed.
    tree.remove(QStringLiteral("bases/props/0.gif"));
    FatalRecorder fatal;
    click(bag, bag.Label2);
    ASSERT_EQ(fatal.failures().size(), 1u);
    EXPECT_EQ(fatal.failures()[0].number(), common::ErrFileNotFound);
    EXPECT_EQ(bag.Image1[0]->Tag, QStringLiteral("5"));
}

TEST_F(BagTest, CloseHidesAndShowingAgainKeepsEverything)
{
    GBag& bag = loadedAndShown();
    click(bag, bag.Image1[1]);
    click(bag, bag.Label2);
    // Cell 0 is selected last, so after reopening the selection is 0 and the caption names record
    // 5.
    click(bag, bag.Image1[0]);
    const QPoint place = bag.pos();

    // The close command only hides the screen; the same instance, its position and its cells
    // survive.
    click(bag, bag.Label1);
    EXPECT_FALSE(bag.isVisible());
    ASSERT_TRUE(Screen<GBag>::exists());
    testing_support::processEvents();

    GBag& again = Screen<GBag>::get();
    EXPECT_EQ(&again, &bag);
    again.show();
    EXPECT_EQ(again.pos(), place);
    EXPECT_EQ(world::session().SelectedBagSlot, 0);
    EXPECT_EQ(again.Label3->text(), Selected + Names[5]);
    EXPECT_EQ(again.Image1[0]->Tag, QStringLiteral("5"));
    EXPECT_EQ(again.Image1[1]->Tag, QString());
    EXPECT_EQ(colourOf(again.Image1[1]), itemColour(0));
}

TEST_F(BagTest, BAndEscCloseTheBagOtherKeysAndRepeatsDoNot)
{
    struct KeyCase {
        const char* name;
        Qt::Key key;
        bool autoRepeat;
        bool closes;
    };
    const KeyCase cases[] = {
        {"B", Qt::Key_B, false, true},
        {"Esc", Qt::Key_Escape, false, true},
        {"a held B repeating", Qt::Key_B, true, false},
        {"W", Qt::Key_W, false, false},
        {"Enter", Qt::Key_Return, false, false},
    };
    GBag& bag = loadedAndShown();
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        bag.show();
        ASSERT_TRUE(bag.isVisible());
        // An auto-repeating B must not close the bag; only a fresh press does.
        if (c.autoRepeat) {
            // QTest's key helpers never mark a repeat; the window system does.
            QKeyEvent repeat(QEvent::KeyPress, c.key, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(bag.stage, &repeat);
        } else {
            QTest::keyPress(bag.stage, c.key);
        }
        EXPECT_EQ(bag.isVisible(), !c.closes);
    }
}

TEST_F(BagTest, LoadAgainRefillsFirstCellsOnly)
{
    GBag& bag = loadedAndShown();
    auto snapshot = [&bag] {
        std::vector<std::tuple<QString, QString, QRgb>> cells;
        for (const common::Sprite* cell : bag.Image1)
            cells.emplace_back(cell->Tag, cell->toolTip(), colourOf(cell));
        return cells;
    };
    const auto once = snapshot();
    // Loading the same bag file a second time leaves every cell exactly as it was.
    ASSERT_FALSE(GSub::LoadBag(GStart::BuildBagScreen));
    EXPECT_EQ(snapshot(), once);

    // Empty a loaded cell and fill a later one by hand, then load again.
    click(bag, bag.Image1[0]);
    click(bag, bag.Label2);
    // Cell 4 gets a record by hand; because the bag file names only two cells, a reload refills
    // cells 0 and 1 and leaves cell 4 alone.
    putTag(4, QStringLiteral("3"));
    click(bag, bag.Image1[4]);
    const QString caption = bag.Label3->text();
    ASSERT_FALSE(GSub::LoadBag(GStart::BuildBagScreen));

    auto expected = once;
    std::get<0>(expected[4]) = QStringLiteral("3");
    // Cell 0 is refilled with record 5 and cell 4 keeps the hand-set tag together with the old
    // tooltip and picture, while the caption and selection stay unchanged.
    EXPECT_EQ(snapshot(), expected);
    EXPECT_EQ(bag.Label3->text(), caption);
    EXPECT_EQ(world::session().SelectedBagSlot, 4);
}

TEST_F(BagTest, ShowModalWaitsForCloseWhileOtherTimersRun)
{
    ASSERT_FALSE(GSub::LoadItemCatalog());
    GBag& bag = Screen<GBag>::get();
    int ticks = 0;
    bool modalWhileShown = false;
    // Another window's timer: it keeps firing during the modal display and,
    // at its third tick, clicks the close command.
    QWidget other;
    // The timer fires every millisecond and belongs to a different widget, so it shows that events
    // keep being handled while showModal blocks.
    common::Timer otherTimer(
        1,
        [&] {
            if (++ticks == 3) {
                modalWhileShown = bag.isVisible() && QApplication::activeModalWidget() == &bag;
                click(bag, bag.Label1);
            }
        },
        &other);
    otherTimer.setEnabled(true);

    // Blocks until the close command at tick 3 hides the bag; a timer that was stopped would leave
    // the test hanging here.
    bag.showModal();

    EXPECT_GE(ticks, 3);
    EXPECT_TRUE(modalWhileShown);
    EXPECT_FALSE(bag.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    otherTimer.setEnabled(false);
}

TEST_F(BagTest, EntryMovementRisesIntoPlaceOverThePrimaryScreen)
{
    ASSERT_FALSE(GSub::LoadItemCatalog());
    GBag& bag = Screen<GBag>::get();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Twips are fifteen per pixel and 4995 is the bag's 333-pixel height in twips; on a screen at
    // y 0 that is 600 high, the centre is (9000 - 4995) / 2 = 2002.5.
    const double centre = screen.y() * 15.0 + (screen.height() * 15.0 - 4995) / 2;

    EXPECT_GT(bag.topTwips(), centre); // starts below its place
    EXPECT_EQ(bag.x(), screen.x() + (screen.width() - 416) / 2);
    int ticks = 0;
    while (bag.Timer1->isEnabled() && ticks < 1000) {
        const int before = bag.topTwips();
        bag.Timer1_Timer();
        ++ticks;
        // Each tick raises the bag by exactly 10 twips, and its pixel y is the rounded twip value
        // divided by 15.
        ASSERT_EQ(bag.topTwips(), before - 10);
        EXPECT_EQ(bag.y(), qRound(bag.topTwips() / 15.0));
        if (bag.Timer1->isEnabled()) {
            EXPECT_GE(bag.topTwips(), centre);
        }
    }
    EXPECT_GT(ticks, 1);
    EXPECT_FALSE(bag.Timer1->isEnabled());
    // The movement stops on the first tick that passes the centre, so the bag ends at most 10
    // twips above it.
    EXPECT_LT(bag.topTwips(), centre);
    EXPECT_GE(bag.topTwips(), centre - 10);
}

TEST_F(BagTest, EntryMovementCentresOverTheMapScreen)
{
    // Just enough of a data tree for the map screen to be built.
    tree.writePicture(QStringLiteral("bases/man/u3.gif"), 32, 32, 0x0000ff);
    map1& map = Screen<map1>::get();
    map.move(50, 40);

    GBag& bag = Screen<GBag>::get();
    // Centred on the map screen instead: 9000 twips is the map's 600-pixel height, which puts the
    // centre at 600 + 2002.5 = 2602.5 twips, and the bag's x is 50 + 192 = 242.
    const double centre = 40 * 15.0 + (9000 - 4995) / 2.0;
    EXPECT_EQ(bag.x(), 50 + (800 - 416) / 2);
    EXPECT_GT(bag.topTwips(), centre);
    finishEntry(bag);
    EXPECT_FALSE(bag.Timer1->isEnabled());
    EXPECT_LT(bag.topTwips(), centre);
    EXPECT_GE(bag.topTwips(), centre - 10);
}

} // namespace
