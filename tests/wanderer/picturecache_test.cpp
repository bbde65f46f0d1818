// Pictures kept with their file's identity: every change to the file shows
// at the next read exactly as an uncached read would show it.
#include "common/core/errors.h"
#include "map/picturecache.h"

#include "support/fixtures.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

using testing_support::DataTree;

namespace {

// Writes a picture whose file looks modified long ago (settled), each call a
// different time: the test does not wait for files to settle.
void writeSettled(const DataTree& tree, const QString& name, unsigned rgb)
{
    static int age = 1000;
    tree.writePicture(name, 32, 32, rgb);
    QFile file(tree.path(name));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-(age--)), QFileDevice::FileModificationTime));
}

unsigned colourAt(const QPixmap& picture)
{
    return picture.toImage().pixel(0, 0) & 0xffffffu;
}

// The colour a read shows, or the failure's number as a negative value.
long long outcome(common::PictureFileCache& cache, const QString& path)
{
    try {
        return colourAt(cache.readOrFail(path));
    } catch (const common::GameError& e) {
        return -e.number();
    }
}

TEST(PictureFileCache, EveryChangeOfTheFileShowsAtTheNextRead)
{
    DataTree tree;
    writeSettled(tree, "frame.gif", 0x0000ff);
    writeSettled(tree, "other.gif", 0x00ff00);
    const QString frame = tree.path("frame.gif");

    struct Step {
        const char* name;
        std::function<void()> change;
        long long shows; // colour, or minus the failure number
        bool decodes;
    };
    const Step steps[] = {
        {"first read", [] {}, 0x0000ff, true},
        {"unchanged", [] {}, 0x0000ff, false},
        {"rewritten in place, same size", [&] { writeSettled(tree, "frame.gif", 0xff0000); }, 0xff0000, true},
        {"replaced by a rename",
         [&] {
             writeSettled(tree, "new.gif", 0xffff00);
             QFile::remove(frame);
             QFile::rename(tree.path("new.gif"), frame);
         },
         0xffff00, true},
        {"permissions changed", [&] { ::chmod(QFile::encodeName(frame).constData(), 0644); }, 0xffff00, true},
        {"removed", [&] { QFile::remove(frame); }, -common::ErrFileNotFound, true},
        {"still removed", [] {}, -common::ErrFileNotFound, true},
        {"back, not a picture", [&] { tree.write("frame.gif", "no picture"); }, -common::ErrInvalidPicture, true},
        {"a picture again", [&] { writeSettled(tree, "frame.gif", 0x00ffff); }, 0x00ffff, true},
        {"settled again: kept", [] {}, 0x00ffff, false},
        {"a folder in its place",
         [&] {
             QFile::remove(frame);
             QDir().mkdir(frame);
         },
         -common::ErrFileNotFound, true},
    };
    common::PictureFileCache cache;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        const int before = cache.decodes();
        EXPECT_EQ(outcome(cache, frame), step.shows);
        EXPECT_EQ(cache.decodes() - before, step.decodes ? 1 : 0);
        // Another file's entry is its own.
        EXPECT_EQ(outcome(cache, tree.path("other.gif")), 0x00ff00);
    }
}

TEST(PictureFileCache, TheQuietReadGivesNothingWhereTheOtherFails)
{
    DataTree tree;
    common::PictureFileCache cache;
    EXPECT_FALSE(cache.read(tree.path("gone.gif")));
    writeSettled(tree, "here.gif", 0x123456);
    const auto first = cache.read(tree.path("here.gif"));
    const auto second = cache.read(tree.path("here.gif"));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->cacheKey(), second->cacheKey());
    EXPECT_EQ(cache.decodes(), 2);
}

TEST(PictureFileCache, AFileJustWrittenIsDecodedAtEveryReadUntilItSettles)
{
    // Two writes of the same size within one step of the file clock leave
    // the same identity: a fresh file is not trusted to be the one decoded.
    DataTree tree;
    tree.writePicture("fresh.gif", 32, 32, 0x0000ff);
    common::PictureFileCache cache;
    EXPECT_EQ(outcome(cache, tree.path("fresh.gif")), 0x0000ff);
    tree.writePicture("fresh.gif", 32, 32, 0xff0000);
    EXPECT_EQ(outcome(cache, tree.path("fresh.gif")), 0xff0000);
    EXPECT_EQ(cache.decodes(), 2);
}

} // namespace
