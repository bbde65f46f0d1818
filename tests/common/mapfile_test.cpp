// Map files: the game's LoadMap on the cells of a map, the editor's writer
// and its way back through the reader, and files no writer produced.
#include "common/mapfile.h"
#include "common/stage.h"

#include "world/gsub.h"

#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

using common::MapCellCount;
using common::MapIds;

namespace {

using Cell = std::pair<QString, QString>;

// The ids of a varied, complete map: backgrounds 1 to 9, things "0" and -1 to -3.
Cell sampleCell(int k)
{
    const QString thing = k % 4 == 0 ? QStringLiteral("0") : QStringLiteral("-%1").arg(k % 4);
    return {QString::number(1 + k % 9), thing};
}

QByteArray line(const Cell& cell, bool quoted = true)
{
    const QByteArray bg = cell.first.toLatin1();
    const QByteArray thing = cell.second.toLatin1();
    return quoted ? "\"" + bg + "\",\"" + thing + "\"\r\n" : bg + "," + thing + "\r\n";
}

QByteArray sampleMap(int lines, bool quoted = true)
{
    QByteArray out;
    for (int k = 0; k < lines; ++k)
        out += line(sampleCell(k), quoted);
    return out;
}

// The cells' expected ids from the fields of a file, paired strictly in order.
MapIds pairFields(const std::vector<QString>& fields)
{
    MapIds ids;
    for (int k = 0; k < MapCellCount; ++k) {
        if (2 * k < int(fields.size()))
            ids.background[k] = fields[2 * k];
        if (2 * k + 1 < int(fields.size()))
            ids.thing[k] = fields[2 * k + 1];
    }
    return ids;
}

std::vector<QString> sampleFields(int cells)
{
    std::vector<QString> fields;
    for (int k = 0; k < cells; ++k) {
        fields.push_back(sampleCell(k).first);
        fields.push_back(sampleCell(k).second);
    }
    return fields;
}

// Picture heights tell which file a cell shows: background n is 20 + n high,
// thing -n is 10 + n, thing "0" is 10; the marker every cell starts with is 5.
constexpr int markerHeight = 5;

std::optional<int> pictureHeight(const QString& id, bool thing)
{
    // Only some of the ids that maps name have a picture file.
    if (thing) {
        if (id == QLatin1String("0"))
            return 10;
        if (id == QLatin1String("-1") || id == QLatin1String("-3"))
            return 10 - id.toInt();
        return std::nullopt;
    }
    bool ok = false;
    const int n = id.toInt(&ok);
    if (ok && n >= 1 && n <= 6 && id == QString::number(n))
        return 20 + n;
    return std::nullopt;
}

void writePictures(const testing_support::DataTree& tree)
{
    for (int n = 1; n <= 6; ++n)
        tree.writePicture(QStringLiteral("bases/pic/%1.jpg").arg(n), 32, 20 + n);
    tree.writePicture("bases/thi/0.gif", 32, 10);
    tree.writePicture("bases/thi/-1.gif", 32, 11);
    tree.writePicture("bases/thi/-3.gif", 32, 13);
}

struct Cells {
    std::vector<std::unique_ptr<common::Sprite>> owned;
    std::vector<common::Sprite*> ImageI;
    std::vector<common::Sprite*> ImageII;
    Cells()
    {
        QPixmap marker(5, markerHeight);
        marker.fill(Qt::red);
        for (int k = 0; k < 2 * MapCellCount; ++k) {
            owned.push_back(std::make_unique<common::Sprite>());
            owned.back()->setPicture(marker);
            (k % 2 ? ImageII : ImageI).push_back(owned.back().get());
        }
    }
};

struct LoadMapCase {
    const char* name;
    std::optional<QByteArray> file; // none: no map file at all
    std::vector<QString> fields;    // the fields the file holds, in order
};

std::vector<QString> withInserted(std::vector<QString> fields, std::size_t at, const QString& extra)
{
    fields.insert(fields.begin() + at, extra);
    return fields;
}

} // namespace

TEST(LoadMap, FillsEveryCellFromTheFieldsInOrder)
{
    QByteArray shifted;
    for (int k = 0; k < MapCellCount; ++k)
        shifted += k == 10 ? QByteArray("\"7\",\"0\",\"3\"\r\n") : line(sampleCell(k));
    std::vector<QString> shiftedFields = sampleFields(MapCellCount);
    shiftedFields[20] = "7";
    shiftedFields[21] = "0";
    shiftedFields = withInserted(shiftedFields, 22, "3");

    QByteArray bgOnlyAtEnd = sampleMap(200) + "\"" + sampleCell(200).first.toLatin1() + "\"";
    std::vector<QString> bgOnlyFields = sampleFields(200);
    bgOnlyFields.push_back(sampleCell(200).first);

    const std::vector<LoadMapCase> cases = {
        {"complete map as the editor writes it", sampleMap(MapCellCount), sampleFields(MapCellCount)},
        {"unquoted fields read like quoted ones", sampleMap(MapCellCount, false), sampleFields(MapCellCount)},
        {"449 lines: the last cell gets empty ids", sampleMap(449), sampleFields(449)},
        {"a line with a third field shifts every later cell", shifted, shiftedFields},
        {"background without its thing field at the end", bgOnlyAtEnd, bgOnlyFields},
        {"extra lines are ignored", sampleMap(MapCellCount) + line({"1", "-1"}).repeated(30),
         sampleFields(MapCellCount)},
        {"empty file", QByteArray(), {}},
        {"no map file", std::nullopt, {}},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::DataTree tree;
        writePictures(tree);
        if (c.file)
            tree.write("data/maps/44.txt", *c.file);
        Cells cells;
        GSub::LoadMap(QStringLiteral("44"), cells.ImageI, cells.ImageII);

        const MapIds expected = pairFields(c.fields);
        for (int k = 0; k < MapCellCount; ++k) {
            SCOPED_TRACE(k);
            ASSERT_EQ(cells.ImageI[k]->Tag, expected.background[k]);
            ASSERT_EQ(cells.ImageII[k]->Tag, expected.thing[k]);
            // A cell shows the picture its id names; without one it keeps the picture it had.
            ASSERT_EQ(cells.ImageI[k]->picture().height(),
                      pictureHeight(expected.background[k], false).value_or(markerHeight));
            ASSERT_EQ(cells.ImageII[k]->picture().height(),
                      pictureHeight(expected.thing[k], true).value_or(markerHeight));
        }
    }
}

TEST(LoadMap, ShiftedFileLeavesItsLastFieldUnread)
{
    // With one field too many on line 10, cell 449 takes the background id of
    // line 449 as its thing id; the file's last field is never read.
    QByteArray file;
    for (int k = 0; k < MapCellCount; ++k)
        file
            += k == 10 ? QByteArray("\"7\",\"0\",\"3\"\r\n") : line({QString::number(k), QStringLiteral("-%1").arg(k)});
    const MapIds ids = common::readMapBytes(file);
    EXPECT_EQ(ids.background[10], QStringLiteral("7"));
    EXPECT_EQ(ids.thing[10], QStringLiteral("0"));
    EXPECT_EQ(ids.background[11], QStringLiteral("3"));
    EXPECT_EQ(ids.thing[11], QStringLiteral("11"));
    EXPECT_EQ(ids.background[449], QStringLiteral("-448"));
    EXPECT_EQ(ids.thing[449], QStringLiteral("449"));
}

TEST(LoadMap, LoadingAgainOverwritesEveryCell)
{
    testing_support::DataTree tree;
    writePictures(tree);
    Cells cells;
    tree.write("data/maps/44.txt", line({"1", "-1"}).repeated(MapCellCount));
    GSub::LoadMap(QStringLiteral("44"), cells.ImageI, cells.ImageII);
    tree.write("data/maps/44.txt", line({"2", "0"}).repeated(MapCellCount - 1) + line({"9", "-2"}));
    GSub::LoadMap(QStringLiteral("44"), cells.ImageI, cells.ImageII);
    for (int k = 0; k < MapCellCount - 1; ++k) {
        ASSERT_EQ(cells.ImageI[k]->Tag, QStringLiteral("2")) << k;
        ASSERT_EQ(cells.ImageI[k]->picture().height(), 22) << k;
        ASSERT_EQ(cells.ImageII[k]->picture().height(), 10) << k;
    }
    // Ids without a picture file: the Tags change, the pictures of the first load stay.
    EXPECT_EQ(cells.ImageI[449]->Tag, QStringLiteral("9"));
    EXPECT_EQ(cells.ImageII[449]->Tag, QStringLiteral("-2"));
    EXPECT_EQ(cells.ImageI[449]->picture().height(), 21);
    EXPECT_EQ(cells.ImageII[449]->picture().height(), 11);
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
    QString reason;
    ASSERT_TRUE(common::writeMapFile(tree.path("maps/drawn.txt"), ids, &reason)) << reason.toStdString();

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
        QString reason;
        EXPECT_FALSE(common::writeMapFile(path, MapIds{}, &reason));
        EXPECT_FALSE(reason.isEmpty());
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

// Every skip of the map load is told under the logging categories, so that
// a damaged map can be diagnosed; nothing is told when nothing is skipped.
TEST(LoadMap, SkipsAreLoggedUnderTheirCategories)
{
    testing_support::DataTree tree;
    writePictures(tree);
    Cells cells;
    const QString rules = QStringLiteral("common.*.debug=true\nwanderer.*.debug=true");
    {
        testing_support::LogCapture log(rules);
        GSub::LoadMap(QStringLiteral("..\\44"), cells.ImageI, cells.ImageII);
        EXPECT_TRUE(log.has({QStringLiteral("wanderer.mapload"), QStringLiteral("..\\44"), QStringLiteral("no id")}))
            << log.messages().join(QLatin1Char('\n')).toStdString();
    }
    {
        testing_support::LogCapture log(rules);
        GSub::LoadMap(QStringLiteral("44"), cells.ImageI, cells.ImageII);
        EXPECT_TRUE(log.has(
            {QStringLiteral("common.mapfile"), tree.path("data/maps/44.txt"), QStringLiteral("cannot be opened")}))
            << log.messages().join(QLatin1Char('\n')).toStdString();
    }
    {
        QByteArray file = line({"1", "0"}).repeated(449);
        file += "\"1\",\"-777\"\r\n"; // cell 449: a thing without a picture
        tree.write("data/maps/44.txt", file);
        testing_support::LogCapture log(rules);
        GSub::LoadMap(QStringLiteral("44"), cells.ImageI, cells.ImageII);
        EXPECT_TRUE(
            log.has({QStringLiteral("common.mapcells"), QStringLiteral("cell 449"), QStringLiteral("-777.gif")}))
            << log.messages().join(QLatin1Char('\n')).toStdString();
    }
    {
        tree.write("data/maps/44.txt", sampleMap(300));
        testing_support::LogCapture log(rules);
        GSub::LoadMap(QStringLiteral("44"), cells.ImageI, cells.ImageII);
        EXPECT_TRUE(log.has({QStringLiteral("common.mapfile"), QStringLiteral("ends at cell 300")}))
            << log.messages().join(QLatin1Char('\n')).toStdString();
    }
    {
        tree.write("data/maps/44.txt", line({"1", "-3"}).repeated(MapCellCount));
        testing_support::LogCapture log(rules);
        GSub::LoadMap(QStringLiteral("44"), cells.ImageI, cells.ImageII);
        EXPECT_TRUE(log.messages().isEmpty()) << log.messages().join(QLatin1Char('\n')).toStdString();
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
