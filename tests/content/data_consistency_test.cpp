// Checks that the shipped data trees fit together: every id the map and the
// bag use has its picture and its table record, the editor's folders hold
// the same pictures as the game's, the count files match the folders, and
// the text files are in the form the programs read (GBK, CR LF).
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <deque>
#include <vector>

namespace {

// WANDERER_SOURCE_DATA_DIR comes from the build. The game's tree and the editor's tree are two
// folders under it.
const QString kData = QStringLiteral(WANDERER_SOURCE_DATA_DIR);
const QString kGame = kData + "/wanderer";
const QString kEditor = kData + "/mapsmith";

// Returns an empty array when the file cannot be opened, so a missing file and an empty file look
// the same. Callers rely on this through isEmpty() checks.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The decoded text is returned even when the bytes are not valid GBK. Only the optional flag
// reports that the decoder hit an error.
QString decodeGbk(const QByteArray& bytes, bool* ok = nullptr)
{
    QStringDecoder gbk("GBK");
    const QString text = gbk.decode(bytes);
    if (ok)
        *ok = !gbk.hasError();
    return text;
}

// The field reading both programs use: commas and line ends separate
// fields, double quotes around a field are optional and dropped.
QStringList readFields(const QString& path)
{
    // For example, the text "3",a CR LF b gives the three fields "3", "a" and "b". A final line
    // end does not add an empty field, but an empty line between two line ends does.
    const QString text = decodeGbk(readBytes(path));
    QStringList out;
    QString cur;
    bool quoted = false, pending = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (quoted) {
            if (ch == '"')
                quoted = false;
            else
                cur += ch;
            continue;
        }
        if (ch == '"') {
            // Marks the field as started, so that a quoted empty field "" at the end of the text
            // is still added as an empty field.
            quoted = pending = true;
        } else if (ch == ',' || ch == '\r' || ch == '\n') {
            // CR LF counts as one separator. A CR or an LF on its own also ends a field.
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out << cur.trimmed();
            cur.clear();
            pending = false;
        } else {
            cur += ch;
            pending = true;
        }
    }
    // Adds the last field only when something, even an empty pair of quotes, was read after the
    // last separator.
    if (pending)
        out << cur.trimmed();
    return out;
}

int countFile(const QString& folder)
{
    // The count is the first field of the folder's count file. It becomes -1 when the file is
    // missing or empty, which the range checks in the tests then reject.
    return readFields(folder + QString::fromUtf8("/块数量.txt")).value(0, "-1").toInt();
}

struct ThingRecord {
    QString text;
    bool passable = false;
};

// TID.txt starts with the highest record index, followed by four fields per record: the second is
// the text and the third the passable flag, where any nonzero value counts as passable. For
// example, a highest index of 2 needs 13 fields. A short file yields fewer records, which one of
// the tests below detects.
std::vector<ThingRecord> thingTable()
{
    const QStringList f = readFields(kGame + "/bases/thi/TID.txt");
    std::vector<ThingRecord> table;
    if (f.isEmpty())
        return table;
    const int max = f[0].toInt();
    for (int k = 0; k <= max && 1 + 4 * k + 3 < f.size(); ++k)
        table.push_back({f[1 + 4 * k + 1], f[1 + 4 * k + 2].toInt() != 0});
    return table;
}

struct MapCell {
    QString bg, thing;
};

// Each cell is a background and thing pair of fields. Reading stops at 450 cells, which is the 25
// by 18 grid used by the walk below. Extra fields and an unpaired last field are ignored.
std::vector<MapCell> map44()
{
    const QStringList f = readFields(kGame + "/data/maps/44.txt");
    std::vector<MapCell> cells;
    for (int i = 0; i + 1 < f.size() && cells.size() < 450; i += 2)
        cells.push_back({f[i], f[i + 1]});
    return cells;
}

// Returns false for folders as well as for missing paths.
bool exists(const QString& path)
{
    return QFileInfo(path).isFile();
}

} // namespace

TEST(DataConsistency, MapFileHasTheEditorsExactLineForm)
{
    const QByteArray bytes = readBytes(kGame + "/data/maps/44.txt");
    ASSERT_FALSE(bytes.isEmpty());
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeLast(); // the empty rest after the last line end
    ASSERT_EQ(lines.size(), 450);
    // Each line must be a quoted positive background id, then a quoted thing id that is 0 or
    // negative, with no leading zeros, ending in the CR that is left over after splitting on LF.
    const QRegularExpression form(QStringLiteral("^\"[1-9][0-9]*\",\"(0|-[1-9][0-9]*)\"\\r$"));
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(form.match(QString::fromLatin1(lines[i])).hasMatch())
            << "line " << i << ": " << lines[i].constData();
}

TEST(DataConsistency, EveryMapIdHasPicturesInBothTreesAndAThingRecord)
{
    const auto cells = map44();
    ASSERT_EQ(cells.size(), 450u);
    const auto things = thingTable();
    for (size_t i = 0; i < cells.size(); ++i) {
        const MapCell& c = cells[i];
        EXPECT_TRUE(exists(kGame + "/bases/pic/" + c.bg + ".jpg")) << "cell " << i << " bg " << c.bg.toStdString();
        EXPECT_TRUE(exists(kEditor + "/pic/" + c.bg + ".jpg")) << "cell " << i << " bg " << c.bg.toStdString();
        EXPECT_TRUE(exists(kGame + "/bases/thi/" + c.thing + ".gif"))
            << "cell " << i << " thing " << c.thing.toStdString();
        EXPECT_TRUE(exists(kEditor + "/thi/" + c.thing + ".gif")) << "cell " << i << " thing " << c.thing.toStdString();
        // Thing ids are 0 or negative, and negating one gives its TID.txt record, so "-3" means
        // record 3.
        const int record = -c.thing.toInt();
        EXPECT_TRUE(record >= 0 && record < static_cast<int>(things.size()))
            << "cell " << i << " thing " << c.thing.toStdString() << " has no TID.txt record";
    }
}

TEST(DataConsistency, ThingTableCoversEveryThingPictureAndEmptyCellsAreWalkable)
{
    const auto things = thingTable();
    const QStringList f = readFields(kGame + "/bases/thi/TID.txt");
    ASSERT_FALSE(f.isEmpty());
    // The table reader stops early on a short file, so comparing with the announced highest index
    // plus one catches missing records.
    ASSERT_EQ(static_cast<int>(things.size()), f[0].toInt() + 1) << "TID.txt holds fewer records than it announces";
    EXPECT_TRUE(things[0].passable) << "record 0 must be passable, or no empty cell can be entered";
    // The editor has 0.gif plus -1 to -m, so its count equals the table's highest index, not its
    // number of records.
    EXPECT_EQ(f[0].toInt(), countFile(kEditor + "/thi")) << "the thing table and the editor's palette disagree";

    const QStringList p = readFields(kGame + "/bases/pic/PID.txt");
    ASSERT_FALSE(p.isEmpty());
    // Three fields per record. Equality, not at-least, also rejects extra fields after the last
    // record.
    EXPECT_EQ(p.size(), 1 + 3 * (p[0].toInt() + 1)) << "PID.txt record count";
    EXPECT_EQ(p[0].toInt(), countFile(kEditor + "/pic"));
}

TEST(DataConsistency, StartOpensOntoTheValleyAndTheChestCanBeReached)
{
    const auto cells = map44();
    const auto things = thingTable();
    ASSERT_EQ(cells.size(), 450u);
    // Any id outside the table counts as a wall.
    auto passable = [&](int i) {
        const int k = -cells[static_cast<size_t>(i)].thing.toInt();
        return k >= 0 && k < static_cast<int>(things.size()) && things[static_cast<size_t>(k)].passable;
    };
    ASSERT_TRUE(passable(0)) << "the figure starts on cell 0";
    std::vector<bool> seen(450, false);
    std::deque<int> todo{0};
    seen[0] = true;
    while (!todo.empty()) {
        const int i = todo.front();
        todo.pop_front();
        // Cells are numbered row by row with 25 per row, so cell 27 is column 2 of row 1. Its
        // neighbours are tried in the order up, right, down, left.
        const int c = i % 25, r = i / 25;
        const int nb[4][2] = {{c, r - 1}, {c + 1, r}, {c, r + 1}, {c - 1, r}};
        for (auto& n : nb) {
            // Neighbours outside the 25 by 18 grid are skipped.
            if (n[0] < 0 || n[1] < 0 || n[0] >= 25 || n[1] >= 18)
                continue;
            const int j = n[1] * 25 + n[0];
            if (!seen[static_cast<size_t>(j)] && passable(j)) {
                seen[static_cast<size_t>(j)] = true;
                todo.push_back(j);
            }
        }
    }
    int reachable = 0;
    for (bool b : seen)
        reachable += b;
    EXPECT_GT(reachable, 100) << "the start is shut in";
    int chests = 0;
    for (int i = 0; i < 450; ++i) {
        // Skips empty cells (record 0) and ids with no record before comparing the record's text
        // with the chest's name.
        const int k = -cells[static_cast<size_t>(i)].thing.toInt();
        if (k <= 0 || k >= static_cast<int>(things.size())
            || things[static_cast<size_t>(k)].text != QString::fromUtf8("宝箱"))
            continue;
        ++chests;
        const int c = i % 25, r = i / 25;
        // A chest counts as reachable when a cell beside it, up, down, left or right, was reached
        // by the walk. The row and column guards stop the index from wrapping around: at column 0,
        // i - 1 would be the last cell of the row above.
        const bool beside = (r > 0 && seen[static_cast<size_t>(i - 25)])
                         || (r < 17 && seen[static_cast<size_t>(i + 25)]) || (c > 0 && seen[static_cast<size_t>(i - 1)])
                         || (c < 24 && seen[static_cast<size_t>(i + 1)]);
        EXPECT_TRUE(beside) << "chest at cell " << i << " cannot be reached";
    }
    EXPECT_GE(chests, 1);
}

TEST(DataConsistency, BagItemsAreInTheCatalogAndHavePictures)
{
    const QStringList catalog = readFields(kGame + "/bases/props/propsinfo.txt");
    ASSERT_FALSE(catalog.isEmpty());
    const int maxId = catalog[0].toInt();
    ASSERT_GE(maxId, 0);
    // The catalog starts with the highest item id, followed by three fields per record. At-least
    // allows extra fields after the last record.
    ASSERT_GE(catalog.size(), 1 + 3 * (maxId + 1)) << "propsinfo.txt ends before its last record";
    for (int id = 0; id <= maxId; ++id)
        EXPECT_TRUE(exists(kGame + "/bases/props/" + QString::number(id) + ".gif")) << "item " << id;

    const QStringList bag = readFields(kGame + "/data/savegames/bag.txt");
    ASSERT_FALSE(bag.isEmpty());
    // bag.txt starts with the number of items, followed by one id per item. The check below allows
    // at most 24 items.
    const int n = bag[0].toInt();
    ASSERT_GE(n, 0);
    ASSERT_LE(n, 24);
    ASSERT_GE(bag.size(), n + 1) << "bag.txt ends before its last id";
    for (int j = 1; j <= n; ++j) {
        bool isNumber = false;
        const int id = bag[j].toInt(&isNumber);
        EXPECT_TRUE(isNumber && id >= 0 && id <= maxId) << "bag id " << bag[j].toStdString();
    }
}

TEST(DataConsistency, CountFilesMatchThePicturesPresent)
{
    const int n = countFile(kEditor + "/pic");
    const int m = countFile(kEditor + "/thi");
    // Palette positions are computed in 16-bit arithmetic: 68 entries at most.
    ASSERT_GE(n, 1);
    ASSERT_LE(n, 68);
    ASSERT_GE(m, 1);
    ASSERT_LE(m, 68);
    for (int k = 1; k <= n; ++k)
        EXPECT_TRUE(exists(kEditor + "/pic/" + QString::number(k) + ".jpg")) << k;
    // The first number after the count must have no picture, so the folder holds no more pictures
    // than the count file says.
    EXPECT_FALSE(exists(kEditor + "/pic/" + QString::number(n + 1) + ".jpg"));
    EXPECT_TRUE(exists(kEditor + "/thi/0.gif"));
    for (int k = 1; k <= m; ++k)
        EXPECT_TRUE(exists(kEditor + "/thi/-" + QString::number(k) + ".gif")) << k;
    EXPECT_FALSE(exists(kEditor + "/thi/-" + QString::number(m + 1) + ".gif"));
    // The fresh canvas of the editor is filled with picture 2.
    EXPECT_GE(n, 2);
}

TEST(DataConsistency, EditorPicturesAreByteIdenticalToTheGames)
{
    const int n = countFile(kEditor + "/pic");
    const int m = countFile(kEditor + "/thi");
    for (int k = 1; k <= n; ++k) {
        const QString name = QString::number(k) + ".jpg";
        const QByteArray game = readBytes(kGame + "/bases/pic/" + name);
        EXPECT_FALSE(game.isEmpty()) << name.toStdString();
        EXPECT_EQ(game, readBytes(kEditor + "/pic/" + name)) << name.toStdString();
    }
    for (int k = 0; k <= m; ++k) {
        // Thing pictures are named 0.gif for k = 0 and -k.gif for the others, for example -4.gif.
        const QString name = (k ? "-" + QString::number(k) : QString("0")) + ".gif";
        const QByteArray game = readBytes(kGame + "/bases/thi/" + name);
        EXPECT_FALSE(game.isEmpty()) << name.toStdString();
        EXPECT_EQ(game, readBytes(kEditor + "/thi/" + name)) << name.toStdString();
    }
}

TEST(DataConsistency, TextFilesAreGbkWithCrLfLineEnds)
{
    const QString files[] = {kGame + "/story.txt",
                             kGame + "/bases/pic/PID.txt",
                             kGame + "/bases/thi/TID.txt",
                             kGame + "/bases/props/propsinfo.txt",
                             kGame + "/data/savegames/bag.txt",
                             kEditor + QString::fromUtf8("/pic/块数量.txt"),
                             kEditor + QString::fromUtf8("/thi/块数量.txt")};
    for (const QString& path : files) {
        const QByteArray bytes = readBytes(path);
        ASSERT_FALSE(bytes.isEmpty()) << path.toStdString();
        bool ok = false;
        decodeGbk(bytes, &ok);
        EXPECT_TRUE(ok) << path.toStdString() << " is not valid GBK";
        EXPECT_TRUE(bytes.endsWith("\r\n")) << path.toStdString();
        // Checks both directions: every LF must come right after a CR, and every CR must come
        // right before an LF.
        for (int i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n') {
                EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << path.toStdString() << " lone LF at " << i;
            }
            if (bytes[i] == '\r') {
                EXPECT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << path.toStdString() << " lone CR at " << i;
            }
        }
    }
}

TEST(DataConsistency, StoryLinesAllShowAndFitTheStoryLabel)
{
    bool ok = false;
    const QString text = decodeGbk(readBytes(kGame + "/story.txt"), &ok);
    ASSERT_TRUE(ok);
    ASSERT_TRUE(text.endsWith("\r\n"));
    // Drops the final CR LF first, so the split does not end with an empty line that would fail
    // the check below.
    const QStringList lines = text.chopped(2).split("\r\n");
    // An empty line would end the story early; more than 50 are never shown.
    EXPECT_GE(lines.size(), 8);
    EXPECT_LE(lines.size(), 50);
    for (const QString& line : lines) {
        EXPECT_FALSE(line.trimmed().isEmpty()) << "empty line ends the story early";
        // The label is 284 px wide at a 35 px font: eight full-width characters.
        double width = 0;
        for (QChar ch : line)
            width += ch.unicode() < 128 ? 0.5 : 1.0;
        EXPECT_LE(width * 35, 284) << line.toStdString();
    }
}

TEST(DataConsistency, ScreenPicturesHaveTheirDesignSizes)
{
    struct Expect {
        QString path;
        int w, h;
    };
    std::vector<Expect> pictures = {
        {kGame + "/bases/pic/1.jpg", 32, 32},
        {kGame + "/bases/props/0.gif", 32, 32},
        {kGame + "/bases/Runtime/Button/button.jpg", 200, 50},
        {kGame + "/bases/Runtime/Button/move.jpg", 200, 50},
        {kGame + "/bases/Runtime/Button/press.jpg", 200, 50},
        {kData + "/builtin/start_bg.jpg", 800, 600},
        {kData + "/builtin/story_bg.jpg", 800, 600},
        {kData + "/builtin/sword.gif", 32, 32},
        {kData + "/builtin/greybar.png", 200, 50},
    };
    for (const char* word : {"START", "LOAD", "EXIT"}) {
        // Each start-screen word has a plain and a pressed picture in the game's tree, plus a
        // built-in copy, and all of them are 121 by 52.
        pictures.push_back({kGame + "/bases/Runtime/Gstart/" + word + " Pure.gif", 121, 52});
        pictures.push_back({kGame + "/bases/Runtime/Gstart/" + word + " Press.gif", 121, 52});
        pictures.push_back({kData + "/builtin/start_btn_" + QString(word).toLower() + ".gif", 121, 52});
    }
    for (const char* dir : {"u", "d", "l", "r"})
        for (int frame = 1; frame <= 3; ++frame)
            pictures.push_back({kGame + "/bases/man/" + dir + QString::number(frame) + ".gif", 32, 32});
    for (const Expect& e : pictures) {
        const QImage img(e.path);
        ASSERT_FALSE(img.isNull()) << e.path.toStdString();
        EXPECT_EQ(img.size(), QSize(e.w, e.h)) << e.path.toStdString();
    }
    // Things and figure frames sit on the map: they need see-through pixels.
    for (const QString& path :
         {kGame + "/bases/thi/0.gif", kGame + "/bases/man/u3.gif", kData + "/builtin/sword.gif"}) {
        // The pictures are converted to ARGB32 first. A picture stored without alpha turns fully
        // opaque and fails the check that the top-left pixel is see-through.
        const QImage img = QImage(path).convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0) << path.toStdString();
    }
}
