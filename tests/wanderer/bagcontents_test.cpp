// The bag's contents in the session, with no bag screen: what each change
// leaves in the cells, who is told, and what a reset leaves.
#include "session_fixture.h"
#include "world/bagcontents.h"
#include "world/session.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <vector>

namespace {

QPixmap solid(QRgb colour)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(colour);
    return QPixmap::fromImage(image);
}

QRgb colourOf(const world::BagCell& cell)
{
    return cell.Picture.toImage().pixel(0, 0);
}

using BagContentsTest = testing_support::FreshSession;

TEST_F(BagContentsTest, ChangesLeaveTheCellsAsTheScreenShowsThem)
{
    world::BagContents& bag = world::session().Bag;
    const QPixmap background = solid(qRgb(128, 128, 128));
    const QPixmap emptied = solid(qRgb(0, 0, 0));
    bag.setUp(background, QStringLiteral("空"));
    bag.put(0, {QStringLiteral("5"), QStringLiteral("灯笼"), solid(qRgb(255, 0, 0))});
    bag.put(1, {QStringLiteral("1"), QStringLiteral("木剑"), solid(qRgb(0, 255, 0))});
    bag.empty(1, emptied);

    const struct {
        int cell;
        const char* tag;
        QString toolTip;
        QRgb colour;
    } expected[] = {
        {0, "5", QStringLiteral("灯笼"), qRgb(255, 0, 0)},
        {1, "", QStringLiteral("木剑"), qRgb(0, 0, 0)}, // the deleted item's tooltip stays
        {2, "", QStringLiteral("空"), qRgb(128, 128, 128)},
        {23, "", QStringLiteral("空"), qRgb(128, 128, 128)},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.cell);
        const world::BagCell cell = bag.cell(e.cell);
        EXPECT_EQ(cell.Tag, QString::fromLatin1(e.tag));
        EXPECT_EQ(cell.ToolTip, e.toolTip);
        EXPECT_EQ(colourOf(cell), e.colour);
    }

    // Indexes beyond the 24 cells hold nothing and take nothing.
    for (int outside : {-1, 24, 1000}) {
        SCOPED_TRACE(outside);
        bag.put(outside, {QStringLiteral("3"), QStringLiteral("x"), background});
        bag.empty(outside, emptied);
        EXPECT_TRUE(bag.cell(outside).Tag.isEmpty());
        EXPECT_TRUE(bag.cell(outside).Picture.isNull());
    }
    EXPECT_EQ(bag.cell(0).Tag, QStringLiteral("5"));
}

TEST_F(BagContentsTest, TheWatcherIsToldOfEveryChangedCell)
{
    world::BagContents& bag = world::session().Bag;
    int first = 0;
    int second = 0;
    std::vector<int> toldFirst;
    std::vector<int> toldSecond;
    bag.setWatcher(&first, [&](int i) { toldFirst.push_back(i); });
    bag.put(3, {QStringLiteral("2"), QString(), QPixmap()});
    bag.empty(3, QPixmap());
    bag.put(24, {}); // no cell: nobody is told
    EXPECT_EQ(toldFirst, (std::vector<int>{3, 3}));

    // A second screen built before the first is gone takes over; the first
    // one going late does not silence it.
    bag.setWatcher(&second, [&](int i) { toldSecond.push_back(i); });
    bag.dropWatcher(&first);
    bag.put(7, {QStringLiteral("1"), QString(), QPixmap()});
    EXPECT_EQ(toldFirst.size(), 2u);
    EXPECT_EQ(toldSecond, std::vector<int>{7});

    // A reset empties every cell and the screen that still exists is told.
    toldSecond.clear();
    world::session().reset();
    EXPECT_EQ(toldSecond.size(), std::size_t(world::BagContents::CellCount));
    EXPECT_TRUE(bag.cell(7).Tag.isEmpty());
    bag.dropWatcher(&second);
    bag.put(7, {QStringLiteral("1"), QString(), QPixmap()});
    EXPECT_EQ(toldSecond.size(), std::size_t(world::BagContents::CellCount));
}

} // namespace
