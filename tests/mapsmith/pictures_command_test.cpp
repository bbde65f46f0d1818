// `mapsmith --import` run as the real program with no display (one line per
// cell, both trees written, exit 2 with nothing written for every bad
// input), and the map check's rules about both picture trees.
#include "check/checkcommand.h"

#include "common/core/fields.h"
#include "common/core/mapfile.h"

#include "picture_trees.h"
#include "support/fixtures.h"
#include "support/program_run.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using pictures_testing::bytesOf;

// Side in pixels of each cell that strip() draws; the tests pass --margin 1 and --spacing 2 so the
// importer cuts the picture the same way.
constexpr int Cell = 32;

// A row of cells with a margin of 1 and spacing of 2; each cell one colour.
QImage strip(const std::vector<QRgb>& colours)
{
    const int columns = int(colours.size());
    // For three colours the picture is 2 + 3 × 32 + 2 × 2 = 102 pixels wide and 2 + 32 = 34 high.
    QImage image(2 + columns * Cell + (columns - 1) * 2, 2 + Cell, QImage::Format_ARGB32);
    // The margin, the spacing and any cell given a zero-alpha colour stay fully transparent, which
    // is why the third cell of walls.png is reported as skipped.
    image.fill(qRgba(0, 0, 0, 0));
    for (int c = 0; c < columns; ++c)
        for (int y = 0; y < Cell; ++y)
            for (int x = 0; x < Cell; ++x)
                image.setPixel(1 + c * (Cell + 2) + x, 1 + y, colours[std::size_t(c)]);
    return image;
}

// The shipped editor tree with a copy of the built editor in it (its
// program folder is its tree), the shipped game tree, and a folder for the
// pictures to import.
class ImportCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The copy sits at the top of the editor tree, so the import writes into this test's
        // editor tree.
        program = editor.path("mapsmith");
        ASSERT_TRUE(QFile::copy(QStringLiteral(MAPSMITH_PROGRAM), program));
        // Gives the owner read, write and execute on the copy so it can be started.
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // walls.png holds red, green and a transparent cell; its green cell comes back in more.png
        // to show a cell that is already there.
        ASSERT_TRUE(strip({qRgb(200, 10, 10), qRgb(10, 200, 10), qRgba(0, 0, 0, 0)}).save(files.path("walls.png")));
        // Text under a picture's extension, for the refusal rows that name notes.png.
        files.write("notes.png", "not a picture");
    }

    using Run = testing_support::ProgramRun;
    // The files folder is passed here, and the bare file names in the arguments, such as
    // walls.png, are found there.
    Run run(const QStringList& arguments) { return testing_support::runWithoutDisplay(program, arguments, files.root()); }

    testing_support::DataTree editor{QStringLiteral("mapsmith")};
    testing_support::DataTree game{QStringLiteral("wanderer")};
    testing_support::DataTree files;
    QString program;
};

TEST_F(ImportCommand, OneLinePerCellAndBothTreesWritten)
{
    // The two opaque cells become things -46 and -47 in both trees. The name holds a comma but is
    // still one quoted field, and both cells get it.
    Run result = run({"--import", "walls.png", "--layer", "thing", "--margin", "1", "--spacing", "2", "--blocking",
                      "--front", "--name", QStringLiteral("红墙,绿墙"), "--game", game.root()});
    EXPECT_EQ(result.code, 0) << result.err.toStdString();
    // Each line gives file:column,row and then what became of that cell, including the skipped
    // ones.
    EXPECT_EQ(result.out, "walls.png:0,0: thing -46\nwalls.png:1,0: thing -47\nwalls.png:2,0: transparent, skipped\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(bytesOf(editor.path("thi/-46.gif")), bytesOf(game.path("bases/thi/-46.gif")));
    // The editor's thing count is raised to 47, the last number given out.
    EXPECT_EQ(bytesOf(editor.path("thi/块数量.txt")), "47\r\n");
    const QByteArray name = common::encodeText(QStringLiteral("红墙,绿墙")).value();
    const QByteArray table = bytesOf(game.path("bases/thi/TID.txt"));
    // The table's first line is its count and is rewritten as 47, the same as the new last row.
    EXPECT_TRUE(table.startsWith("47\r\n0,"));
    // --blocking and --front make both of the row's last two fields 0; the run with the defaults
    // below writes 1,1.
    EXPECT_TRUE(table.endsWith("\r\n46,\"" + name + "\",0,0\r\n47,\"" + name + "\",0,0\r\n")) << table.right(80).toStdString();
    // Rewriting the game's table must also leave a file named TID.txt.1 beside it.
    EXPECT_TRUE(QFile::exists(game.path("bases/thi/TID.txt.1")));

    // The defaults: passable, behind the figure, named after the file; the
    // cells already there are named, not added.
    ASSERT_TRUE(strip({qRgb(10, 200, 10), qRgb(10, 10, 200)}).save(files.path("more.png")));
    // The first cell of more.png is the same green as the second cell of walls.png, so it is
    // matched to -47. Only the blue cell is added, as -48.
    result = run({"--import", "more.png", "--layer", "thing", "--margin", "1", "--spacing", "2", "--game", game.root()});
    EXPECT_EQ(result.code, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, "more.png:0,0: same as thing -47\nmore.png:1,0: thing -48\n");
    // With no --name the row takes the file's name without its extension.
    EXPECT_TRUE(bytesOf(game.path("bases/thi/TID.txt")).endsWith("\r\n48,\"more\",1,1\r\n"));

    // Backgrounds: not water unless asked.
    result = run({"--import", "more.png", "--layer", "background", "--margin", "1", "--spacing", "2", "--water",
                  "--game", game.root()});
    EXPECT_EQ(result.code, 0) << result.err.toStdString();
    // Backgrounds are numbered apart from things, so the same two colours become backgrounds 42
    // and 43 although both are already things.
    EXPECT_EQ(result.out, "more.png:0,0: background 42\nmore.png:1,0: background 43\n");
    EXPECT_TRUE(bytesOf(game.path("bases/pic/PID.txt")).endsWith("\r\n42,\"more\",1\r\n43,\"more\",1\r\n"));
    // \xff\xd8 is the JPEG start marker: a background is stored as a JPEG under its .jpg name.
    EXPECT_TRUE(bytesOf(game.path("bases/pic/43.jpg")).startsWith("\xff\xd8"));
}

TEST_F(ImportCommand, BadInputEndsWithTwoAndNothingWritten)
{
    // Each row is a command line and a piece of text the error output must contain, usually the
    // option or file at fault.
    struct Row {
        QStringList arguments;
        const char* errorHas;
    };
    const QString g = game.root();
    // The notes.png row pairs a good file with a bad one, and the whole run must still end with 2
    // and write nothing for walls.png. The quote row expects the Chinese error to name the double
    // quote.
    const Row rows[] = {
        {{"--import", "walls.png", "--game", g}, "--layer"},
        {{"--import", "walls.png", "--layer", "sky", "--game", g}, "sky"},
        {{"--import", "--layer", "thing", "--game", g}, "--import"},
        {{"--layer", "thing", "walls.png", "--game", g}, "--import"},
        {{"--import", "walls.png", "--layer", "thing", "--margin", "-1", "--game", g}, "--margin"},
        {{"--import", "walls.png", "--layer", "thing", "--spacing", "x", "--game", g}, "--spacing"},
        {{"--import", "walls.png", "--layer", "thing", "--passable", "--blocking", "--game", g}, "--blocking"},
        {{"--import", "walls.png", "--layer", "thing", "--front", "--behind", "--game", g}, "--behind"},
        {{"--import", "walls.png", "--layer", "background", "--front", "--game", g}, "--front"},
        {{"--import", "walls.png", "--layer", "thing", "--water", "--game", g}, "--water"},
        {{"--import", "walls.png", "--layer", "thing", "--name", "a\"b", "--game", g}, "双引号"},
        {{"--import", "walls.png", "--layer", "thing", "--game", files.path("nowhere")}, "nowhere"},
        {{"--import", "walls.png", "--layer", "thing", "--check", "--game", g}, "--check"},
        {{"--import", "walls.png", "notes.png", "--layer", "thing", "--game", g}, "notes.png"},
        {{"--import", "missing.png", "--layer", "thing", "--game", g}, "missing.png"},
    };
    // The snapshots are taken once before all the rows and compared once after them, so a file
    // written by any one row fails the test.
    const auto editorBefore = pictures_testing::snapshot(editor.root());
    const auto gameBefore = pictures_testing::snapshot(game.root());
    for (const Row& row : rows) {
        const Run result = run(row.arguments);
        // Every kind of bad input must give exit code 2 and print nothing on standard output.
        EXPECT_EQ(result.code, 2) << row.arguments.join(' ').toStdString();
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(row.errorHas)))
            << row.arguments.join(' ').toStdString() << ": " << result.err.toStdString();
        EXPECT_EQ(result.out, "") << row.arguments.join(' ').toStdString();
    }
    EXPECT_EQ(pictures_testing::snapshot(editor.root()), editorBefore);
    EXPECT_EQ(pictures_testing::snapshot(game.root()), gameBefore);
}

TEST_F(ImportCommand, AGameFolderThatCannotTakeThePicturesWritesNothing)
{
    // The game's thing folder is a link into another tree.
    testing_support::DataTree elsewhere;
    // Moves the game's thing folder into another tree and leaves a symbolic link to it in its
    // place.
    ASSERT_TRUE(QDir().rename(game.path("bases/thi"), elsewhere.path("thi")));
    ASSERT_TRUE(QFile::link(elsewhere.path("thi"), game.path("bases/thi")));
    const auto editorBefore = pictures_testing::snapshot(editor.root());
    const auto elsewhereBefore = pictures_testing::snapshot(elsewhere.root());
    // Every argument here is valid, so only the link under bases/thi can make the run fail.
    const Run result = run({"--import", "walls.png", "--layer", "thing", "--margin", "1", "--spacing", "2", "--game",
                            game.root()});
    EXPECT_EQ(result.code, 2);
    // The error must name the thing folder by its path inside the game tree.
    EXPECT_TRUE(result.err.contains(game.path("bases/thi"))) << result.err.toStdString();
    EXPECT_EQ(pictures_testing::snapshot(editor.root()), editorBefore);
    // The folder behind the link is checked through its own tree, since that is where a write
    // through the link would land.
    EXPECT_EQ(pictures_testing::snapshot(elsewhere.root()), elsewhereBefore);
}

TEST_F(ImportCommand, HelpNamesTheModeAndItsExitCodes)
{
    // --help must exit with 0 and list every import option, along with the heading of the import
    // mode's exit codes.
    const Run result = run({"--help"});
    EXPECT_EQ(result.code, 0);
    for (const char* text : {"--import", "--layer", "--margin", "--spacing", "--blocking", "--behind", "--water",
                             "--name", "--import 的退出码"})
        EXPECT_TRUE(result.out.contains(QString::fromUtf8(text))) << text;
}

// The check's rules about both trees, for the pictures the map uses.
TEST(PictureCheck, TheMapsPicturesThatDifferBetweenTheTreesAreWarnedAboutOnce)
{
    // Starts from two trees that agree and spoils four things, one for each picture rule.
    pictures_testing::PictureTrees trees;
    pictures_testing::writeCell(trees.game, "bases/thi/-2.gif", 0x00ff00); // other pixels
    pictures_testing::writeCell(trees.editor, "thi/-3.gif", 0x0000ff);     // the editor's only
    pictures_testing::writeCell(trees.game, "bases/pic/3.jpg", 0x0000ff);  // the game's only
    trees.editor.write("thi/块数量.txt", "2\r\n");                          // thing 3 not shown
    // mid(1) drops the table's leading count 2, so the header becomes 3 and matches the appended
    // row 3. The thing table below is changed the same way.
    trees.game.write("bases/pic/PID.txt", "3" + pictures_testing::BackgroundTable.mid(1) + "3,\"x\",0\r\n");
    trees.game.write("bases/thi/TID.txt", "3" + pictures_testing::ThingTable.mid(1) + "3,\"x\",1,1\r\n");

    common::MapIds ids;
    // Every cell shows background 1 and thing 0, which both trees agree on. Cell 30 then uses the
    // game-only background 3 and the differing thing -2, cell 40 uses -2 again, and cell 50 uses
    // the editor-only thing -3.
    ids.background.fill(QStringLiteral("1"));
    ids.thing.fill(QStringLiteral("0"));
    ids.background[30] = QStringLiteral("3");
    ids.thing[30] = QStringLiteral("-2");
    ids.thing[40] = QStringLiteral("-2");
    ids.thing[50] = QStringLiteral("-3");
    testing_support::DataTree files;
    files.write("map.txt", common::mapFileBytes(ids));

    mapsmith::CheckRequest request;
    request.files = {files.path("map.txt")};
    request.editorFolder = trees.editor.root();
    request.gameFolder = trees.game.root();
    // JSON output puts each finding's rule on a line of its own, which the loop below picks out.
    request.json = true;
    const mapsmith::CheckReport report = mapsmith::checkFiles(request);
    QStringList pictureRules;
    for (const QString& line : report.out.split('\n'))
        if (line.contains("\"rule\": \"pictures."))
            pictureRules << line.trimmed();
    // Each rule must appear exactly once and in this order, although thing -2 is on two cells. The
    // lines are compared trimmed, with their trailing comma.
    EXPECT_EQ(pictureRules, QStringList({"\"rule\": \"pictures.game-only\",", "\"rule\": \"pictures.differ\",",
                                         "\"rule\": \"pictures.editor-only\",", "\"rule\": \"pictures.count\","}))
        << report.out.toStdString();

    request.json = false;
    const QString text = mapsmith::checkFiles(request).out;
    // The text form reports cell 30 at :31 of the map file, then gives the cell's description and
    // the message.
    EXPECT_TRUE(text.contains(files.path("map.txt") + ":31: warning: " + common::describeCell(30)
                              + QStringLiteral("：物体 -2 在编辑器和游戏里的图片不同")))
        << text.toStdString();

    // Without the editor's tree the rules are not run.
    request.editorFolder.clear();
    // Clearing editorFolder is enough to silence the warning about differing pictures.
    EXPECT_FALSE(mapsmith::checkFiles(request).out.contains(QStringLiteral("图片不同")));
}

} // namespace
