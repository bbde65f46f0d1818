// `mapsmith FILE`: the file is loaded once the splash is clicked and the
// canvas is up, exactly as the load command loads a chosen file.
#include "editor_fixture.h"

#include "support/bad_files.h"
#include "support/modal.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

using namespace mapsmith;
using namespace mapsmith_testing;

namespace {

// Line i: background 1 + i % 5, thing -(i % 4).
QByteArray mapLines(int count)
{
    // Each line holds two quoted fields and ends in CRLF, as the map files here do; for i = 6 it
    // is "2","-2", since 1 + 6 % 5 = 2 and -(6 % 4) = -2.
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += "\"" + QByteArray::number(1 + i % 5) + "\",\"" + QByteArray::number(-(i % 4)) + "\"\r\n";
    return out;
}

// The defaulted == compares the tags and then the pictures, both in order, so two Cells are equal
// only when every cell's ids and pictures match.
struct Cells {
    QStringList tags;
    std::vector<QImage> pictures;
    bool operator==(const Cells&) const = default;
};

// Reads all 450 cells and interleaves the two layers, so tags[2i] is Image1[i] and tags[2i + 1] is
// Image2[i]; pictures follow the same order.
Cells cellsOf(const Form1& canvas)
{
    Cells cells;
    for (int i = 0; i < 450; ++i) {
        cells.tags << canvas.Image1[i]->Tag << canvas.Image2[i]->Tag;
        cells.pictures.push_back(spriteImage(canvas.Image1[i]));
        cells.pictures.push_back(spriteImage(canvas.Image2[i]));
    }
    return cells;
}

class StartMap : public EditorTest {
protected:
    void SetUp() override { writeEditorTree(tree, 6, 4); }

    // What the load command makes of the same file on a fresh editor.
    Cells loadedByTheCommand(const QString& path)
    {
        // A separate editor, so the load under test and this reference load share no state; the
        // chooser returns path for any mode, so the click on Command3 reads that file without a
        // dialog.
        Editor other;
        other.setProgramEnd([](int) { ADD_FAILURE() << "the editor ended"; });
        other.setChooser([path](QWidget*, ChooseMode) { return path; });
        // The canvas and its tools must be up before Command3 can be clicked.
        other.showCanvas();
        QTest::mouseClick(other.tools().Command3, Qt::LeftButton);
        return cellsOf(other.canvas());
    }

    // Map files are written here, outside the data tree, and removed with the fixture.
    QTemporaryDir elsewhere;
};

TEST_F(StartMap, NothingIsReadBeforeTheSplashIsClicked)
{
    // The start map does not exist; showing the splash and running the event loop must still bring
    // up neither the canvas nor the tools.
    editor->setStartMap(elsewhere.path() + QStringLiteral("/none.txt"));
    editor->splash().show();
    testing_support::processEvents();
    EXPECT_FALSE(editor->hasCanvas());
    EXPECT_FALSE(editor->hasTools());
}

TEST_F(StartMap, GoodShortAndDamagedMapsLoadAsTheLoadCommandLoadsThem)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        int lines; // cells that take the file's ids; the rest have empty tags
    };
    // A fixed run of 4000 bytes, the same on every run, with no line structure.
    QByteArray garbage;
    for (int i = 0; i < 4000; ++i)
        garbage += char((i * 7919 + 13) % 256);
    const Case cases[] = {
        {"a whole map", mapLines(450), 450},
        {"ten lines", mapLines(10), 10},
        {"cut in a quoted field", mapLines(20).left(mapLines(20).size() - 5), -1},
        {"binary garbage", garbage, -1},
        {"empty", QByteArray(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::FatalRecorder failures;
        const QString path = elsewhere.path() + QStringLiteral("/地图 %1.txt").arg(QLatin1String(c.name));
        writeFile(path, c.bytes);

        // A fresh editor per case, so no case sees an earlier one's map; program ends are gathered
        // in endings and must stay absent.
        editor = std::make_unique<Editor>();
        editor->setProgramEnd([this](int code) { endings.push_back(code); });
        editor->setStartMap(path);
        Form1& canvas = openCanvas();
        EXPECT_TRUE(editor->tools().isVisible());
        EXPECT_FALSE(editor->splash().isVisible());

        const Cells cells = cellsOf(canvas);
        EXPECT_TRUE(cells == loadedByTheCommand(path));
        for (int i = 0; i < c.lines; ++i) {
            ASSERT_EQ(canvas.Image1[i]->Tag, QString::number(1 + i % 5)) << i;
            ASSERT_EQ(canvas.Image2[i]->Tag, QString::number(-(i % 4))) << i;
        }
        // For the empty file lines is 0, so all 450 cells must have empty tags.
        if (c.lines >= 0) {
            for (int i = c.lines; i < 450; ++i)
                ASSERT_TRUE(canvas.Image1[i]->Tag.isEmpty() && canvas.Image2[i]->Tag.isEmpty()) << i;
        }
        EXPECT_TRUE(failures.failures().empty());
        EXPECT_TRUE(endings.empty());
    }
}

// A file that cannot be opened and read is told, as the load command tells
// it, and the fresh canvas stays as it was.
TEST_F(StartMap, AMissingUnreadableOrFolderPathIsReportedAndLeavesTheFreshCanvas)
{
    // applyDamage returns a message when it cannot make the file unreadable, and the test stops
    // there.
    const QString locked = elsewhere.path() + QStringLiteral("/locked.txt");
    writeFile(locked, mapLines(450));
    const std::optional<QString> problem = testing_support::applyDamage(locked, testing_support::Damage::Unreadable);
    ASSERT_FALSE(problem) << problem->toStdString();
    testing_support::openTreeToOthers(tree.root());
    testing_support::openTreeToOthers(elsewhere.path());
    QFile::setPermissions(locked, QFileDevice::Permissions());
    // The locked file joins the paths only where it really cannot be read under the restricted
    // access; where it could still be read it would load, and the case would not test a failure.
    const bool lockedHere = testing_support::unreadableHere(locked);
    testing_support::UnprivilegedFileAccess access;

    // A missing file and the folder itself are always tried.
    QStringList paths{elsewhere.path() + QStringLiteral("/gone.txt"), elsewhere.path()};
    if (lockedHere)
        paths << locked;
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        editor = std::make_unique<Editor>();
        editor->setProgramEnd([this](int code) { endings.push_back(code); });
        editor->setStartMap(path);
        // Counts message boxes from here on: each failed path must give exactly one, naming the
        // path.
        testing_support::MessageBoxes boxes;
        Form1& canvas = openCanvas();
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_TRUE(boxes.seen[0].text.startsWith(QStringLiteral("地图文件无法读取：") + path))
            << boxes.seen[0].text.toStdString();
        // The fresh canvas: every background is "2" with cell 0's picture and every thing is "0".
        const QImage background = spriteImage(canvas.Image1[0]);
        EXPECT_FALSE(background.isNull());
        for (int i = 0; i < 450; ++i) {
            ASSERT_EQ(canvas.Image1[i]->Tag, QStringLiteral("2")) << i;
            ASSERT_EQ(canvas.Image2[i]->Tag, QStringLiteral("0")) << i;
            ASSERT_EQ(spriteImage(canvas.Image1[i]), background) << i;
        }
        // An unmodified document with no file name shows that the failed load left no trace.
        EXPECT_FALSE(editor->document().isModified());
        EXPECT_TRUE(editor->document().fileName().isEmpty());
        EXPECT_TRUE(endings.empty());
    }
}

} // namespace
