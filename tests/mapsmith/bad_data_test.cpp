// Every file the editor reads, damaged every way a data tree can be damaged:
// missing, empty, cut in half, binary garbage, a folder in its place,
// unreadable, and 2 GiB large. Each case starts the editor on a copy of the
// shipped data tree, damages one file and goes the way a user goes to the
// point where that file is read: the splash click (canvas, count files and
// palettes) or the load command. The build of canvas and palettes handles
// nothing: a file it cannot use ends the editor with the unhandled-failure
// report, which gives an error number and names the file. Loading a map
// skips whatever fails and says nothing, except that a map file that cannot
// be read at all is told, naming it. The process survives every case.
#include "canvas/form1.h"
#include "editor.h"
#include "toolwindow/form2.h"
#include "splash/form3.h"

#include "common/core/errors.h"
#include "common/core/mapfile.h"
#include "common/core/paths.h"
#include "common/widgets/stage.h"
#include "support/bad_files.h"
#include "support/fixtures.h"
#include "support/modal.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

using testing_support::AllDamages;
using testing_support::AlwaysGoesOn;
using testing_support::Damage;
using testing_support::DataTree;
using testing_support::E;
using testing_support::F;
using testing_support::FatalRecorder;
using testing_support::G;
using testing_support::Outcome;
using testing_support::Outcomes;
using testing_support::PictureNeeded;
using testing_support::processEvents;

namespace {

enum class Style {
    Skipping,   // every failing step is skipped, silently
    NoHandling, // the failure ends the editor with the unhandled-failure report
};

enum class Reach {
    SplashClick, // the canvas is built, the tool window with its palettes
    LoadMap,     // the load command on the map file maps/44.txt, after the build
};

// A count file: its first field is all that is read, so the first half of
// "41\r\n" and the same followed by 2 GiB of zeros are still good counts.
constexpr Outcomes CountNeeded{F, F, G, E, F, F, G};

using Row = testing_support::DamageRow<Style, Reach>;

const Row Rows[] = {
    {"BackgroundCount", "\\pic\\块数量.txt", Style::NoHandling, Reach::SplashClick, CountNeeded},
    {"ThingCount", "\\thi\\块数量.txt", Style::NoHandling, Reach::SplashClick, CountNeeded},
    {"CanvasBackground", "\\pic\\2.jpg", Style::NoHandling, Reach::SplashClick, PictureNeeded},
    {"EmptyThing", "\\thi\\0.gif", Style::NoHandling, Reach::SplashClick, PictureNeeded},
    {"BackgroundPaletteEntry", "\\pic\\1.jpg", Style::NoHandling, Reach::SplashClick, PictureNeeded},
    {"ThingPaletteEntry", "\\thi\\-1.gif", Style::NoHandling, Reach::SplashClick, PictureNeeded},
    {"LoadedMap", "\\maps\\44.txt", Style::Skipping, Reach::LoadMap, AlwaysGoesOn},
    // Pictures the loaded map names (its cell 0 and many more).
    {"LoadedMapBackground", "\\pic\\25.jpg", Style::Skipping, Reach::LoadMap, AlwaysGoesOn},
    {"LoadedMapThing", "\\thi\\-29.gif", Style::Skipping, Reach::LoadMap, AlwaysGoesOn},
};

using Case = testing_support::DamageCase<Row>;

class BadEditorData : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        testing_support::copyTreeQuickly(testing_support::sourceDataDir() + QStringLiteral("/mapsmith"), tree.root());
        tree.copyFromShipped(QStringLiteral("wanderer/data/maps/44.txt"), QStringLiteral("maps/44.txt"));
        editor->setProgramEnd([this](int code) { endings.push_back(code); });
        editor->setChooser([this](QWidget*, mapsmith::ChooseMode) { return chosen; });
    }

    void TearDown() override
    {
        editor.reset();
        processEvents();
    }

    void clickSplash()
    {
        mapsmith::Form3& splash = editor->splash();
        splash.show();
        QTest::mouseClick(&splash, Qt::LeftButton, {}, QPoint(20, 20));
        processEvents();
    }

    void loadMap()
    {
        chosen = tree.path(QStringLiteral("maps/44.txt"));
        QTest::mouseClick(editor->tools().Command3, Qt::LeftButton);
        processEvents();
    }

    DataTree tree; // filled with a copy of the shipped tree in SetUp
    std::unique_ptr<mapsmith::Editor> editor = std::make_unique<mapsmith::Editor>();
    std::vector<int> endings;
    QString chosen;
};

TEST_P(BadEditorData, EndsAsDesignedAndNeverCrashes)
{
    const Case& c = GetParam();
    const Row& row = *c.row;
    const QString file = common::dataPath(QString::fromUtf8(row.file));
    SCOPED_TRACE(std::string(row.file) + ", " + testing_support::damageName(c.damage()));

    const common::MapIds shippedMap = common::readMapFile(tree.path(QStringLiteral("maps/44.txt")));
    FatalRecorder fatal;
    // Every message box is answered; the load command must show none.
    testing_support::MessageBoxes boxes;
    // The pictures a loaded map names are palette pictures as well, read by
    // the splash click: for the load command they go bad while the editor
    // runs, after its build.
    if (row.reach == Reach::LoadMap) {
        clickSplash();
        ASSERT_TRUE(editor->hasTools()) << "the editor is built on the good tree";
        ASSERT_TRUE(fatal.failures().empty());
    }

    // Only the damaged file may be unreadable to the unprivileged user.
    if (c.damage() == Damage::Unreadable)
        testing_support::openTreeToOthers(tree.root());
    const std::optional<QString> problem = testing_support::applyDamage(file, c.damage());
    ASSERT_FALSE(problem) << problem->toStdString();
    std::unique_ptr<testing_support::UnprivilegedFileAccess> unprivileged;
    if (c.damage() == Damage::Unreadable) {
        if (!testing_support::unreadableHere(file))
            GTEST_SKIP() << "no way to make a file unreadable for this process here";
        unprivileged = std::make_unique<testing_support::UnprivilegedFileAccess>();
    }

    if (row.reach == Reach::LoadMap)
        loadMap();
    else
        clickSplash();
    unprivileged.reset();

    const auto& failures = fatal.failures();
    switch (c.outcome()) {
    case Outcome::GoesOn: EXPECT_TRUE(failures.empty()) << failures.front().what(); break;
    case Outcome::Fails: ASSERT_FALSE(failures.empty()) << "the unhandled-failure report"; break;
    case Outcome::Either: break;
    }
    if (std::string(row.name) == "LoadedMap" && c.damage() == Damage::Unreadable) {
        // Told, and nothing loaded.
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_TRUE(boxes.seen[0].text.startsWith(QStringLiteral("地图文件无法读取：")));
        EXPECT_TRUE(boxes.seen[0].text.contains(file));
        EXPECT_EQ(editor->canvas().Image1[449]->Tag, QStringLiteral("2"));
    } else {
        EXPECT_TRUE(boxes.seen.empty()) << boxes.seen.front().text.toStdString();
    }
    EXPECT_TRUE(endings.empty()) << "nothing but the failure report ends the editor";
    for (const common::GameError& error : failures) {
        EXPECT_GT(error.number(), 0);
        EXPECT_TRUE(error.description().contains(file)) << error.what();
        EXPECT_TRUE(common::fatalMessage(error).contains(QString::number(error.number())));
    }

    if (failures.empty()) {
        // The build reached its end: the canvas and its 450 cells are there.
        ASSERT_TRUE(editor->hasCanvas());
        EXPECT_EQ(editor->canvas().Image1.size(), 450u);
        EXPECT_EQ(editor->canvas().Image2.size(), 450u);
    }
    if (std::string(row.name) == "LoadedMap" && c.damage() == Damage::Huge) {
        // The map's 900 fields come before the 2 GiB of zeros: all are read.
        EXPECT_EQ(editor->canvas().Image1[449]->Tag, shippedMap.background[449]);
        EXPECT_EQ(editor->canvas().Image2[449]->Tag, shippedMap.thing[449]);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFile, BadEditorData, ::testing::ValuesIn(testing_support::allDamageCases(Rows)),
                         testing_support::damageCaseName<Row>);

} // namespace

namespace {

// Count files at the ends of their range, on the shipped pictures: the
// largest count builds its palette up to the first picture that is not
// there and stops there with the report naming it; the smallest gives a
// palette of entry 0 alone.
struct CountCase {
    const char* name;
    const char* content;
    bool fails;
};

void PrintTo(const CountCase& c, std::ostream* out)
{
    *out << c.content;
}

class CountExtremes : public ::testing::TestWithParam<CountCase> {
protected:
    void SetUp() override
    {
        testing_support::copyTreeQuickly(testing_support::sourceDataDir() + QStringLiteral("/mapsmith"), tree.root());
        editor->setProgramEnd([](int code) { ADD_FAILURE() << "the editor ended with " << code; });
    }
    void TearDown() override
    {
        editor.reset();
        processEvents();
    }
    DataTree tree;
    std::unique_ptr<mapsmith::Editor> editor = std::make_unique<mapsmith::Editor>();
};

TEST_P(CountExtremes, BuildsOrNamesTheMissingPicture)
{
    const CountCase& c = GetParam();
    const QString countFile = tree.path(QStringLiteral("pic/块数量.txt"));
    QFile shipped(countFile);
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const int shippedCount = shipped.readAll().trimmed().toInt();
    shipped.close();
    tree.write(QStringLiteral("pic/块数量.txt"), QByteArray(c.content) + "\r\n");

    FatalRecorder fatal;
    mapsmith::Form3& splash = editor->splash();
    splash.show();
    QTest::mouseClick(&splash, Qt::LeftButton, {}, QPoint(20, 20));
    processEvents();

    if (c.fails) {
        ASSERT_EQ(fatal.failures().size(), 1u);
        EXPECT_EQ(fatal.failures()[0].number(), common::ErrFileNotFound);
        EXPECT_TRUE(fatal.failures()[0].description().contains(
            common::dataPath(QStringLiteral("\\pic\\%1.jpg").arg(shippedCount + 1))))
            << fatal.failures()[0].what();
    } else {
        EXPECT_TRUE(fatal.failures().empty());
        ASSERT_TRUE(editor->hasTools());
        EXPECT_EQ(editor->tools().backgroundPalette().size(), 1);
    }
}

const CountCase CountCases[] = {
    {"Largest", "32767", true},
    {"Smallest", "-32768", false},
};

INSTANTIATE_TEST_SUITE_P(CountFiles, CountExtremes, ::testing::ValuesIn(CountCases),
                         [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

} // namespace
