// Every file the game reads, damaged every way a data tree can be damaged:
// missing, empty, cut in half, binary garbage, a folder in its place,
// unreadable, and 2 GiB large. Each case starts the game on a copy of the
// shipped data tree, damages one file and goes the way a player goes to the
// point where that file is read. Procedures that skip failing steps must go
// on without a word; procedures that handle nothing must end in the
// unhandled-failure report, with an error number and a description that
// names the file; the bag file (LOAD) is reported to the player in a message
// box and the game goes on. Whatever happens, the process must survive it,
// and after an unhandled failure the ending gives the display its old mode
// back.
#include "bag/gbag.h"
#include "display/displaymode_fake.h"
#include "flow/screens.h"
#include "map/map1.h"
#include "start/gstart.h"
#include "story/story.h"
#include "world/gsub.h"
#include "world/session.h"

#include "common/core/errors.h"
#include "common/core/paths.h"
#include "shipped_game.h"
#include "support/bad_files.h"
#include "support/fixtures.h"
#include "support/modal.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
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
using testing_support::PictureNeeded;
using testing_support::processEvents;

namespace {

// How the game treats a failure of the procedure that reads the file.
enum class Style {
    Skipping,   // the step is skipped, the procedure goes on
    NoHandling, // the failure ends the game with the unhandled-failure report
    Reported,   // a message box tells the player, the game goes on
};

// Where the player has to go for the file to be read.
enum class Reach {
    Start,        // START on the start menu: the story screen reads the story
    MapOpen,      // the map screen's construction
    Walk,         // D held on the map screen: the first animation tick
    ReturnButton, // a click on the map screen's return button (pressed look first)
    StartHover,   // the mouse over START
    Load,         // LOAD on the start menu
    BagKey,       // B on the map screen: the bag screen is built and shown
    BagDelete,    // the bag screen's delete command
};

using Row = testing_support::DamageRow<Style, Reach>;

const Row Rows[] = {
    // The story: an empty or cut story is still a story; garbage is shown as
    // text; of a huge file only the beginning is read.
    {"Story", "\\story.txt", Style::NoHandling, Reach::Start, {F, G, G, G, F, F, G}},
    {"ItemCatalog", "\\bases\\props\\propsinfo.txt", Style::NoHandling, Reach::MapOpen, {F, F, F, E, F, F, G}},
    {"StandingFigure", "\\bases\\man\\u3.gif", Style::NoHandling, Reach::MapOpen, PictureNeeded},
    {"MapFile", "\\data\\maps\\44.txt", Style::Skipping, Reach::MapOpen, AlwaysGoesOn},
    {"BackgroundTable", "\\bases\\pic\\PID.txt", Style::Skipping, Reach::MapOpen, AlwaysGoesOn},
    {"ThingTable", "\\bases\\thi\\TID.txt", Style::Skipping, Reach::MapOpen, AlwaysGoesOn},
    {"BackgroundPicture", "\\bases\\pic\\2.jpg", Style::Skipping, Reach::MapOpen, AlwaysGoesOn},
    {"ThingPicture", "\\bases\\thi\\-29.gif", Style::Skipping, Reach::MapOpen, AlwaysGoesOn},
    {"WalkingFrame", "\\bases\\man\\r1.gif", Style::NoHandling, Reach::Walk, PictureNeeded},
    {"ReturnButtonFace", "\\bases\\Runtime\\Button\\press.jpg", Style::NoHandling, Reach::ReturnButton, PictureNeeded},
    {"StartButtonFace", "\\bases\\Runtime\\Gstart\\START Press.gif", Style::NoHandling, Reach::StartHover,
     PictureNeeded},
    // The bag file names 3 items; after them nothing is read.
    {"BagFile", "\\data\\savegames\\bag.txt", Style::Reported, Reach::Load, {F, F, F, E, F, F, G}},
    {"BagItemPicture", "\\bases\\props\\4.gif", Style::Reported, Reach::Load, PictureNeeded},
    {"EmptyBagCell", "\\bases\\pic\\1.jpg", Style::NoHandling, Reach::BagKey, PictureNeeded},
    {"DeletedItem", "\\bases\\props\\0.gif", Style::NoHandling, Reach::BagDelete, PictureNeeded},
};

using Case = testing_support::DamageCase<Row>;

// Closes whatever comes up modally while it lives: message boxes are
// answered (their text is kept), the bag screen is closed with its close
// command, as a player would.
struct ModalCloser {
    std::vector<QString> messages;
    testing_support::ModalDriver driver{[this](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            messages.push_back(box->text());
            box->accept();
        } else if (auto* bag = dynamic_cast<GBag*>(modal)) {
            // "关闭背包", the close command at the top right.
            QTest::mouseClick(bag->stage->viewport(), Qt::LeftButton, {}, QPoint(376, 11));
        }
    }};
};

class BadGameData : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { testing_support::startOnShippedGame(tree); }

    void TearDown() override { testing_support::endGame(); }

    // The start menu, as the game opens with it.
    GStart& startMenu()
    {
        GStart& menu = Screen<GStart>::get();
        menu.show();
        return menu;
    }

    map1& openMap()
    {
        common::guarded([] { Screen<map1>::get().show(); });
        return Screen<map1>::get();
    }

    void go(Reach reach)
    {
        switch (reach) {
        case Reach::Start:
            QTest::mouseClick(startMenu().stage->viewport(), Qt::LeftButton, {}, QPoint(596, 170));
            break;
        case Reach::MapOpen: common::guarded([] { Screen<map1>::get().show(); }); break;
        case Reach::Walk: {
            map1& map = openMap();
            QTest::keyPress(&map, Qt::Key_D);
            common::guarded([&] { map.walk1_Timer(); });
            break;
        }
        case Reach::ReturnButton:
            QTest::mouseClick(openMap().stage->viewport(), Qt::LeftButton, {}, QPoint(660, 25));
            break;
        case Reach::StartHover:
            // From the bare background onto START: a move the menu sees.
            QTest::mouseMove(startMenu().stage->viewport(), QPoint(300, 300));
            QTest::mouseMove(startMenu().stage->viewport(), QPoint(596, 170));
            break;
        case Reach::Load: QTest::mouseClick(startMenu().stage->viewport(), Qt::LeftButton, {}, QPoint(596, 250)); break;
        case Reach::BagKey: QTest::keyClick(&openMap(), Qt::Key_B); break;
        case Reach::BagDelete: {
            ASSERT_FALSE(GSub::LoadItemCatalog());
            bool built = false;
            common::guarded([&] {
                Screen<GBag>::get().show();
                built = true;
            });
            if (built) // "删除", the delete command at the bottom left
                QTest::mouseClick(Screen<GBag>::get().stage->viewport(), Qt::LeftButton, {}, QPoint(40, 308));
            break;
        }
        }
        processEvents();
    }

    DataTree tree; // filled with a copy of the shipped tree in SetUp
    displaymode::FakeDisplayInstall display;
};

TEST_P(BadGameData, EndsAsDesignedAndNeverCrashes)
{
    const Case& c = GetParam();
    const Row& row = *c.row;
    const QString file = common::dataPath(QString::fromUtf8(row.file));
    SCOPED_TRACE(std::string(row.file) + ", " + testing_support::damageName(c.damage()));

    startMenu();
    ASSERT_EQ(display->current, QSize(800, 600)) << "the start menu switches the display";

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

    FatalRecorder fatal;
    ModalCloser closer;
    go(row.reach);
    unprivileged.reset();

    const auto& failures = fatal.failures();
    const auto& messages = closer.messages;
    switch (c.outcome()) {
    case Outcome::GoesOn:
        EXPECT_TRUE(failures.empty()) << failures.front().what();
        EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
        break;
    case Outcome::Fails:
        if (row.style == Style::Reported)
            EXPECT_FALSE(messages.empty()) << "the player is told";
        else
            EXPECT_FALSE(failures.empty()) << "the unhandled-failure report";
        break;
    case Outcome::Either: break;
    }

    // Whatever was reported names the file and gives an error number.
    if (row.style == Style::Reported) {
        EXPECT_TRUE(failures.empty()) << "the game goes on after a bad bag: " << failures.front().what();
        for (const QString& message : messages)
            EXPECT_TRUE(message.contains(file)) << message.toStdString();
    } else {
        EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
        for (const common::GameError& error : failures) {
            EXPECT_GT(error.number(), 0);
            EXPECT_TRUE(error.description().contains(file)) << error.what();
            EXPECT_TRUE(common::fatalMessage(error).contains(QString::number(error.number())));
        }
    }

    if (row.style == Style::Skipping) {
        EXPECT_TRUE(Screen<map1>::exists()) << "the map screen is built all the same";
    }

    // The ending after an unhandled failure runs the exit hooks first: the
    // display is back at the size it had before the game.
    if (!failures.empty()) {
        common::runExitHooks();
        EXPECT_EQ(display->current, QSize(1024, 768));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFile, BadGameData, ::testing::ValuesIn(testing_support::allDamageCases(Rows)),
                         testing_support::damageCaseName<Row>);

} // namespace
