// Picture reads in one run (the cells of one load): every file is read again,
// files with the same bytes share one decoded picture, and nothing carries
// over to the next run.
#include "common/core/errors.h"
#include "common/core/pictures.h"

#include "support/fixtures.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>

using testing_support::DataTree;

namespace {

// The number of the failure a call lets pass, or 0.
int failureOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const common::GameError& e) {
        return e.number();
    }
    return 0;
}

unsigned colourAt(const QPixmap& picture)
{
    return picture.toImage().pixel(0, 0) & 0xffffffu;
}

TEST(PictureReads, SameBytesShareOnePictureWithinARun)
{
    DataTree tree;
    tree.writePicture("a.gif", 32, 32, 0x0000ff);
    tree.writePicture("b.gif", 32, 32, 0xff0000);
    tree.write("c.gif", [&] {
        QFile same(tree.path("a.gif"));
        same.open(QIODevice::ReadOnly);
        return same.readAll();
    }());

    common::PictureReads reads;
    const auto a1 = reads.read(tree.path("a.gif"));
    const auto a2 = reads.read(tree.path("a.gif"));
    const auto b = reads.read(tree.path("b.gif"));
    const auto c = reads.read(tree.path("c.gif"));
    ASSERT_TRUE(a1 && a2 && b && c);
    EXPECT_EQ(a1->cacheKey(), a2->cacheKey());
    EXPECT_EQ(a1->cacheKey(), c->cacheKey()) << "another file with the same bytes";
    EXPECT_NE(a1->cacheKey(), b->cacheKey());
    EXPECT_EQ(colourAt(*b), 0xff0000u);

    common::PictureReads nextRun;
    const auto again = nextRun.read(tree.path("a.gif"));
    ASSERT_TRUE(again);
    EXPECT_NE(again->cacheKey(), a1->cacheKey()) << "a later run decodes afresh";
    EXPECT_EQ(again->toImage(), a1->toImage());
}

TEST(PictureReads, EveryReadSeesTheFileAsItIsNow)
{
    DataTree tree;
    tree.writePicture("p.gif", 32, 32, 0x00ff00);
    common::PictureReads reads;
    ASSERT_TRUE(reads.read(tree.path("p.gif")));

    tree.writePicture("p.gif", 16, 8, 0x0000ff);
    const auto changed = reads.read(tree.path("p.gif"));
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->size(), QSize(16, 8));
    EXPECT_EQ(colourAt(*changed), 0x0000ffu);

    tree.write("p.gif", "no picture");
    EXPECT_FALSE(reads.read(tree.path("p.gif")));
    EXPECT_EQ(failureOf([&] { reads.readOrFail(tree.path("p.gif")); }), 481);

    tree.remove("p.gif");
    EXPECT_FALSE(reads.read(tree.path("p.gif")));
    EXPECT_EQ(failureOf([&] { reads.readOrFail(tree.path("p.gif")); }), 53);
}

TEST(PictureReads, TheSuffixStillPicksTheDecoder)
{
    // The same bytes under .jpg and .gif: each name's decoder gets its turn
    // first, and both fall back to the contents, so both show the picture.
    DataTree tree;
    tree.writePicture("p.png", 12, 10, 0x123456);
    QFile png(tree.path("p.png"));
    ASSERT_TRUE(png.open(QIODevice::ReadOnly));
    const QByteArray bytes = png.readAll();
    tree.write("p.jpg", bytes);
    tree.write("p.gif", bytes);

    common::PictureReads reads;
    const auto asJpeg = reads.read(tree.path("p.jpg"));
    const auto asGif = reads.read(tree.path("p.gif"));
    ASSERT_TRUE(asJpeg && asGif);
    EXPECT_EQ(asJpeg->toImage(), common::readPicture(tree.path("p.png"))->toImage());
    EXPECT_EQ(asGif->toImage(), asJpeg->toImage());
}

} // namespace
