// Pictures read and decoded ahead on other threads, taken in order: each
// take gives what a read of that file alone would give, picture or failure,
// whatever comes before or after it in the list.
#include "common/core/errors.h"
#include "common/core/pictures.h"
#include "common/core/readahead.h"

#include "support/fixtures.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <vector>

using testing_support::DataTree;

namespace {

// What a take gives: the picture's colour at (0, 0), or minus the number
// of the failure.
long long outcome(common::PictureReadAhead& reads, int i)
{
    try {
        return reads.takeOrFail(i).toImage().pixel(0, 0) & 0xffffffu;
    } catch (const common::GameError& e) {
        return -e.number();
    }
}

long long alone(const QString& path)
{
    try {
        return common::readPictureOrFail(path).toImage().pixel(0, 0) & 0xffffffu;
    } catch (const common::GameError& e) {
        return -e.number();
    }
}

QByteArray bytesOf(const DataTree& tree, const QString& name)
{
    QFile file(tree.path(name));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// A run of pictures with failures in the middle (a missing file, a damaged
// one, a folder, a file too short to be a picture) and good pictures after
// them; the first picture is a large one, slow to decode next to the small
// ones after it, so the later ones are likely done before it is. Each take
// gives what the file alone gives, in the list's order.
TEST(PictureReadAhead, EveryTakeGivesWhatItsFileAloneGives)
{
    DataTree tree;
    tree.writePicture("big.jpg", 1600, 1600, 0xff0000);
    for (int i = 0; i < 40; ++i)
        tree.writePicture(QStringLiteral("p%1.gif").arg(i), 8 + i % 5, 8, 0x000011u * unsigned(i + 1));
    tree.write("damaged.gif", bytesOf(tree, "p3.gif").left(20));
    tree.write("words.jpg", "no picture at all");
    tree.writePicture("folder.gif/inside.gif");

    std::vector<QString> names = {"big.jpg", "p0.gif", "p1.gif", "missing.gif", "p2.gif", "damaged.gif",
                                  "p3.gif",  "",       "folder.gif", "words.jpg", "p4.gif"};
    for (int i = 5; i < 40; ++i)
        names.push_back(QStringLiteral("p%1.gif").arg(i));
    std::vector<QString> paths;
    for (const QString& name : names)
        paths.push_back(name.isEmpty() ? QString() : tree.path(name));

    common::PictureReadAhead reads(paths);
    ASSERT_EQ(reads.size(), int(paths.size()));
    for (int i = 0; i < reads.size(); ++i) {
        SCOPED_TRACE(names[std::size_t(i)].toStdString());
        EXPECT_EQ(reads.path(i), paths[std::size_t(i)]);
        if (paths[std::size_t(i)].isEmpty()) {
            EXPECT_FALSE(reads.take(i)) << "an empty path reads nothing";
            continue;
        }
        EXPECT_EQ(outcome(reads, i), alone(paths[std::size_t(i)]));
    }
    // The failures are the ones a read alone gives.
    EXPECT_EQ(alone(tree.path("missing.gif")), -53);
    EXPECT_EQ(alone(tree.path("damaged.gif")), -481);
    EXPECT_EQ(alone(tree.path("folder.gif")), -53);
}

// A run abandoned at its first failing take (as a canvas build stops at its
// first failing cell): the reads after it stop, nothing is left running.
TEST(PictureReadAhead, AnAbandonedRunEndsCleanly)
{
    DataTree tree;
    tree.writePicture("p.gif");
    std::vector<QString> paths(2000, tree.path("p.gif"));
    paths[0] = tree.path("missing.gif");
    for (int round = 0; round < 20; ++round) {
        common::PictureReadAhead reads(paths);
        EXPECT_EQ(outcome(reads, 0), -53);
    }
    // And one never taken from at all.
    common::PictureReadAhead untouched(paths);
}

// Files with equal contents share one picture (one decoding, one copy of the
// pixels), as in PictureReads; the suffix still counts as part of them.
TEST(PictureReadAhead, EqualContentsShareOnePicture)
{
    DataTree tree;
    tree.writePicture("a.gif", 32, 32, 0x0000ff);
    tree.writePicture("b.gif", 32, 32, 0xff0000);
    tree.write("c.gif", bytesOf(tree, "a.gif"));
    tree.write("a.png", bytesOf(tree, "a.gif"));

    std::vector<QString> paths;
    for (int i = 0; i < 100; ++i)
        for (const char* name : {"a.gif", "b.gif", "c.gif", "a.png"})
            paths.push_back(tree.path(QString::fromLatin1(name)));
    common::PictureReadAhead reads(paths);
    std::vector<QPixmap> taken;
    for (int i = 0; i < reads.size(); ++i)
        taken.push_back(reads.takeOrFail(i));
    for (int i = 0; i < reads.size(); i += 4) {
        EXPECT_EQ(taken[std::size_t(i)].cacheKey(), taken[0].cacheKey());
        EXPECT_EQ(taken[std::size_t(i) + 1].cacheKey(), taken[1].cacheKey());
        EXPECT_EQ(taken[std::size_t(i) + 2].cacheKey(), taken[0].cacheKey()) << "another file, the same bytes";
        EXPECT_EQ(taken[std::size_t(i) + 3].cacheKey(), taken[3].cacheKey());
    }
    EXPECT_NE(taken[0].cacheKey(), taken[1].cacheKey());
    EXPECT_NE(taken[0].cacheKey(), taken[3].cacheKey()) << "another suffix, another decoding";
    EXPECT_EQ(taken[3].toImage(), taken[0].toImage());
    EXPECT_EQ(taken[0].toImage(), common::readPictureOrFail(tree.path("a.gif")).toImage());
}

// Told not to compare contents, every file is a picture of its own, each
// equal to that file read alone.
TEST(PictureReadAhead, WithoutSharingEveryFileIsDecodedForItself)
{
    DataTree tree;
    tree.writePicture("a.gif", 32, 32, 0x0000ff);
    tree.write("c.gif", bytesOf(tree, "a.gif"));
    const std::vector<QString> paths = {tree.path("a.gif"), tree.path("c.gif"), tree.path("a.gif")};
    common::PictureReadAhead reads(paths, common::PictureReadAhead::Sharing::None);
    std::vector<QPixmap> taken;
    for (int i = 0; i < reads.size(); ++i)
        taken.push_back(reads.takeOrFail(i));
    EXPECT_NE(taken[0].cacheKey(), taken[1].cacheKey());
    EXPECT_NE(taken[0].cacheKey(), taken[2].cacheKey()) << "the same file read twice";
    for (const QPixmap& picture : taken)
        EXPECT_EQ(picture.toImage(), common::readPictureOrFail(tree.path("a.gif")).toImage());
}

// A list far longer than the reads may run ahead of the taker (a palette of
// thousands): the workers wait for the taker and go on, every take right.
TEST(PictureReadAhead, ALongListIsReadAheadOnlyAsFarAsItIsTaken)
{
    DataTree tree;
    const unsigned colours[] = {0x0000ff, 0x00ff00, 0xff0000};
    std::vector<QString> files;
    for (const unsigned colour : colours) {
        files.push_back(tree.path(QStringLiteral("%1.gif").arg(colour)));
        tree.writePicture(QStringLiteral("%1.gif").arg(colour), 32, 32, colour);
    }
    std::vector<QString> paths;
    for (int i = 0; i < 3000; ++i)
        paths.push_back(files[std::size_t(i % 3)]);
    for (const auto sharing : {common::PictureReadAhead::Sharing::None, common::PictureReadAhead::Sharing::EqualContents}) {
        common::PictureReadAhead reads(paths, sharing);
        for (int i = 0; i < reads.size(); ++i)
            ASSERT_EQ(outcome(reads, i), colours[i % 3]) << i;
    }
}

} // namespace
