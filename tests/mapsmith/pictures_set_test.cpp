// The picture set without windows: both trees read side by side with their
// differences, the tables written in the game's layout with numbered
// backups, both trees written all-or-nothing, and the pictures document's
// rule changes on many pictures with undo and redo.
#include "pictures/picturesdocument.h"
#include "pictures/pictureset.h"
#include "pictures/picturewrite.h"

#include "common/core/thingtable.h"

#include "picture_trees.h"
#include "support/bad_files.h"
#include "support/fixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLoggingCategory>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <tuple>

using namespace mapsmith;
using pictures_testing::PictureTrees;

namespace {

using pictures_testing::bytesOf;

// Passed to common::readThingTable below as the category that reader logs under.
Q_LOGGING_CATEGORY(lcTest, "test.pictures")

using Found = std::tuple<DifferenceKind, PictureLayer, int>;

// Reduces differences to a set of (kind, layer, number), so the tests compare which differences
// exist and not their order. Two equal differences count once. Every difference must also carry
// text, because the tests print that text when they fail.
std::set<Found> kindsOf(const std::vector<PictureDifference>& differences)
{
    std::set<Found> found;
    for (const PictureDifference& difference : differences) {
        EXPECT_FALSE(difference.text.isEmpty());
        found.insert({difference.kind, difference.layer, difference.number});
    }
    return found;
}

TEST(PictureSet, ReadsBothTreesWithTheirRules)
{
    PictureTrees trees;
    std::optional<common::GameError> failure;
    // The failure out-parameter is optional. When it is given, it stays empty as long as every
    // table could be read.
    const PictureSet set = PictureSet::read(trees.sources(), &failure);
    EXPECT_FALSE(failure);
    ASSERT_EQ(set.items(PictureLayer::Thing).size(), 2u);
    const PictureItem* tree = set.item(PictureLayer::Thing, 1);
    ASSERT_TRUE(tree);
    // Thing ids keep their minus sign, as in the file name -1.gif. Background ids have none:
    // background 2 has the id "2".
    EXPECT_EQ(tree->id, "-1");
    EXPECT_EQ(tree->editorFile, trees.editor.path("thi/-1.gif"));
    EXPECT_EQ(tree->gameFile, trees.game.path("bases/thi/-1.gif"));
    EXPECT_TRUE(tree->hasRecord);
    // The rule fields are, in order, name, passable, front and water. Water is tested only on
    // backgrounds.
    EXPECT_EQ(tree->rules, (PictureRules{QStringLiteral("树"), false, false, false}));
    EXPECT_EQ(set.item(PictureLayer::Thing, 2)->rules, (PictureRules{QStringLiteral("花"), true, true, false}));
    EXPECT_TRUE(set.item(PictureLayer::Background, 2)->rules.water);
    EXPECT_EQ(set.item(PictureLayer::Background, 2)->id, "2");
    // An absent number gives a null pointer rather than an error.
    EXPECT_EQ(set.item(PictureLayer::Thing, 3), nullptr);
    EXPECT_TRUE(set.differences().empty());
}

// Reads the shipped editor and game trees. Every difference between them is reported as its own
// failure, with its text.
TEST(PictureSet, TheShippedTreesAgree)
{
    const QString data = testing_support::sourceDataDir();
    const PictureSet set = PictureSet::read({data + "/mapsmith", data + "/wanderer"});
    EXPECT_TRUE(set.problems().isEmpty()) << set.problems().join('\n').toStdString();
    EXPECT_EQ(set.items(PictureLayer::Thing).size(), 45u);
    EXPECT_EQ(set.items(PictureLayer::Background).size(), 41u);
    for (const PictureDifference& difference : set.differences())
        ADD_FAILURE() << difference.text.toStdString();
}

// One spoiled detail per row, and the differences it must show (no more).
TEST(PictureSet, DifferencesOfTreePairs)
{
    using Kind = DifferenceKind;
    // Short names so that each row's expected set fits on a line.
    constexpr auto thing = PictureLayer::Thing;
    constexpr auto background = PictureLayer::Background;
    // A row names the spoiled detail, makes that change on fresh fixture trees, and lists exactly
    // the differences that change must cause.
    struct Row {
        const char* what;
        std::function<void(PictureTrees&)> spoil;
        std::set<Found> expected;
    };
    const Row rows[] = {
        {"a thing in the editor only, which has no record either",
         [](PictureTrees& t) {
             // The count file is raised to 3 together with the new picture. That way the row shows
             // only the missing game picture and the missing record, and no count disagreement.
             pictures_testing::writeCell(t.editor, "thi/-3.gif", 0x123456);
             t.editor.write("thi/块数量.txt", "3\r\n");
         },
         {{Kind::EditorOnly, thing, 3}, {Kind::NoRecord, thing, 3}}},
        {"a background in the game only, with its record",
         [](PictureTrees& t) {
             // mid(1) drops the table's first character and "3" takes its place as the announced
             // count. A record for 3 is then appended, so no NoRecord is expected.
             pictures_testing::writeCell(t.game, "bases/pic/3.jpg", 0x123456);
             t.game.write("bases/pic/PID.txt", "3" + pictures_testing::BackgroundTable.mid(1) + "3,\"x\",0\r\n");
         },
         {{Kind::GameOnly, background, 3}}},
        {"the same thing with other pixels",
         [](PictureTrees& t) { pictures_testing::writeCell(t.game, "bases/thi/-2.gif", 0x00ff00); },
         {{Kind::PixelsDiffer, thing, 2}}},
        {"other bytes, the same pixels (a BMP under the GIF's name)",
         [](PictureTrees& t) { QImage(t.editor.path("thi/-2.gif")).save(t.game.path("bases/thi/-2.gif"), "BMP"); },
         {}},
        {"a thing table record with no picture in either tree",
         [](PictureTrees& t) {
             // Announces 3 and holds its record, but neither tree has thing 3's picture.
             t.game.write("bases/thi/TID.txt", "3" + pictures_testing::ThingTable.mid(1) + "3,\"lost\",1,1\r\n");
         },
         {{Kind::RecordWithoutPicture, thing, 3}}},
        {"a thing table announcing a record it does not hold",
         [](PictureTrees& t) { t.game.write("bases/thi/TID.txt", "3" + pictures_testing::ThingTable.mid(1)); },
         {{Kind::RecordWithoutPicture, thing, 3}}},
        {"a count file saying more than its folder holds",
         [](PictureTrees& t) { t.editor.write("thi/块数量.txt", "5\r\n"); },
         {{Kind::CountDisagrees, thing, 2}}},
        {"a count file missing", [](PictureTrees& t) { t.editor.remove("pic/块数量.txt"); },
         {{Kind::CountDisagrees, background, 2}}},
        {"a count file that is no number", [](PictureTrees& t) { t.editor.write("pic/块数量.txt", "lots\r\n"); },
         {{Kind::CountDisagrees, background, 2}}},
        {"pictures named in other ways are not pictures of the trees",
         [](PictureTrees& t) {
             // Each of these names is ignored and yields no difference: a leading zero, a thing
             // name without its minus sign, background 0, and background 40000.
             pictures_testing::writeCell(t.editor, "thi/-03.gif", 0x123456);
             pictures_testing::writeCell(t.editor, "thi/3.gif", 0x123456);
             pictures_testing::writeCell(t.game, "bases/pic/0.jpg", 0x123456);
             pictures_testing::writeCell(t.game, "bases/pic/40000.jpg", 0x123456);
         },
         {}},
    };
    // Each row starts from fresh trees, so no row's spoil carries over into the next row.
    for (const Row& row : rows) {
        PictureTrees trees;
        row.spoil(trees);
        // A count file that is too high, missing or not a number is reported with the number of
        // pictures actually found, here 2.
        EXPECT_EQ(kindsOf(trees.read().differences()), row.expected) << row.what;
    }
}

// When one source is an empty path, no picture is reported as present in one tree only.
TEST(PictureSet, WithOneTreeOnlyNoTreeIsComparedWithNothing)
{
    PictureTrees trees;
    pictures_testing::writeCell(trees.editor, "thi/-3.gif", 0x123456);
    const PictureSet editorOnly = PictureSet::read({trees.editor.root(), QString()});
    // The editor's own count file is still checked: it says 2 while the folder now holds 3
    // pictures.
    EXPECT_EQ(kindsOf(editorOnly.differences()),
              (std::set<Found>{{DifferenceKind::CountDisagrees, PictureLayer::Thing, 3}}));
    // Without a game tree there is no table, so no picture has a record.
    EXPECT_FALSE(editorOnly.item(PictureLayer::Thing, 1)->hasRecord);
    const PictureSet gameOnly = PictureSet::read({QString(), trees.game.root()});
    EXPECT_TRUE(gameOnly.differences().empty());
    EXPECT_EQ(gameOnly.item(PictureLayer::Thing, 1)->rules.name, QStringLiteral("树"));
}

// A table that cannot be read is said to be so: not read as records that
// all block, no "no record" claims, and no save that would lose its records.
TEST(PictureSet, AnUnreadableTableIsSaidAsSuchAndNotWritten)
{
    // Three ways to spoil the thing table: it is removed, it holds text that is not a table, or a
    // folder stands where the file should be.
    const std::function<void(PictureTrees&)> spoils[] = {
        [](PictureTrees& t) { t.game.remove("bases/thi/TID.txt"); },
        [](PictureTrees& t) { t.game.write("bases/thi/TID.txt", "not a table\r\n"); },
        [](PictureTrees& t) {
            t.game.remove("bases/thi/TID.txt");
            QDir().mkpath(t.game.path("bases/thi/TID.txt"));
        },
    };
    for (const auto& spoil : spoils) {
        PictureTrees trees;
        spoil(trees);
        std::optional<common::GameError> failure;
        PictureSet set = PictureSet::read(trees.sources(), &failure);
        // The read still returns a set, and the failure names the table that could not be read.
        ASSERT_TRUE(failure);
        EXPECT_TRUE(failure->description().contains("TID.txt")) << failure->description().toStdString();
        // Only the thing table is marked unread; the background table is read as usual.
        EXPECT_FALSE(set.tableRead(PictureLayer::Thing));
        EXPECT_TRUE(set.tableRead(PictureLayer::Background));
        EXPECT_FALSE(set.item(PictureLayer::Thing, 1)->hasRecord);
        // Because the table was not read, no thing is claimed to lack a record.
        EXPECT_TRUE(set.differences().empty()) << set.differences().front().text.toStdString();

        // A snapshot of the whole game tree, compared after the save attempt.
        const auto before = pictures_testing::snapshot(trees.game.root());
        PicturesDocument document(set);
        // A real change, so that save has something to write.
        document.setPassable({1}, true);
        const auto saved = document.save();
        // Save returns the error naming TID.txt, and the game tree keeps every byte it had.
        ASSERT_TRUE(saved);
        EXPECT_TRUE(saved->description().contains("TID.txt"));
        EXPECT_EQ(pictures_testing::snapshot(trees.game.root()), before);
    }
}

// The table keeps every line it had byte for byte; changed records get a
// fresh line in the game's layout, new ones are appended, and the first line
// holds the new highest index.
TEST(PictureTables, WrittenInTheGamesLayoutWithOldLinesKept)
{
    const QString data = testing_support::sourceDataDir();
    // Works on a copy of the shipped game data, so the shipped files stay untouched.
    testing_support::DataTree game("wanderer");
    PictureSet set = PictureSet::read({QString(), game.root()});
    const QByteArray shipped = bytesOf(game.path("bases/thi/TID.txt"));
    // With nothing changed, the produced text is the shipped bytes themselves.
    EXPECT_EQ(thingTableText(set, shipped), shipped) << "nothing changed, nothing rewritten";

    // (A reference from itemForChange lasts until the next item is made.)
    PictureItem& added = set.itemForChange(PictureLayer::Thing, 47);
    // Setting hasRecord makes 47 a new record. The shipped table's highest index is 45, so 46
    // falls in the gap.
    added.hasRecord = true;
    // The name holds a comma and an ideographic space. This checks that quoting keeps the name a
    // single field.
    added.rules = PictureRules{QStringLiteral("新墙,\u3000左"), false, true, false};
    PictureItem& wall = set.itemForChange(PictureLayer::Thing, 5);
    // Flipping passable changes the record, so its line must be written fresh.
    wall.rules.passable = !wall.rules.passable;

    // Splitting on '\n' leaves an empty last element after the final newline. It is removed here,
    // and the join plus '\n' below adds it back.
    QList<QByteArray> expected = shipped.split('\n');
    expected.removeLast();
    // The header keeps its '\r' from the CRLF line end.
    expected[0] = "47\r";
    expected[6] = QByteArray("5,\"") + common::encodeText(wall.rules.name).value() + "\"," + (wall.rules.passable ? "1" : "0")
                + "," + (wall.rules.front ? "0" : "1") + "\r";
    // The gap record 46 is written empty (empty name, 0, 0) before 47, so the indexes stay
    // consecutive.
    expected << "46,\"\",0,0\r"
             << "47,\"" + common::encodeText(QStringLiteral("新墙,\u3000左")).value() + "\",0,0\r";
    EXPECT_EQ(thingTableText(set, shipped), expected.join('\n') + '\n');

    // Read back by the game's own reader.
    game.write("bases/thi/TID.txt", thingTableText(set, shipped));
    // The game's reader has to accept the written table just as it is.
    common::ThingTable table;
    common::readThingTable(game.path("bases/thi/TID.txt"), table, lcTest);
    // Indexes 0 to 47 give 48 records.
    ASSERT_EQ(table.size(), 48u);
    EXPECT_EQ(table[47].Text, QStringLiteral("新墙,\u3000左"));
    EXPECT_FALSE(table[47].Passable);
    // Front was set on 47, which the table stores as 0.
    EXPECT_EQ(table[47].FigureOnTop, 0);
    EXPECT_FALSE(table[46].Passable) << "the record between is the empty one the game would read";
}

// The header "2", record 0 and record 1 share one line, and record 2 has no line end.
TEST(PictureTables, ATableNotOneRecordALineIsWrittenOneRecordALine)
{
    PictureTrees trees;
    trees.game.write("bases/pic/PID.txt", "2,0,\"\xce\xde\",0,1,\"a\",0\r\n2,\"b\",1");
    PictureSet set = trees.read();
    // The reader takes records field by field, regardless of line breaks.
    ASSERT_EQ(set.item(PictureLayer::Background, 2)->rules.name, "b");
    // After a change, the expected output gives the header and every record its own CRLF line,
    // including the last one.
    set.itemForChange(PictureLayer::Background, 1).rules.water = true;
    EXPECT_EQ(backgroundTableText(set, bytesOf(trees.game.path("bases/pic/PID.txt"))),
              "2\r\n0,\"\xce\xde\",0\r\n1,\"a\",1\r\n2,\"b\",1\r\n");
}

// A writer that fails at one chosen write, to see every write before it
// taken back.
class FailingWriter : public PictureFileWriter {
public:
    // failAt is a zero-based index among this writer's write calls.
    explicit FailingWriter(int failAt)
        : m_failAt(failAt)
    {
    }
    // Counts every call. The call whose index equals failAt reports a full disk and writes
    // nothing; every other call goes on to the base writer.
    std::optional<common::GameError> write(const QString& path, const QByteArray& bytes) override
    {
        if (m_writes++ == m_failAt)
            return common::GameError(common::ErrDiskFull, QStringLiteral("disk full (test)"));
        return PictureFileWriter::write(path, bytes);
    }
    int writes() const { return m_writes; }

private:
    int m_failAt;
    int m_writes = 0;
};

// A set with four pending pictures: things 3 and 4 in both trees. The bytes "picture 3" and
// "picture 4" are stored as given (the successful run checks -4.gif for them). It also has two new
// named records, a water rule cleared on background 2, and an editor thing count of 4.
PictureSet importedTwo(const PictureTrees& trees)
{
    PictureSet set = trees.read();
    for (int n : {3, 4}) {
        set.setPendingEditorPicture(PictureLayer::Thing, n, "picture " + QByteArray::number(n));
        set.setPendingGamePicture(PictureLayer::Thing, n, "picture " + QByteArray::number(n));
        PictureItem& item = set.itemForChange(PictureLayer::Thing, n);
        item.hasRecord = true;
        item.rules.name = QStringLiteral("new");
    }
    set.itemForChange(PictureLayer::Background, 2).rules.water = false;
    // Raises the editor's thing count to match the two added pictures.
    set.setEditorCount(PictureLayer::Thing, 4);
    return set;
}

// Fails each write in turn, 0, 1, 2 and so on, on fresh trees each time.
TEST(PictureWrite, AFailureAtAnyFileLeavesBothTreesAsTheyWere)
{
    // Writes: two backups, four pictures, a count file, two tables.
    for (int failAt = 0;; ++failAt) {
        PictureTrees trees;
        const auto editorBefore = pictures_testing::snapshot(trees.editor.root());
        const auto gameBefore = pictures_testing::snapshot(trees.game.root());
        FailingWriter writer(failAt);
        // The set is rebuilt for every run, because each run needs its own trees.
        const auto failure = savePictureSet(importedTwo(trees), writer);
        // The first run with no failure is the one whose failAt passed every write: 9 writes,
        // indexes 0 to 8.
        if (!failure) {
            EXPECT_EQ(failAt, 9) << "every write was tried once";
            EXPECT_EQ(bytesOf(trees.game.path("bases/thi/-4.gif")), "picture 4");
            EXPECT_EQ(bytesOf(trees.editor.path("thi/块数量.txt")), "4\r\n");
            // Each backup ".1" holds the table as it was before the save.
            EXPECT_EQ(bytesOf(trees.game.path("bases/thi/TID.txt.1")), pictures_testing::ThingTable);
            EXPECT_EQ(bytesOf(trees.game.path("bases/pic/PID.txt.1")), pictures_testing::BackgroundTable);
            break;
        }
        // The writer's error text comes back in the returned error.
        EXPECT_TRUE(failure->description().contains("disk full (test)")) << failure->description().toStdString();
        EXPECT_EQ(pictures_testing::snapshot(trees.editor.root()), editorBefore) << "failing write " << failAt;
        EXPECT_EQ(pictures_testing::snapshot(trees.game.root()), gameBefore) << "failing write " << failAt;
        // Stops the loop if the save keeps failing.
        ASSERT_LT(failAt, 20);
    }
}

// A save with nothing changed returns no error and creates no backup.
TEST(PictureWrite, TablesKeepNumberedBackupsAndNothingChangedWritesNothing)
{
    PictureTrees trees;
    EXPECT_FALSE(savePictureSet(trees.read()));
    EXPECT_FALSE(QFile::exists(trees.game.path("bases/thi/TID.txt.1")));

    // Each save of a changed thing table leaves the next numbered backup, .1 and then .2. Each
    // backup holds the bytes from just before that save.
    for (int round = 1; round <= 2; ++round) {
        PictureSet set = trees.read();
        PictureItem& item = set.itemForChange(PictureLayer::Thing, 1);
        // Flips thing 1 on each round, so after two rounds it is back where it started.
        item.rules.passable = !item.rules.passable;
        const QByteArray before = bytesOf(trees.game.path("bases/thi/TID.txt"));
        ASSERT_FALSE(savePictureSet(set));
        EXPECT_EQ(bytesOf(trees.game.path(QStringLiteral("bases/thi/TID.txt.%1").arg(round))), before);
    }
    // Only the thing table changed, so the background table is neither backed up nor rewritten.
    EXPECT_FALSE(QFile::exists(trees.game.path("bases/pic/PID.txt.1"))) << "an unchanged table is not rewritten";
    // After two flips the table equals the fixture's bytes again, so the fresh line written for
    // record 1 matches the fixture's layout.
    EXPECT_EQ(bytesOf(trees.game.path("bases/thi/TID.txt")), pictures_testing::ThingTable);
}

// Every folder and file of a tree open to everyone, so that a process
// writing as an unprivileged user meets only the one folder a test closes.
void openToEveryone(const QString& root)
{
    // Read and write for owner, group and others. Folders get execute as well (below) so that they
    // can be entered.
    const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther
                   | QFile::WriteOther;
    const auto enter = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    QFile::setPermissions(root, all | enter);
    // Hidden entries are included, and subfolders are walked.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString entry = it.next();
        QFile::setPermissions(entry, QFileInfo(entry).isDir() ? all | enter : all);
    }
}

// Each row leaves the game's thing folder unable to take the new files. The save must fail and
// name that folder, and both trees must keep every byte.
TEST(PictureWrite, FoldersThatCannotTakeTheFilesLeaveBothTreesAsTheyWere)
{
    struct Row {
        const char* what;
        std::function<void(PictureTrees&)> spoil;
    };
    const Row rows[] = {
        {"the game's thing folder cannot be written",
         [](PictureTrees& t) {
             // No write bit remains for anyone on the thing folder.
             QFile::setPermissions(t.game.path("bases/thi"), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther
                                                                  | QFile::ExeOther);
         }},
        {"the game's thing folder is a link to a folder elsewhere",
         [](PictureTrees& t) {
             // The real folder moves to "elsewhere", and a link takes its place.
             QDir().rename(t.game.path("bases/thi"), t.game.path("elsewhere"));
             QFile::link(t.game.path("elsewhere"), t.game.path("bases/thi"));
         }},
    };
    for (const Row& row : rows) {
        PictureTrees trees;
        // Everything is opened first, so the unprivileged write is stopped only at the folder the
        // row spoils.
        openToEveryone(trees.editor.root());
        openToEveryone(trees.game.root());
        row.spoil(trees);
        const PictureSet set = importedTwo(trees);
        const auto editorBefore = pictures_testing::snapshot(trees.editor.root());
        const auto gameBefore = pictures_testing::snapshot(trees.game.root());
        std::optional<common::GameError> failure;
        {
            // Root may write anywhere: the write is made as nobody.
            testing_support::UnprivilegedFileAccess access;
            // The save runs inside the block, while the access object lives. The snapshot
            // comparisons after the block run with normal access.
            failure = savePictureSet(set);
        }
        ASSERT_TRUE(failure) << row.what;
        // The error names the folder in the platform's native separators.
        EXPECT_TRUE(failure->description().contains(QDir::toNativeSeparators(trees.game.path("bases/thi"))))
            << failure->description().toStdString();
        EXPECT_EQ(pictures_testing::snapshot(trees.editor.root()), editorBefore) << row.what;
        EXPECT_EQ(pictures_testing::snapshot(trees.game.root()), gameBefore) << row.what;
        // Gives the owner back write access to the thing folder, which the first row took away.
        QFile::setPermissions(trees.game.path("bases/thi"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

// Game pictures 3 to 5 are added with distinct colours and no records. Each batch change below is
// one undo step.
TEST(PicturesDocument, RulesOnManyPicturesAreOneStepEach)
{
    PictureTrees trees;
    for (int n : {3, 4, 5})
        pictures_testing::writeCell(trees.game, QStringLiteral("bases/thi/-%1.gif").arg(n), 0x101010u * unsigned(n));
    PicturesDocument document(trees.read());
    // Counts the document's changed signals.
    QSignalSpy changed(&document, &PicturesDocument::changed);
    const auto rulesOf = [&document](int n) { return document.pictures().item(PictureLayer::Thing, n)->rules; };

    // One call over five pictures makes one step, and records are created for things 3 to 5.
    document.setPassable({1, 2, 3, 4, 5}, false);
    EXPECT_EQ(document.undoStack()->count(), 1);
    EXPECT_TRUE(document.isModified());
    for (int n : {1, 2, 3, 4, 5}) {
        EXPECT_FALSE(rulesOf(n).passable) << n;
        EXPECT_TRUE(document.pictures().item(PictureLayer::Thing, n)->hasRecord) << "thing " << n << " got a record";
    }
    // Things 1 and 2 are already not passable, so no step is pushed.
    document.setPassable({1, 2}, false);
    EXPECT_EQ(document.undoStack()->count(), 1) << "a change that changes nothing is no step";
    document.setFront({2, 3}, true);
    // Success returns no error.
    EXPECT_EQ(document.setName(PictureLayer::Thing, {4, 5}, QStringLiteral("墙")), std::nullopt);
    // A name containing a double quote is refused and adds no step: the steps are passable, front,
    // names and water, which makes 4.
    EXPECT_TRUE(document.setName(PictureLayer::Thing, {4}, QStringLiteral("a\"b")).has_value());
    // Takes no layer argument and sets water on backgrounds 1 and 2, as the undo check below
    // shows.
    document.setWater({1, 2}, true);
    EXPECT_EQ(document.undoStack()->count(), 4);
    EXPECT_GE(changed.count(), 4);

    document.undoStack()->undo(); // water
    document.undoStack()->undo(); // names
    EXPECT_EQ(rulesOf(4).name, "");
    EXPECT_TRUE(rulesOf(3).front);
    EXPECT_FALSE(document.pictures().item(PictureLayer::Background, 1)->rules.water);
    document.undoStack()->undo(); // front
    document.undoStack()->undo(); // passable
    EXPECT_EQ(rulesOf(1), (PictureRules{QStringLiteral("树"), false, false, false}));
    EXPECT_EQ(rulesOf(2), (PictureRules{QStringLiteral("花"), true, true, false}));
    // Undoing the step that created thing 3's record removes that record again, and with every
    // step undone the document is no longer modified.
    EXPECT_FALSE(document.pictures().item(PictureLayer::Thing, 3)->hasRecord);
    EXPECT_FALSE(document.isModified());
    // Only the passable and front steps are done again; names and water stay undone.
    document.undoStack()->redo();
    document.undoStack()->redo();
    EXPECT_TRUE(rulesOf(3).front);
    EXPECT_FALSE(rulesOf(5).passable);

    // Saving clears the modified flag and reads the set back from disk.
    ASSERT_EQ(document.save(), std::nullopt);
    EXPECT_FALSE(document.isModified());
    // Header 5 and records 0 to 5. Things 3 to 5 have empty names because the names were left
    // undone. Thing 3 is front (0), and 4 and 5 are not (1).
    EXPECT_EQ(bytesOf(trees.game.path("bases/thi/TID.txt")),
              "5\r\n0,\"\xce\xde\",1,1\r\n1,\"\xca\xf7\",0,1\r\n2,\"\xbb\xa8\",0,0\r\n3,\"\",0,0\r\n4,\"\",0,1\r\n"
              "5,\"\",0,1\r\n");
    EXPECT_FALSE(document.pictures().item(PictureLayer::Thing, 5)->rules.passable) << "read back from disk";
}

// Four differences arise from: an editor-only thing 3, a game thing 2 with other pixels, a
// game-only background 3, and the raised editor thing count.
TEST(PicturesDocument, DifferencesAreSettledEitherWay)
{
    PictureTrees trees;
    pictures_testing::writeCell(trees.editor, "thi/-3.gif", 0x123456);
    pictures_testing::writeCell(trees.game, "bases/thi/-2.gif", 0x00ff00);
    pictures_testing::writeCell(trees.game, "bases/pic/3.jpg", 0x345678);
    trees.editor.write("thi/块数量.txt", "3\r\n");
    PicturesDocument document(trees.read());
    ASSERT_EQ(document.pictures().differences().size(), 4u);

    for (const PictureDifference& difference : document.pictures().differences()) {
        using Settle = PicturesDocument::Settle;
        // Game-only pictures are taken into the editor; everything else is taken from the editor
        // into the game.
        const Settle how = difference.kind == DifferenceKind::GameOnly ? Settle::TakeGameIntoEditor
                                                                       : Settle::TakeEditorIntoGame;
        EXPECT_TRUE(PicturesDocument::canSettle(difference, how));
        EXPECT_EQ(document.settle(difference, how), std::nullopt) << difference.text.toStdString();
    }
    EXPECT_TRUE(document.pictures().differences().empty());
    // Each settling is a step of its own, undone and done again exactly.
    const auto before = kindsOf(PictureSet::read(trees.sources()).differences());
    // Settling thing 3's picture also gave it its record, so settling that record made no step of
    // its own.
    EXPECT_EQ(document.undoStack()->count(), 3) << "thing 3 got its record with its picture: no step for it";
    while (document.undoStack()->canUndo())
        document.undoStack()->undo();
    EXPECT_EQ(kindsOf(document.pictures().differences()), before);
    // Undoing also drops the game picture that was pending for thing 3.
    EXPECT_FALSE(document.pictures().pendingGamePicture(PictureLayer::Thing, 3));
    while (document.undoStack()->canRedo())
        document.undoStack()->redo();
    EXPECT_TRUE(document.pictures().differences().empty());
    // After saving, the differences are read again from disk and none remain.
    ASSERT_EQ(document.save(), std::nullopt);
    EXPECT_TRUE(document.pictures().differences().empty()) << "read back from disk";
    // Settled pictures are copied byte for byte.
    EXPECT_EQ(bytesOf(trees.game.path("bases/thi/-3.gif")), bytesOf(trees.editor.path("thi/-3.gif")));
    EXPECT_EQ(bytesOf(trees.game.path("bases/thi/-2.gif")), bytesOf(trees.editor.path("thi/-2.gif")));
    EXPECT_EQ(bytesOf(trees.editor.path("pic/3.jpg")), bytesOf(trees.game.path("bases/pic/3.jpg")));
    // Taking background 3 into the editor raised the editor's background count file to 3.
    EXPECT_EQ(bytesOf(trees.editor.path("pic/块数量.txt")), "3\r\n");
    // The record made while settling thing 3 is passable.
    EXPECT_TRUE(document.pictures().item(PictureLayer::Thing, 3)->rules.passable) << "a new thing's record";

    // A record with no picture in either tree has nothing to copy, so neither direction can settle
    // it. canSettle is checked statically, with no document.
    const PictureDifference recordOnly{DifferenceKind::RecordWithoutPicture, PictureLayer::Thing, 9, {}};
    EXPECT_FALSE(PicturesDocument::canSettle(recordOnly, PicturesDocument::Settle::TakeEditorIntoGame));
    EXPECT_FALSE(PicturesDocument::canSettle(recordOnly, PicturesDocument::Settle::TakeGameIntoEditor));
}

} // namespace
