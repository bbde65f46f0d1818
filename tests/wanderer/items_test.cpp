// The item catalog and the bag file: reading propsinfo.txt into the shared
// catalog, filling the first bag cells from bag.txt, and how a damaged bag
// file reaches the player when LOAD is pressed.
#include "bag/gbag.h"
#include "flow/screens.h"
#include "session_fixture.h"
#include "start/gstart.h"
#include "world/gsub.h"
#include "world/session.h"

#include "common/core/elide.h"
#include "common/core/errors.h"
#include "common/core/fields.h"
#include "common/core/pictures.h"

#include "support/fixtures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QStringEncoder>
#include <QTimer>

#include <gtest/gtest.h>

using testing_support::DataTree;
using testing_support::FatalRecorder;

namespace {

// Turns text into the GBK bytes written to the data files; an encoder that is not valid fails the
// test here, where the cause is plain, rather than later as a garbled catalog.
QByteArray gbk(const QString& text)
{
    QStringEncoder encoder("GBK");
    EXPECT_TRUE(encoder.isValid());
    return encoder.encode(text);
}

// Six records, 0 to 5; record 4's tooltip has a comma, so it is quoted.
const QString Catalog = QStringLiteral("5\r\n"
                                       "0,\"空\",\"这一格是空的\"\r\n"
                                       "1,\"木剑\",\"一把木剑\"\r\n"
                                       "2,\"草药\",\"回复少许体力\"\r\n"
                                       "3,\"钥匙\",\"打开一扇门\"\r\n"
                                       "4,\"地图\",\"画着小镇，还有河流, 和桥\"\r\n"
                                       "5,\"灯笼\",\"照亮洞穴\"\r\n");

const QStringList Names = {QStringLiteral("空"),   QStringLiteral("木剑"), QStringLiteral("草药"),
                           QStringLiteral("钥匙"), QStringLiteral("地图"), QStringLiteral("灯笼")};
// Tips[k] is record k's tooltip in Catalog; record 0's tip is what an untouched bag cell shows,
// and record 4's keeps both its commas because the field is quoted.
const QStringList Tips = {QStringLiteral("这一格是空的"),
                          QStringLiteral("一把木剑"),
                          QStringLiteral("回复少许体力"),
                          QStringLiteral("打开一扇门"),
                          QStringLiteral("画着小镇，还有河流, 和桥"),
                          QStringLiteral("照亮洞穴")};

// Item k's picture is a solid colour of its own; "0.gif" is the emptied cell.
unsigned itemColour(int k)
{
    // The colours step by 0x100810 with no carry between channels for k from 0 to 5: k = 0 gives
    // 0x204060, k = 1 gives 0x304870, k = 5 gives 0x7068B0, so each item's colour is distinct.
    return 0x204060u + unsigned(k) * 0x100810u;
}

QRgb colourOf(const common::Sprite* sprite)
{
    // Only the top-left pixel is read, since every picture is one solid colour; the mask drops
    // alpha so the value compares with itemColour.
    return sprite->picture().toImage().pixel(0, 0) & 0xffffffu;
}

// Answers every message box that comes up with its OK button, keeping its
// text and how many buttons it offered.
class MessageBoxCloser {
public:
    MessageBoxCloser()
    {
        // The timer polls every 5 ms because a message box's exec() blocks the test, while the
        // timer still fires inside that box's own event loop.
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // A box that is not yet shown, or is already closing, is skipped, so each box is
            // recorded once.
            if (!box || !box->isVisible())
                return;
            // Text and button count are taken before the click, which closes the box.
            texts.push_back(box->text());
            buttonCounts.push_back(int(box->buttons().size()));
            // A box without an OK button is rejected instead, so exec() still returns and the test
            // cannot hang.
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->reject();
        });
        // Polling starts at construction and stops only when the closer is destroyed, so it must
        // be created before the call that shows a box.
        m_timer.start();
    }

    // One text per box answered, in the order they appeared; buttonCounts runs in step with it.
    QStringList texts;
    std::vector<int> buttonCounts;

private:
    QTimer m_timer;
};

// Every test gets a fresh data tree holding the six-record catalog, a 32 x 32 picture per item,
// and the background picture of an empty cell.
class ItemsTest : public testing_support::FreshSession {
protected:
    void SetUp() override
    {
        testing_support::FreshSession::SetUp();
        // The catalog is stored in GBK, as the game reads it.
        tree.write(QStringLiteral("bases/props/propsinfo.txt"), gbk(Catalog));
        for (int k = 0; k <= 5; ++k)
            tree.writePicture(QStringLiteral("bases/props/%1.gif").arg(k), 32, 32, itemColour(k));
        // The grey background that expectUntouched compares every unfilled cell with.
        tree.writePicture(QStringLiteral("bases/pic/1.jpg"), 32, 32, 0x808080);
    }

    void TearDown() override
    {
        Screen<GBag>::unload();
        // Lets deferred deletion of the unloaded screen finish before the next test builds its
        // own.
        testing_support::processEvents();
    }

    void writeBag(const QByteArray& bytes) { tree.write(QStringLiteral("data/savegames/bag.txt"), bytes); }

    // The absolute path that failure messages and error descriptions are expected to contain.
    QString bagPath() const { return tree.path(QStringLiteral("data/savegames/bag.txt")); }

    // The cell as the bag screen built it: empty Tag, tooltip of record 0,
    // the background picture 1.
    void expectUntouched(int j) const
    {
        const common::Sprite* cell = Screen<GBag>::get().Image1[j];
        EXPECT_EQ(cell->Tag, QString()) << "cell " << j;
        EXPECT_EQ(cell->toolTip(), Tips[0]) << "cell " << j;
        // Both sides are decoded through readPicture, so the comparison is pixel for pixel and not
        // affected by JPEG decoding differences.
        EXPECT_EQ(cell->picture().toImage(),
                  common::readPicture(tree.path(QStringLiteral("bases/pic/1.jpg")))->toImage())
            << "cell " << j;
    }

    void expectHolds(int j, int item) const
    {
        const common::Sprite* cell = Screen<GBag>::get().Image1[j];
        EXPECT_EQ(cell->Tag, QString::number(item)) << "cell " << j;
        EXPECT_EQ(colourOf(cell), itemColour(item)) << "cell " << j;
        EXPECT_EQ(cell->toolTip(), Tips[item]) << "cell " << j;
        // The item is the session's; the screen only shows it.
        const world::BagCell held = world::session().Bag.cell(j);
        EXPECT_EQ(held.Tag, cell->Tag) << "cell " << j;
        EXPECT_EQ(held.ToolTip, cell->toolTip()) << "cell " << j;
        EXPECT_EQ(held.Picture.toImage(), cell->picture().toImage()) << "cell " << j;
    }

    DataTree tree;
};

TEST_F(ItemsTest, CatalogFirstFieldIsTheHighestIndex)
{
    // The first field is the highest index, not a count: "3" asks for records 0 to 3.
    tree.write(
        QStringLiteral("bases/props/propsinfo.txt"),
        gbk(QStringLiteral("3\n0,\"空\",\"空的\"\n1,\"木剑\",\"剑\"\n2,\"草药\",\"药\"\n7,\"钥匙\",\"开门, 开箱\"\n")));
    // An empty result means success; a failure comes back as a GameError.
    ASSERT_FALSE(GSub::LoadItemCatalog());
    ASSERT_EQ(world::session().ItemMaxIndex(), 3);
    // Highest index 3 gives four records.
    ASSERT_EQ(world::session().ItemCatalog.size(), 4u);
    EXPECT_EQ(world::session().ItemCatalog[3].Id, 7); // stored as read, not checked against the index
    EXPECT_EQ(world::session().ItemCatalog[3].Name, QStringLiteral("钥匙"));
    // The quoted field keeps its comma instead of being split into a fourth field.
    EXPECT_EQ(world::session().ItemCatalog[3].TipText, QStringLiteral("开门, 开箱"));
    EXPECT_EQ(world::session().ItemCatalog[1].Name, QStringLiteral("木剑"));

    // A later load replaces the whole catalog, also with fewer records.
    tree.write(QStringLiteral("bases/props/propsinfo.txt"), gbk(QStringLiteral("0\n0,\"无\",\"没有东西\"\n")));
    ASSERT_FALSE(GSub::LoadItemCatalog());
    EXPECT_EQ(world::session().ItemMaxIndex(), 0);
    ASSERT_EQ(world::session().ItemCatalog.size(), 1u);
    EXPECT_EQ(world::session().ItemCatalog[0].Name, QStringLiteral("无"));
    EXPECT_EQ(world::session().ItemCatalog[0].TipText, QStringLiteral("没有东西"));
}

TEST_F(ItemsTest, DamagedCatalogFailsNamingTheFile)
{
    struct Case {
        const char* name;
        std::optional<QByteArray> content; // nothing: the file is missing
        int number;
    };
    // "ends before the last record" promises records 0 to 3 but the third line stops after two
    // fields; 40000 does not fit in 16 signed bits, while -1 fits but is no valid highest index.
    const Case cases[] = {
        {"missing", std::nullopt, common::ErrFileNotFound},
        {"ends before the last record", QByteArray("3\n0,a,b\n1,c,d\n2,e\n"), common::ErrInputPastEnd},
        {"empty", QByteArray(""), common::ErrInputPastEnd},
        {"highest index not a number", QByteArray("three\n0,a,b\n"), common::ErrTypeMismatch},
        {"negative highest index", QByteArray("-1\n"), common::ErrSubscriptOutOfRange},
        {"highest index beyond 16 bits", QByteArray("40000\n"), common::ErrOverflow},
        {"record id not a number", QByteArray("1\n0,a,b\nx,c,d\n"), common::ErrTypeMismatch},
    };
    const QString path = tree.path(QStringLiteral("bases/props/propsinfo.txt"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A good catalog first, to see what a failure leaves behind.
        tree.write(QStringLiteral("bases/props/propsinfo.txt"), gbk(Catalog));
        // Loading a good catalog first shows what each failure leaves behind.
        ASSERT_FALSE(GSub::LoadItemCatalog());
        if (c.content)
            tree.write(QStringLiteral("bases/props/propsinfo.txt"), *c.content);
        else
            tree.remove(QStringLiteral("bases/props/propsinfo.txt"));
        const std::optional<common::GameError> error = GSub::LoadItemCatalog();
        ASSERT_TRUE(error) << "no failure";
        EXPECT_EQ(error->number(), c.number);
        // The description names the full path of the catalog file.
        EXPECT_TRUE(error->description().contains(path)) << error->what();
        // Whatever is left, the highest index and the array agree.
        EXPECT_EQ(world::session().ItemCatalog.size(), std::size_t(world::session().ItemMaxIndex()) + 1);
    }
}

// A tip of a megabyte from a damaged catalog: the bag's cells show its
// start and its length, never all of it.
TEST_F(ItemsTest, AHugeTipIsCutInTheBagsTooltips)
{
    // Each 'x' is one byte in GBK, so the tip stays 16 bytes under the field reader's limit and is
    // read whole.
    const QString huge(int(common::FieldReader::maxFieldBytes) - 16, QLatin1Char('x'));
    tree.write(QStringLiteral("bases/props/propsinfo.txt"),
               gbk(QStringLiteral("1\n0,\"空\",\"%1\"\n1,\"木剑\",\"%1\"\n").arg(huge)));
    // Count 1, then item id 1: cell 0 holds item 1, and every other cell shows record 0's tip,
    // which is just as long.
    writeBag("1, 1\r\n");
    const auto failure = GSub::LoadBag(GStart::BuildBagScreen);
    ASSERT_FALSE(failure) << failure->error.what();
    ASSERT_EQ(world::session().ItemCatalog[1].TipText, huge);
    // Cell 0 shows item 1's tip; cells 1 and the last show record 0's.
    for (int j : {0, 1, GBag::CellCount - 1}) {
        SCOPED_TRACE(j);
        const QString tip = Screen<GBag>::get().Image1[j]->toolTip();
        // At most the shown-text limit plus room for the suffix that gives the full length.
        EXPECT_LE(tip.size(), common::ShownTextChars + 20);
        EXPECT_TRUE(tip.startsWith(QStringLiteral("xxx")));
        EXPECT_TRUE(tip.endsWith(QStringLiteral("（共 %1 个字符）").arg(huge.size()))) << tip.toStdString();
    }
}

TEST_F(ItemsTest, BagFillsFirstCellsInOrderWithoutShowingTheScreen)
{
    // Count 2, then ids 5 and 1: cell 0 gets item 5 and cell 1 gets item 1.
    writeBag("2, 5, 1\r\n");
    // LOAD before the map screen was ever opened: no catalog yet.
    ASSERT_TRUE(world::session().ItemCatalog.empty());
    ASSERT_FALSE(Screen<GBag>::exists());

    // The catalog is read on demand, because nothing loaded it before.
    ASSERT_FALSE(GSub::LoadBag(GStart::BuildBagScreen));

    EXPECT_EQ(world::session().ItemCatalog.size(), 6u);
    ASSERT_TRUE(Screen<GBag>::exists());
    // The screen is built so its cells can be filled, but it is not shown.
    EXPECT_FALSE(Screen<GBag>::get().isVisible());
    expectHolds(0, 5);
    expectHolds(1, 1);
    for (int j = 2; j < GBag::CellCount; ++j)
        expectUntouched(j);
}

TEST_F(ItemsTest, BagWithNothingToLoadLeavesTheScreenUnbuilt)
{
    // A count of zero or below loads nothing; any lines after it are ignored and no bag screen is
    // built.
    for (const QByteArray& content : {QByteArray("0\n"), QByteArray("0\n3\n"), QByteArray("-2\n4\n")}) {
        SCOPED_TRACE(content.toStdString());
        writeBag(content);
        EXPECT_FALSE(GSub::LoadBag(GStart::BuildBagScreen));
        EXPECT_FALSE(Screen<GBag>::exists());
    }
}

TEST_F(ItemsTest, BagIdsAreWrittenPlainlyWhateverTheirForm)
{
    // " 05", a quoted "3" and "4.0" are read as 5, 3 and 4; a value with a real fraction such as
    // 2.5 is rejected in a later test.
    writeBag("3\n 05\n\"3\"\n4.0\n");
    ASSERT_FALSE(GSub::LoadBag(GStart::BuildBagScreen));
    expectHolds(0, 5);
    expectHolds(1, 3);
    expectHolds(2, 4);
}

TEST_F(ItemsTest, ShortBagFileFillsWhatItHoldsThenFails)
{
    // Count 3 but only two ids: cells 0 and 1 are filled before the read runs past the end.
    writeBag("3\n2\n4\n");
    const std::optional<GSub::BagLoadFailure> failure = GSub::LoadBag(GStart::BuildBagScreen);
    ASSERT_TRUE(failure) << "no failure";
    // The failure is marked as coming from the bag file, unlike a catalog failure.
    EXPECT_TRUE(failure->inBagFile);
    EXPECT_EQ(failure->error.number(), common::ErrInputPastEnd);
    EXPECT_TRUE(failure->error.description().contains(bagPath())) << failure->error.what();
    expectHolds(0, 2);
    expectHolds(1, 4);
    expectUntouched(2);
}

TEST_F(ItemsTest, DamagedBagFileIsReportedAndTheGameGoesOn)
{
    struct Case {
        const char* name;
        QByteArray content; // empty: no bag file
        int filledBefore;   // cells filled before the failing item
        QString problem;    // part of the message
    };
    // filledBefore counts the ids that load before the bad one: 6 is above the highest index 5;
    // and in the picture case ids 5 and 2 load, then 3 fails because its picture was removed.
    const Case cases[] = {
        {"missing file", QByteArray(), 0, QStringLiteral("找不到背包文件")},
        {"count above 24",
         QByteArray("25\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n"), 0,
         QStringLiteral("最多只能放 24 件")},
        {"count not a number", QByteArray("two\n1\n2\n"), 0, QStringLiteral("“two”不是数字")},
        {"fewer ids than the count", QByteArray("3\n2\n4\n"), 2, QStringLiteral("却只列出了 2 个")},
        {"id not a number", QByteArray("3\n3\nsword\n1\n"), 1, QStringLiteral("“sword”不是整数")},
        {"id a fraction", QByteArray("1\n2.5\n"), 0, QStringLiteral("“2.5”不是整数")},
        {"id above the catalog", QByteArray("2\n1\n6\n"), 1, QStringLiteral("不在物品目录中")},
        {"negative id", QByteArray("2\n1\n-1\n"), 1, QStringLiteral("不在物品目录中")},
        {"id without a picture", QByteArray("3\n5\n2\n3\n"), 2, QStringLiteral("没有物品图片")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no bag screen, since a case that fails before filling may never
        // build one.
        Screen<GBag>::unload();
        testing_support::processEvents();
        // The picture is put back every round because one case removes it.
        tree.writePicture(QStringLiteral("bases/props/3.gif"), 32, 32, itemColour(3));
        if (QByteArray(c.name) == "id without a picture")
            tree.remove(QStringLiteral("bases/props/3.gif"));
        if (c.content.isEmpty())
            tree.remove(QStringLiteral("data/savegames/bag.txt"));
        else
            writeBag(c.content);

        FatalRecorder fatal;
        MessageBoxCloser closer;
        // The failure is shown to the player as a message, not passed to the fatal-failure path,
        // and the call reports false.
        EXPECT_FALSE(GStart::LoadBagForPlayer());
        EXPECT_TRUE(fatal.failures().empty());
        ASSERT_EQ(closer.texts.size(), 1);
        // Only an OK button: the player can acknowledge the problem but has no other choice.
        EXPECT_EQ(closer.buttonCounts.at(0), 1); // OK only
        EXPECT_TRUE(closer.texts[0].contains(bagPath())) << closer.texts[0].toStdString();
        EXPECT_TRUE(closer.texts[0].contains(c.problem)) << closer.texts[0].toStdString();

        if (c.filledBefore == 0) {
            // When nothing was filled, the screen may not exist at all; if it does, cell 0 must be
            // untouched.
            if (Screen<GBag>::exists())
                expectUntouched(0);
        } else {
            // Cells before the bad id keep their items, and the cell where it failed stays
            // untouched.
            for (int j = 0; j < c.filledBefore; ++j)
                EXPECT_FALSE(Screen<GBag>::get().Image1[j]->Tag.isEmpty()) << "cell " << j;
            expectUntouched(c.filledBefore);
        }
    }

    // The game is still running: a sound bag file now loads as usual.
    tree.writePicture(QStringLiteral("bases/props/3.gif"), 32, 32, itemColour(3));
    // Ids 3 and 1 go to cells 0 and 1, now that 3.gif exists again.
    writeBag("2\n3\n1\n");
    MessageBoxCloser closer;
    EXPECT_TRUE(GStart::LoadBagForPlayer());
    EXPECT_TRUE(closer.texts.isEmpty());
    expectHolds(0, 3);
    expectHolds(1, 1);
}

TEST_F(ItemsTest, BrokenCatalogOnLoadIsNoBagFileProblem)
{
    // The installation itself is broken: the failure goes to the
    // unhandled-failure rule instead of being shown as a bag problem.
    writeBag("1\n2\n");
    // Without propsinfo.txt, loading the bag cannot read the catalog it needs.
    tree.remove(QStringLiteral("bases/props/propsinfo.txt"));
    MessageBoxCloser closer;
    FatalRecorder fatal;
    EXPECT_FALSE(GStart::LoadBagForPlayer());
    // Exactly one failure reaches the fatal-failure recorder, and no message box is shown.
    ASSERT_EQ(fatal.failures().size(), 1u) << "no failure";
    const common::GameError& error = fatal.failures()[0];
    EXPECT_EQ(error.number(), common::ErrFileNotFound);
    EXPECT_TRUE(error.description().contains(QStringLiteral("propsinfo.txt"))) << error.what();
    EXPECT_TRUE(closer.texts.isEmpty());
    EXPECT_FALSE(Screen<GBag>::exists());
}

} // namespace
