// Map files: the writer the editor saves with and its way back through the
// reader both programs use, and files no writer produced. Nothing here needs a
// display: the map-making core on its own, under QCoreApplication.
#include "common/core/mapfile.h"

#include "support/fixtures.h"
#include "support/sample_map.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <vector>

using common::MapCellCount;
using common::MapIds;
using testing_support::pairFields;
using testing_support::sampleFields;
using testing_support::sampleMap;

TEST(LoadMap, ShiftedFileLeavesItsLastFieldUnread)
{
    // With one field too many on line 10, cell 449 takes the background id of
    // line 449 as its thing id; the file's last field is never read.
    QByteArray file;
    for (int k = 0; k < MapCellCount; ++k)
        file += k == 10 ? QByteArray("\"7\",\"0\",\"3\"\r\n")
                        : testing_support::mapLine({QString::number(k), QStringLiteral("-%1").arg(k)});
    const MapIds ids = common::readMapBytes(file);
    EXPECT_EQ(ids.background[10], QStringLiteral("7"));
    EXPECT_EQ(ids.thing[10], QStringLiteral("0"));
    EXPECT_EQ(ids.background[11], QStringLiteral("3"));
    EXPECT_EQ(ids.thing[11], QStringLiteral("11"));
    EXPECT_EQ(ids.background[449], QStringLiteral("-448"));
    EXPECT_EQ(ids.thing[449], QStringLiteral("449"));
}

TEST(MapFile, WriterWritesQuotedLinesWithCrLf)
{
    MapIds ids;
    for (int k = 0; k < MapCellCount; ++k) {
        ids.background[k] = QStringLiteral("2");
        ids.thing[k] = QStringLiteral("0");
    }
    ids.background[1] = QStringLiteral("15");
    ids.thing[1] = QStringLiteral("-3");
    ids.background[2] = QString(); // an empty background stays empty
    ids.thing[2] = QString();      // an empty thing is written as "0"
    ids.background[449] = QStringLiteral("7");
    ids.thing[449] = QString();

    const QByteArray bytes = common::mapFileBytes(ids);
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_EQ(lines.size(), MapCellCount + 1);
    EXPECT_TRUE(lines.last().isEmpty()) << "the last line ends with a line end too";
    EXPECT_EQ(lines[0], "\"2\",\"0\"\r");
    EXPECT_EQ(lines[1], "\"15\",\"-3\"\r");
    EXPECT_EQ(lines[2], "\"\",\"0\"\r");
    EXPECT_EQ(lines[449], "\"7\",\"0\"\r");
    EXPECT_EQ(bytes.count('\r'), MapCellCount);
}

// A damaged file can give ids with quotes, line breaks or other text the
// format cannot hold; written as they are, they would break the file's lines.
TEST(MapFile, IdsTheFormatCannotHoldAreWrittenAsNoValue)
{
    struct Case {
        const char* what;
        QString id;
        bool fits;
    };
    const Case cases[] = {
        {"a picture id", QStringLiteral("-3"), true},
        {"empty", QString(), true},
        {"Latin-1 garbage", QString::fromLatin1("\xca\x82]9,x"), true},
        {"a quote", QStringLiteral("5\"x"), false},
        {"a carriage return", QStringLiteral("5\r"), false},
        {"a line feed", QStringLiteral("\n5"), false},
        {"beyond Latin-1", QStringLiteral("图"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(common::fitsMapField(c.id), c.fits);
        MapIds ids;
        for (int k = 0; k < MapCellCount; ++k) {
            ids.background[k] = c.id;
            ids.thing[k] = c.id;
        }
        const QByteArray bytes = common::mapFileBytes(ids);
        const QList<QByteArray> lines = bytes.chopped(2).split('\n');
        ASSERT_EQ(lines.size(), MapCellCount);
        const QByteArray background = c.fits ? c.id.toLatin1() : QByteArray();
        const QByteArray thing = c.fits && !c.id.isEmpty() ? c.id.toLatin1() : QByteArray("0");
        EXPECT_EQ(lines[0], "\"" + background + "\",\"" + thing + "\"\r");
        // What was written reads back as written.
        const MapIds back = common::readMapBytes(bytes);
        EXPECT_EQ(back.background[449], QString::fromLatin1(background));
        EXPECT_EQ(back.thing[449], QString::fromLatin1(thing));
    }
}

TEST(MapFile, WrittenMapReadsBackExactly)
{
    testing_support::DataTree tree;
    MapIds ids;
    for (int k = 0; k < MapCellCount; ++k) {
        ids.background[k] = k % 17 == 0 ? QString() : QString::number(k % 40 + 1);
        ids.thing[k] = k % 5 == 0 ? QString() : QString::number(-(k % 23));
    }
    // The previous contents are replaced, even a longer file.
    tree.write("maps/drawn.txt", QByteArray(100000, 'x'));
    ASSERT_EQ(common::writeMapFile(tree.path("maps/drawn.txt"), ids), std::nullopt);

    QFile written(tree.path("maps/drawn.txt"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), common::mapFileBytes(ids));

    const MapIds back = common::readMapFile(tree.path("maps/drawn.txt"));
    for (int k = 0; k < MapCellCount; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(back.background[k], ids.background[k]);
        EXPECT_EQ(back.thing[k], ids.thing[k].isEmpty() ? QStringLiteral("0") : ids.thing[k]);
    }
}

TEST(MapFile, WriterReportsAFileItCannotWrite)
{
    testing_support::DataTree tree;
    QDir().mkpath(tree.path("a folder.txt"));
    for (const QString& path : {tree.path("no such folder/map.txt"), tree.path("a folder.txt")}) {
        SCOPED_TRACE(path.toStdString());
        const std::optional<common::GameError> failure = common::writeMapFile(path, MapIds{});
        ASSERT_NE(failure, std::nullopt);
        EXPECT_FALSE(failure->description().isEmpty());
    }
    EXPECT_TRUE(QFileInfo(tree.path("a folder.txt")).isDir());
}

TEST(MapFile, UnreadableFilesGiveEmptyIds)
{
    testing_support::DataTree tree;
    QDir().mkpath(tree.path("folder.txt"));
    for (const QString& path : {tree.path("missing.txt"), tree.path("folder.txt")}) {
        SCOPED_TRACE(path.toStdString());
        const MapIds ids = common::readMapFile(path);
        for (int k = 0; k < MapCellCount; ++k) {
            ASSERT_TRUE(ids.background[k].isEmpty()) << k;
            ASSERT_TRUE(ids.thing[k].isEmpty()) << k;
        }
    }
}

TEST(MapFile, HugeFilesAreReadOnlyAsFarAsTheMapNeeds)
{
    // A 2 GB file costs no disk here: it is sparse, all NUL bytes after what
    // was written.
    constexpr qint64 twoGigabytes = qint64(2) << 30;
    testing_support::DataTree tree;
    struct HugeCase {
        const char* name;
        QByteArray start;
        std::vector<QString> fields;
    };
    const std::vector<HugeCase> cases = {
        {"nothing but NUL bytes", QByteArray(), {}},
        {"a complete map, then NUL bytes", sampleMap(MapCellCount), sampleFields(MapCellCount)},
        {"half a map, then NUL bytes", sampleMap(225), sampleFields(225)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tree.write("huge.txt", c.start);
        {
            QFile file(tree.path("huge.txt"));
            ASSERT_TRUE(file.resize(twoGigabytes));
        }
        ASSERT_EQ(QFileInfo(tree.path("huge.txt")).size(), twoGigabytes);
        const MapIds ids = common::readMapFile(tree.path("huge.txt"));
        const MapIds expected = pairFields(c.fields);
        for (int k = 0; k < MapCellCount; ++k) {
            ASSERT_EQ(ids.background[k], expected.background[k]) << k;
            ASSERT_EQ(ids.thing[k], expected.thing[k]) << k;
        }
        tree.remove("huge.txt");
    }
}
