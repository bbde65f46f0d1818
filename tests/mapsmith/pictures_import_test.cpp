// Importing a map maker's own pictures: tile sheets cut with margin and
// spacing, transparent cells left out, pictures already there named instead
// of added, bad files refused by name, things written as GIF with their
// transparency and backgrounds as JPEG, and the import as one undo step.
#include "pictures/pictureimport.h"
#include "pictures/picturesdocument.h"

#include "common/core/fields.h"
#include "common/core/pictures.h"
#include "pictures/pictureencode.h"

#include "picture_trees.h"
#include "support/fixtures.h"

#include <QFile>
#include <QImage>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace mapsmith;
using pictures_testing::PictureTrees;

namespace {

using pictures_testing::bytesOf;

// The tests below size cells by the importer's own cell size, not by a fixed number.
constexpr int Cell = PictureCellSize;

// A sheet of columns × rows cells with the given margin and spacing, each
// cell filled by fill(column, row) (a colour, transparent where alpha is 0),
// and `extra` pixels more to the right.
QImage sheet(int columns, int rows, int margin, int spacing, const std::function<QRgb(int, int)>& fill, int extra = 0)
{
    // For sheet(3, 2, 3, 2, fill, 20) the width is 6 + 3 × Cell + 2 × 2 + 20 and the height is 6 +
    // 2 × Cell + 2.
    QImage image(2 * margin + columns * Cell + (columns - 1) * spacing + extra,
                 2 * margin + rows * Cell + (rows - 1) * spacing, QImage::Format_ARGB32);
    // The filler is opaque, so a cut that lands even one pixel off shows up in the corner checks
    // of a test.
    image.fill(qRgba(255, 0, 255, 255)); // margins and spacing: never a cell's colour
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            for (int y = 0; y < Cell; ++y)
                for (int x = 0; x < Cell; ++x)
                    image.setPixel(margin + c * (Cell + spacing) + x, margin + r * (Cell + spacing) + y, fill(c, r));
    return image;
}

QString saved(const testing_support::DataTree& tree, const QString& name, const QImage& image)
{
    const QString path = tree.path(name);
    // EXPECT rather than ASSERT: a failed save still returns the path, and the test then fails on
    // the file it cannot read.
    EXPECT_TRUE(image.save(path));
    return path;
}

// The colour of thing 1 in the trees, as its file holds it.
QRgb thingOneColour(const PictureTrees& trees)
{
    // Read through readImage so the colour is what the stored file decodes to, and a sheet cell
    // can match thing 1 pixel for pixel.
    return common::readImage(trees.editor.path("thi/-1.gif"))->pixel(0, 0);
}

TEST(PictureImport, ASheetIsCutWithMarginAndSpacingLeftToRightTopToBottom)
{
    PictureTrees trees;
    testing_support::DataTree files;
    const QRgb existing = thingOneColour(trees);
    // Row 0: three colours; row 1: the first colour again, thing 1's colour,
    // a transparent cell. One more cell does not fit on the right.
    const auto fill = [existing](int c, int r) -> QRgb {
        // Cell (0, 1) repeats the colour of cell (0, 0), qRgb(10, 20, 30), so it must be matched
        // to a number given out in this same plan, not added.
        if (r == 1 && c == 0)
            return qRgb(10, 20, 30);
        if (r == 1 && c == 1)
            return existing;
        if (r == 1 && c == 2)
            return qRgba(0, 0, 0, 0);
        // Row 0 gets the reds 10, 110 and 210.
        return qRgb(10 + 100 * c, 20, 30);
    };
    const QString file = saved(files, "trees.png", sheet(3, 2, 3, 2, fill, 20));
    ImportOptions options;
    options.margin = 3;
    options.spacing = 2;
    int progressCalls = 0;
    // The callback runs once per cell in sheet order, so done goes from 1 to 6 with a total of 6,
    // the transparent cell counted.
    const ImportPlan plan = planImport(trees.read(), {file}, options, [&](int done, int total) {
        ++progressCalls;
        EXPECT_EQ(total, 6);
        EXPECT_EQ(done, progressCalls);
    });
    EXPECT_TRUE(plan.problems.isEmpty()) << plan.problems.join('\n').toStdString();
    ASSERT_EQ(plan.notes.size(), 1);
    // The 20 pixels left over are a note, not a problem. The message says they were not taken and
    // that 3 columns and 2 rows were.
    EXPECT_EQ(plan.notes[0], file + QStringLiteral("：右边多出 20 像素，不够一格，没有取（取了 3 列 2 行）"));
    ASSERT_EQ(plan.cells.size(), 6u);
    struct Expected {
        int column, row, number;
        std::optional<int> sameAs;
        bool transparent;
    };
    // New cells take numbers 3, 4 and 5 after the trees' things 1 and 2. Matched and transparent
    // cells have number 0, and a matched cell names its picture through sameAs.
    const Expected expected[] = {{0, 0, 3, {}, false}, {1, 0, 4, {}, false}, {2, 0, 5, {}, false},
                                 {0, 1, 0, 3, false},  {1, 1, 0, 1, false},  {2, 1, 0, {}, true}};
    for (std::size_t k = 0; k < 6; ++k) {
        const ImportCell& cell = plan.cells[k];
        EXPECT_EQ(cell.file, file);
        EXPECT_EQ(cell.column, expected[k].column) << k;
        EXPECT_EQ(cell.row, expected[k].row) << k;
        EXPECT_EQ(cell.number, expected[k].number) << k;
        EXPECT_EQ(cell.sameAs, expected[k].sameAs) << k;
        EXPECT_EQ(cell.transparent, expected[k].transparent) << k;
        EXPECT_EQ(cell.image.size(), QSize(Cell, Cell));
        // The top-left corner and the bottom-right corner must both show the cell's own colour,
        // which places the cut on both sides.
        EXPECT_EQ(cell.image.pixel(0, 0), fill(cell.column, cell.row)) << "cut at the right place, " << k;
        EXPECT_EQ(cell.image.pixel(Cell - 1, Cell - 1), fill(cell.column, cell.row)) << k;
    }
    // Only the three new cells count as added.
    EXPECT_EQ(plan.addedCount(), 3);
    // -3.gif is the file the first new thing, number 3, would be written to.
    EXPECT_FALSE(QFile::exists(trees.game.path("bases/thi/-3.gif"))) << "a plan writes nothing";
}

TEST(PictureImport, ThingsAreWrittenAsTransparentGifsBackgroundsAsJpegsInBothTrees)
{
    PictureTrees trees;
    testing_support::DataTree files;
    // A thing: a ring, see-through inside and outside.
    QImage ring(Cell, Cell, QImage::Format_ARGB32);
    for (int y = 0; y < Cell; ++y)
        for (int x = 0; x < Cell; ++x) {
            // d is the squared distance from (16, 16), so the ring lies between radii 8 and 14.
            // Its green depends on x, which gives at most 32 colours.
            const int d = (x - 16) * (x - 16) + (y - 16) * (y - 16);
            ring.setPixel(x, y, d > 64 && d < 196 ? qRgb(200, 40 + x, 10) : qRgba(0, 0, 0, 0));
        }
    PicturesDocument document(trees.read());
    ImportOptions thing;
    thing.passable = false;
    thing.front = true;
    // A thing that blocks and stands in front. The plan is applied to the document, and files are
    // written only by save() below.
    document.applyImport(document.planImport({saved(files, "ring.png", ring)}, thing), thing);
    // A background with a see-through corner: black there.
    QImage grass(Cell, Cell, QImage::Format_ARGB32);
    grass.fill(qRgb(40, 160, 40));
    // The top-left 8 × 8 block is made transparent.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            grass.setPixel(x, y, qRgba(0, 0, 0, 0));
    ImportOptions background;
    background.layer = PictureLayer::Background;
    background.water = true;
    background.name = QStringLiteral("湿草地");
    document.applyImport(document.planImport({saved(files, "grass.png", grass)}, background), background);
    // Every check below reads the files this save wrote.
    ASSERT_EQ(document.save(), std::nullopt);

    // Both trees held things 1 and 2, so the ring becomes thing 3, with the same bytes in the game
    // and in the editor.
    const QByteArray gif = bytesOf(trees.game.path("bases/thi/-3.gif"));
    EXPECT_TRUE(gif.startsWith("GIF89a"));
    EXPECT_EQ(gif, bytesOf(trees.editor.path("thi/-3.gif")));
    const QImage thingRead = common::readImage(trees.game.path("bases/thi/-3.gif")).value();
    for (int y = 0; y < Cell; ++y)
        for (int x = 0; x < Cell; ++x) {
            const QRgb want = ring.pixel(x, y);
            const QRgb got = thingRead.pixel(x, y);
            // A transparent pixel only needs alpha 0; its colour is not compared.
            if (qAlpha(want) == 0)
                ASSERT_EQ(qAlpha(got), 0) << x << "," << y;
            else
                ASSERT_EQ(got, want) << x << "," << y << ": few colours are kept exactly";
        }
    const QByteArray jpeg = bytesOf(trees.game.path("bases/pic/3.jpg"));
    EXPECT_TRUE(jpeg.startsWith("\xff\xd8"));
    EXPECT_EQ(jpeg, bytesOf(trees.editor.path("pic/3.jpg")));
    const QImage backgroundRead = common::readImage(trees.game.path("bases/pic/3.jpg")).value();
    // A JPEG has no alpha, so the transparent corner comes back near black (grey below 16), while
    // the opaque green stays within 6 of 160.
    EXPECT_LT(qGray(backgroundRead.pixel(2, 2)), 16) << "flattened onto black";
    EXPECT_NEAR(qGreen(backgroundRead.pixel(24, 24)), 160, 6) << "high quality";

    // Each layer's editor count goes from 2 to 3.
    EXPECT_EQ(bytesOf(trees.editor.path("thi/块数量.txt")), "3\r\n");
    EXPECT_EQ(bytesOf(trees.editor.path("pic/块数量.txt")), "3\r\n");
    // 0,0 is the row for a thing that blocks and stands in front, as set in the thing options
    // above.
    EXPECT_TRUE(bytesOf(trees.game.path("bases/thi/TID.txt")).endsWith("\r\n3,\"ring\",0,0\r\n"));
    EXPECT_TRUE(bytesOf(trees.game.path("bases/pic/PID.txt"))
                    .endsWith("\r\n3,\"" + common::encodeText(QStringLiteral("湿草地")).value() + "\",1\r\n"));
    // After the save the trees no longer differ on any picture.
    EXPECT_TRUE(document.pictures().differences().empty());

    // The same files again: nothing new, each named.
    const ImportPlan again = document.planImport({files.path("ring.png")}, thing);
    ASSERT_EQ(again.cells.size(), 1u);
    EXPECT_EQ(again.cells[0].sameAs, 3);
    EXPECT_EQ(document.planImport({files.path("grass.png")}, background).cells.at(0).sameAs, 3)
        << "a background is known by its pixels as the JPEG holds them";
}

TEST(PictureImport, ManyColoursAreReducedToFitAGif)
{
    QImage colourful(Cell, Cell, QImage::Format_ARGB32);
    for (int y = 0; y < Cell; ++y)
        for (int x = 0; x < Cell; ++x)
            colourful.setPixel(x, y, (x + y) % 9 == 0 ? qRgba(0, 0, 0, 0) : qRgb(x * 8, y * 8, (x * y) % 256));
    const QImage back = common::thingGifPixels(colourful);
    ASSERT_FALSE(back.isNull());
    // Some 900 colours spread over the whole colour space into 255: each
    // pixel near its colour, most of them very near.
    int worst = 0;
    long total = 0;
    int opaque = 0;
    for (int y = 0; y < Cell; ++y)
        for (int x = 0; x < Cell; ++x) {
            const QRgb want = colourful.pixel(x, y);
            const QRgb got = back.pixel(x, y);
            // Alpha must come back exactly; only the colour of opaque pixels may move.
            ASSERT_EQ(qAlpha(got), qAlpha(want)) << x << "," << y;
            if (qAlpha(want) == 0)
                continue;
            ++opaque;
            // Errors are summed per channel, three for each opaque pixel, which is why the mean
            // below divides by 3 × opaque.
            for (const int error : {std::abs(qRed(got) - qRed(want)), std::abs(qGreen(got) - qGreen(want)),
                                    std::abs(qBlue(got) - qBlue(want))}) {
                worst = std::max(worst, error);
                total += error;
            }
        }
    // No channel may be off by more than 40, and the mean channel error must stay below 8.
    EXPECT_LE(worst, 40);
    EXPECT_LT(double(total) / (3.0 * opaque), 8.0);
}

// The CRC-32 a PNG chunk ends with.
quint32 crc32Of(const QByteArray& bytes)
{
    // The reflected CRC-32 with polynomial 0xedb88320 that PNG uses: it starts from all ones and
    // is inverted at the end.
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray pngChunk(const QByteArray& type, const QByteArray& data)
{
    const quint32 length = qToBigEndian(quint32(data.size()));
    // The CRC covers the type and the data but not the length, and both numbers are stored
    // big-endian as PNG requires.
    const quint32 crc = qToBigEndian(crc32Of(type + data));
    return QByteArray(reinterpret_cast<const char*>(&length), 4) + type + data
         + QByteArray(reinterpret_cast<const char*>(&crc), 4);
}

// A PNG whose header claims the size, with a few bytes of pixel data: a
// reader that decoded it would need 40 GB.
QByteArray claimedPng(quint32 width, quint32 height)
{
    const quint32 size[2] = {qToBigEndian(width), qToBigEndian(height)};
    // The 13-byte IHDR body: width and height, then bit depth 8, colour type 6 (RGBA), and zero
    // for compression, filter and interlace.
    const QByteArray header = QByteArray(reinterpret_cast<const char*>(size), 8) + QByteArray("\x08\x06\x00\x00\x00", 5);
    // The signature, a header, 16 zero bytes of pixel data and an empty end chunk: the file is
    // refused by the size it claims, which the problem must quote.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", QByteArray(16, '\0'))
         + pngChunk("IEND", {});
}

TEST(PictureImport, BadFilesAreRefusedByNameAndTheGoodOnesStillPlanned)
{
    PictureTrees trees;
    testing_support::DataTree files;
    files.write("notes.png", "these are words, not pixels");
    files.write("empty.png", "");
    QImage dot(1, 1, QImage::Format_ARGB32);
    dot.fill(Qt::red);
    saved(files, "dot.png", dot);
    files.write("huge.png", claimedPng(100000, 100000));
    QImage small(40, 40, QImage::Format_ARGB32);
    small.fill(Qt::blue);
    saved(files, "small.png", small);
    QImage good(Cell, Cell, QImage::Format_ARGB32);
    good.fill(Qt::green);
    saved(files, "good.png", good);
    struct Row {
        const char* file;
        const char* says;
    };
    // One problem per file, in the order given, each naming the file's path and a reason: not a
    // picture, empty file, the 1 × 1 size, the claimed size, margin 10, or no such file.
    const Row rows[] = {
        {"notes.png", "不是图片"}, {"empty.png", "空文件"},     {"dot.png", "1 × 1"},
        {"huge.png", "100000 × 100000"}, {"small.png", "边距 10"}, {"missing.png", "没有这个文件"},
    };
    ImportOptions options;
    // Margin 10 on each side leaves 20 × 20 pixels of the 40 × 40 small.png, and the test expects
    // that file to be refused with the margin named.
    options.margin = 10;
    QStringList paths;
    for (const Row& row : rows)
        paths << files.path(row.file);
    const ImportPlan plan = planImport(trees.read(), paths, options);
    ASSERT_EQ(plan.problems.size(), qsizetype(std::size(rows))) << plan.problems.join('\n').toStdString();
    for (std::size_t k = 0; k < std::size(rows); ++k) {
        EXPECT_TRUE(plan.problems[qsizetype(k)].contains(files.path(rows[k].file))) << rows[k].file;
        EXPECT_TRUE(plan.problems[qsizetype(k)].contains(QString::fromUtf8(rows[k].says)))
            << plan.problems[qsizetype(k)].toStdString();
    }
    // No file here yields a cell, so nothing is planned.
    EXPECT_TRUE(plan.cells.empty());

    options.margin = 0;
    // With margin 0 a bad file does not stop a good one in the same plan: one problem and one cell
    // added.
    const ImportPlan mixed = planImport(trees.read(), {files.path("notes.png"), files.path("good.png")}, options);
    EXPECT_EQ(mixed.problems.size(), 1);
    EXPECT_EQ(mixed.addedCount(), 1);
}

TEST(PictureImport, NamesAreWrittenAsTheTablesAllowOrRefused)
{
    struct Row {
        QString name;
        bool allowed;
    };
    // A comma and spaces at the ends are allowed; a double quote, line breaks, a tab and an emoji
    // are refused.
    const Row rows[] = {
        {QStringLiteral("石墙,左"), true}, {QStringLiteral("  空格  "), true},   {QStringLiteral("引\"号"), false},
        {QStringLiteral("换\r\n行"), false}, {QStringLiteral("tab\there"), false}, {QStringLiteral("😀"), false},
    };
    for (const Row& row : rows) {
        // tableNameProblem returns something only for a refused name, and planImport must reach
        // the same verdict.
        EXPECT_EQ(!tableNameProblem(row.name), row.allowed) << row.name.toStdString();
        // Fresh trees for each row, so the wall always becomes thing 3.
        PictureTrees trees;
        testing_support::DataTree files;
        QImage wall(Cell, Cell, QImage::Format_ARGB32);
        wall.fill(Qt::gray);
        ImportOptions options;
        options.name = row.name;
        PicturesDocument document(trees.read());
        const ImportPlan plan = document.planImport({saved(files, "wall.png", wall)}, options);
        EXPECT_EQ(plan.hasProblems(), !row.allowed) << row.name.toStdString();
        if (!row.allowed)
            continue;
        document.applyImport(plan, options);
        ASSERT_EQ(document.save(), std::nullopt);
        // The name must read back unchanged after the save, spaces at the ends included.
        EXPECT_EQ(document.pictures().item(PictureLayer::Thing, 3)->rules.name, row.name) << "read back as written";
    }
}

TEST(PictureImport, TenThousandCellsInOneSheetAreTaken)
{
    PictureTrees trees;
    testing_support::DataTree files;
    // 100 × 100 cells with no margin or spacing. Red c × 2 and green r × 2 give every cell its own
    // colour, and blue 77 keeps each one apart from the trees' things.
    const QString file = saved(files, "big.png", sheet(100, 100, 0, 0, [](int c, int r) {
        return qRgb(c * 2, r * 2, 77);
    }));
    int lastDone = 0;
    const ImportPlan plan = planImport(trees.read(), {file}, {}, [&lastDone](int done, int) { lastDone = done; });
    EXPECT_TRUE(plan.problems.isEmpty());
    // Progress reaches 10000, and numbers run from 3 to 10002 after things 1 and 2.
    EXPECT_EQ(lastDone, 10000);
    EXPECT_EQ(plan.addedCount(), 10000);
    EXPECT_EQ(plan.cells.back().number, 10002);
}

TEST(PictureImport, NoNumbersAreGivenBeyondTheTablesRange)
{
    PictureTrees trees;
    // mid(1) replaces the leading count 2, so the header claims 32766 and the next number is
    // 32767.
    trees.game.write("bases/thi/TID.txt", "32766" + pictures_testing::ThingTable.mid(1));
    testing_support::DataTree files;
    const QString file = saved(files, "two.png", sheet(2, 1, 0, 0, [](int c, int) { return qRgb(c * 90, 1, 2); }));
    const ImportPlan plan = planImport(trees.read(), {file}, {});
    // Of the two cells the first takes 32767. The second would need 32768, past what the table
    // allows, so it becomes one problem that names the limit.
    ASSERT_EQ(plan.problems.size(), 1);
    EXPECT_TRUE(plan.problems[0].contains("32767")) << plan.problems[0].toStdString();
    ASSERT_EQ(plan.cells.size(), 1u);
    EXPECT_EQ(plan.cells[0].number, 32767);
}

TEST(PictureImport, AnImportIsOneUndoStep)
{
    PictureTrees trees;
    testing_support::DataTree files;
    // Four colours, none equal to things 1 and 2, so things 3 to 6 are added.
    const QString file = saved(files, "four.png", sheet(2, 2, 0, 0, [](int c, int r) { return qRgb(c * 90, r * 90, 2); }));
    PicturesDocument document(trees.read());
    ImportOptions options;
    document.applyImport(document.planImport({file}, options), options);
    // The whole import is a single entry on the undo stack.
    EXPECT_EQ(document.undoStack()->count(), 1);
    EXPECT_EQ(document.pictures().items(PictureLayer::Thing).size(), 6u);
    // The editor's count follows, to 6.
    EXPECT_EQ(document.pictures().editorCount(PictureLayer::Thing), 6);
    document.undoStack()->undo();
    // Undoing returns to things 1 and 2, drops the pictures waiting to be written (3 among them)
    // and leaves the document unmodified.
    EXPECT_EQ(document.pictures().items(PictureLayer::Thing).size(), 2u);
    EXPECT_FALSE(document.pictures().pendingGamePicture(PictureLayer::Thing, 3));
    EXPECT_FALSE(document.isModified());
    document.undoStack()->redo();
    // Redo brings back the pending pictures, up to 6.
    EXPECT_TRUE(document.pictures().pendingGamePicture(PictureLayer::Thing, 6));
    // Default options: named after the file, passable, and the other two flags false.
    EXPECT_EQ(document.pictures().item(PictureLayer::Thing, 6)->rules, (PictureRules{QStringLiteral("four"), true, false, false}));
}

} // namespace
