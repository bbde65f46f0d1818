// The mode switch through the mode record, against a display that logs what
// the game asks of it.
#include "display/displaymode_fake.h"
#include "display/displaymode_record.h"
#include "session_fixture.h"
#include "start/gstart.h"

#include "flow/screens.h"
#include "world/session.h"

#include "common/core/errors.h"
#include "screen/presentation.h"
#include "support/fixtures.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstring>
#include <functional>
#include <thread>

#ifdef __linux__
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

using displaymode::FakeDisplay;
using displaymode::FakeDisplayInstall;
using displaymode::ModeRecord;
namespace record = displaymode::record;

namespace {

bool allZero(const void* bytes, std::size_t size)
{
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < size; ++i)
        if (p[i] != 0)
            return false;
    return true;
}

TEST(ChangeResolution, ListsEveryModeThenRequestsOnlyWidthAndHeightOnTheLastOne)
{
    FakeDisplay display; // 640x480, 800x600, 1024x768, 1280x1024 at 75 Hz
    ModeRecord record{};
    displaymode::changeResolution(record, 800, 600, display);

    EXPECT_EQ(display.enumerated, (std::vector<int>{0, 1, 2, 3, 4}));
    ASSERT_EQ(display.changes.size(), 1u);
    const ModeRecord& sent = display.changes[0];
    EXPECT_EQ(sent.dmFields, 0x00180000u);
    EXPECT_EQ(sent.dmPelsWidth, 800u);
    EXPECT_EQ(sent.dmPelsHeight, 600u);
    // Everything else is what the last listed mode left in the record.
    EXPECT_EQ(sent.dmDisplayFrequency, 75u);
    EXPECT_EQ(sent.dmBitsPerPel, 32u);
    EXPECT_STREQ(sent.dmDeviceName, "FAKE");
    EXPECT_EQ(sent.dmSize, sizeof(ModeRecord));
    EXPECT_EQ(std::memcmp(&sent, &record, sizeof record), 0);
}

TEST(ChangeResolution, ListingEndsAtTheFirstAnswerWhoseLow16BitsAreZero)
{
    struct Case {
        std::int32_t found;
        std::vector<int> asked;
    };
    for (const Case& c : {Case{1, {0, 1, 2, 3, 4}}, Case{-1, {0, 1, 2, 3, 4}}, Case{0x10001, {0, 1, 2, 3, 4}},
                          Case{0x10000, {0}}, Case{static_cast<std::int32_t>(0xffff0000u), {0}}}) {
        SCOPED_TRACE(c.found);
        FakeDisplay display;
        display.foundResult = c.found;
        ModeRecord record{};
        displaymode::changeResolution(record, 800, 600, display);
        EXPECT_EQ(display.enumerated, c.asked);
        EXPECT_EQ(display.changes.size(), 1u);
    }
}

TEST(ChangeResolution, NoModeListedLeavesTheRecordAsItWas)
{
    FakeDisplay display;
    display.modes.clear();
    ModeRecord record{};
    displaymode::changeResolution(record, 800, 600, display);

    EXPECT_EQ(display.enumerated, std::vector<int>{0});
    ModeRecord sent = display.changes.at(0);
    EXPECT_EQ(sent.dmFields, 0x00180000u);
    sent.dmFields = 0;
    sent.dmPelsWidth = 0;
    sent.dmPelsHeight = 0;
    EXPECT_TRUE(allZero(&sent, sizeof sent)) << "only width, height and fields are set on a zero record";

    // A record used before keeps the earlier mode's settings.
    FakeDisplay earlier;
    displaymode::changeResolution(record, 1024, 768, earlier);
    displaymode::changeResolution(record, 640, 480, display);
    EXPECT_EQ(display.changes.back().dmDisplayFrequency, 75u);
    EXPECT_EQ(display.changes.back().dmPelsWidth, 640u);
}

TEST(ChangeResolution, SizesAreRoundedToTheNearestWholeNumberHalvesToEven)
{
    struct Case {
        float width, height;
        std::uint32_t pelsWidth, pelsHeight;
    };
    for (const Case& c : {Case{800, 600, 800, 600}, Case{1023.5f, 767.5f, 1024, 768}, Case{1024.5f, 766.5f, 1024, 766},
                          Case{799.4f, 600.6f, 799, 601}, Case{0.5f, 1.5f, 0, 2}}) {
        FakeDisplay display;
        ModeRecord record{};
        displaymode::changeResolution(record, c.width, c.height, display);
        EXPECT_EQ(display.changes.at(0).dmPelsWidth, c.pelsWidth) << c.width;
        EXPECT_EQ(display.changes.at(0).dmPelsHeight, c.pelsHeight) << c.height;
    }
}

TEST(ChangeResolution, ARefusedSwitchIsNotLookedAt)
{
    FakeDisplay display;
    display.acceptChanges = false;
    ModeRecord record{};
    displaymode::changeResolution(record, 800, 600, display);
    displaymode::changeResolution(record, 1024, 768, display);
    EXPECT_EQ(display.requestedSizes(), (std::vector<QSize>{{800, 600}, {1024, 768}}));
    EXPECT_EQ(display.current, QSize(1024, 768));
}

// The record's values: width, height, then whole (host, process, start)
// triples; the 32 bits the server keeps, however Xlib widened them.
TEST(DisplayRecord, ReadsWholeEntriesOfThe32BitsTheServerKeeps)
{
    const long values[] = {1024, 768, 7, 100, 5, long(-1), 200, 6, 9, 300};
    const record::Contents contents = record::parse(values, std::size(values));
    ASSERT_TRUE(contents.present);
    EXPECT_EQ(contents.userSize, QSize(1024, 768));
    EXPECT_EQ(contents.games,
              (std::vector<record::Game>{{7, 100, 5}, {0xFFFFFFFFul, 200, 6}})); // (9, 300) is no whole entry
    const std::vector<long> back = record::values(contents);
    EXPECT_EQ(record::parse(back.data(), back.size()).games, contents.games);

    EXPECT_FALSE(record::parse(values, 1).present);
    EXPECT_FALSE(record::parse(nullptr, 0).present);
    // Sizes beyond what a display can be are kept as unusable, not wrapped.
    const long huge[] = {long(0xFFFFFFFFul), 0x80000000l};
    EXPECT_EQ(record::parse(huge, 2).userSize, QSize(-1, -1));
}

// Two games on one display, A started on the user's 1024 x 768 and B after
// it, while another client meddles with the record in between: whichever
// leaves last gives back a size the display offers, never the game's.
TEST(DisplayRecord, AGameThatKnewTheUserSizeLeavesItForTheLastOne)
{
    const QSize gameSize(800, 600);
    const record::Game a{record::hostId(), 100, 1};
    const record::Game b{record::hostId(), 200, 2};
    struct Case {
        const char* what;
        std::function<void(record::Contents&)> meddle;
        QSize bTakes;
        QSize endAFirst, endBFirst; // the display once both have left
    };
    const QSize user(1024, 768);
    const Case cases[] = {
        {"nothing", [](record::Contents&) {}, user, user, user},
        {"the record deleted", [](record::Contents& c) { c = {}; }, gameSize, user, user},
        {"the game's size written",
         [](record::Contents& c) {
             c.userSize = {800, 600};
         },
         gameSize, user, user},
        {"another offered size written",
         [](record::Contents& c) {
             c.userSize = {640, 480};
         },
         {640, 480},
         {640, 480},
         user},
        {"a size not offered",
         [](record::Contents& c) {
             c.userSize = {1, 1};
         },
         {1280, 1024},
         {1280, 1024},
         user},
        {"the entries dropped", [](record::Contents& c) { c.games.clear(); }, user, user, user},
    };
    for (const Case& c : cases) {
        for (const bool aLeavesFirst : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.what << (aLeavesFirst ? ", A leaves first" : ", B leaves first"));
            std::vector<record::Game> running{a, b};
            const record::Judge judge{{{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}}, [&](const record::Game& g) {
                                          return std::find(running.begin(), running.end(), g) != running.end();
                                      }};
            record::Contents contents;
            const QSize aTakes = record::join(contents, a, user, gameSize, judge);
            ASSERT_EQ(aTakes, user);
            c.meddle(contents);
            const QSize bTakes = record::join(contents, b, gameSize, gameSize, judge);
            EXPECT_EQ(bTakes, c.bTakes);

            QSize display = gameSize;
            for (const record::Game& leaving : aLeavesFirst ? std::vector{a, b} : std::vector{b, a}) {
                const bool isA = leaving == a;
                // As the display backends do: no record, nothing to share.
                if (!contents.present) {
                    display = isA ? aTakes : bTakes;
                } else {
                    const record::Leaving left
                        = record::leave(contents, leaving, isA ? aTakes : bTakes, gameSize, judge);
                    if (left.last) {
                        display = left.restore;
                        contents = {}; // the last one out deletes it
                    }
                }
                std::erase(running, leaving);
            }
            EXPECT_EQ(display, aLeavesFirst ? c.endAFirst : c.endBFirst);
        }
    }
}

#ifdef __linux__
// A program of this user, /bin/sleep run under a name of the test's choice,
// for the record's process checks.
class Program {
public:
    Program(const QTemporaryDir& dir, const char* name)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        if (!QFile::exists(path) && !QFile::copy(QStringLiteral("/bin/sleep"), path))
            return;
        const QByteArray file = QFile::encodeName(path);
        char seconds[] = "120";
        char* argv[] = {const_cast<char*>(name), seconds, nullptr};
        // glibc's posix_spawn returns once the new program runs.
        if (::posix_spawn(&m_pid, file.constData(), nullptr, nullptr, argv, environ) != 0)
            m_pid = 0;
        m_entry = {record::hostId(), static_cast<unsigned long>(m_pid),
                   record::processStartTime(static_cast<unsigned long>(m_pid))};
    }
    ~Program() { end(); }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool running() const { return m_pid > 0; }
    record::Game entry() const { return m_entry; }

    // Killed and collected: its process id names nothing any more.
    void end()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = 0;
    }
    // Killed but not collected: a zombie.
    void killOnly()
    {
        ::kill(m_pid, SIGKILL);
        for (int tries = 0; tries < 500; ++tries) {
            siginfo_t info{};
            if (::waitid(P_PID, id_t(m_pid), &info, WEXITED | WNOWAIT) == 0)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

private:
    pid_t m_pid = 0;
    record::Game m_entry;
};

// Games and other processes, as entries of the record.
class RecordEntries : public testing_support::FreshSession {
protected:
    void SetUp() override
    {
        testing_support::FreshSession::SetUp();
        ASSERT_TRUE(game.running() && notGame.running() && deadGame.running());
        deadGameEntry = deadGame.entry();
        deadGame.end();
        init = {record::hostId(), 1, record::processStartTime(1)};
        reused = game.entry();
        reused.started += 1;
        otherHost = game.entry();
        otherHost.host ^= 1;
    }
    void TearDown() override
    {
        common::runExitHooks(); // the display restore hook of a game left running
        Screen<GStart>::unload();
        testing_support::processEvents();
    }

    static std::vector<long> contents(QSize size, std::initializer_list<record::Game> games)
    {
        std::vector<long> values{long(size.width()), long(size.height())};
        for (const record::Game& g : games)
            values.insert(values.end(), {long(g.host), long(g.process), long(g.started)});
        return values;
    }

    QTemporaryDir dir;
    Program game{dir, "wanderer"};
    Program notGame{dir, "sleep"};
    Program deadGame{dir, "wanderer"};
    record::Game deadGameEntry, init, reused, otherHost;
    FakeDisplayInstall display; // 640x480, 800x600, 1024x768, 1280x1024
};

TEST_F(RecordEntries, OnlyARunningGameOfThisUserOnThisHostCounts)
{
    EXPECT_TRUE(record::isRunningGame(game.entry()));
    EXPECT_FALSE(record::isRunningGame(game.entry(), "sleep")) << "the game's program name is what is compared";
    EXPECT_TRUE(record::isRunningGame(notGame.entry(), "sleep"));

    const record::Game pidZero{record::hostId(), 0, 0};
    const record::Game pidTooLarge{record::hostId(), 0x80000000ul, 0};
    const std::pair<const char*, record::Game> others[] = {
        {"init", init},
        {"a process of this user that is no game", notGame.entry()},
        {"a game that has ended", deadGameEntry},
        {"a game's id with another start time (reused)", reused},
        {"a game's id on another host", otherHost},
        {"process 0", pidZero},
        {"an id no process can have", pidTooLarge},
    };
    for (const auto& [what, entry] : others)
        EXPECT_FALSE(record::isRunningGame(entry)) << what;

    game.killOnly();
    EXPECT_FALSE(record::isRunningGame(game.entry())) << "a zombie waits only to be collected";
}

// Whatever any client wrote into the record, the game gives back a size the
// display offers, and never keeps the game's 800 x 600 because of it.
TEST_F(RecordEntries, WhatTheGameGivesBackForEachRecord)
{
    const QSize game800(800, 600);
    const QSize largest(1280, 1024);
    struct Case {
        const char* what;
        std::optional<std::vector<long>> values;
        QSize current;      // the display when the game starts
        bool otherGameEnds; // the game `game` ends before this one
        QSize userSize;     // what the game takes for the user's size
        QSize displayAtEnd; // the display once the game has ended
    };
    const Case cases[] = {
        {"no record", std::nullopt, {1024, 768}, false, {1024, 768}, {1024, 768}},
        {"no record, display at the game's size", std::nullopt, game800, false, game800, game800},
        {"garbage: one value", std::vector<long>{5}, {1024, 768}, false, {1024, 768}, {1024, 768}},
        {"garbage: a pair with id 1",
         std::vector<long>{1280, 1024, long(record::hostId()), 1},
         {1024, 768},
         false,
         {1024, 768},
         {1024, 768}},
        {"init's id and start", contents({1280, 1024}, {init}), {1024, 768}, false, {1024, 768}, {1024, 768}},
        {"init's id, display at the game's size",
         contents({1024, 768}, {init}),
         game800,
         false,
         {1024, 768},
         {1024, 768}},
        {"a process of this user that is no game",
         contents({1280, 1024}, {notGame.entry()}),
         {1024, 768},
         false,
         {1024, 768},
         {1024, 768}},
        {"a reused id", contents({1280, 1024}, {reused}), {1024, 768}, false, {1024, 768}, {1024, 768}},
        {"a game of another host", contents({1280, 1024}, {otherHost}), {1024, 768}, false, {1024, 768}, {1024, 768}},
        {"a running game keeps the display",
         contents({1024, 768}, {game.entry()}),
         game800,
         false,
         {1024, 768},
         game800},
        {"a running game that ends first",
         contents({1024, 768}, {game.entry()}),
         game800,
         true,
         {1024, 768},
         {1024, 768}},
        {"1 x 1, a running game", contents({1, 1}, {game.entry()}), game800, true, largest, largest},
        {"99999 x 99999, a running game", contents({99999, 99999}, {game.entry()}), game800, true, largest, largest},
        {"-1 x 768, a running game", contents({-1, 768}, {game.entry()}), game800, true, largest, largest},
        {"a size not offered, no game, display elsewhere",
         contents({99999, 99999}, {deadGameEntry}),
         {1024, 768},
         false,
         {1024, 768},
         {1024, 768}},
        {"dead games only", contents({1024, 768}, {deadGameEntry}), game800, false, {1024, 768}, {1024, 768}},
        {"dead games only, the user chose another size since",
         contents({1024, 768}, {deadGameEntry}),
         {1280, 1024},
         false,
         {1280, 1024},
         {1280, 1024}},
        {"dead games only, a size not offered", contents({99999, 99999}, {deadGameEntry, init}), game800, false,
         largest, largest},
        {"the game's own size recorded, dead games only", contents(game800, {deadGameEntry}), game800, false, game800,
         game800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world::session().reset();
        gameflow::display().reset();
        display->rootRecord = c.values;
        display->current = c.current;
        display->changes.clear();
        display->watcherAsks = 0;

        Screen<GStart>::get();
        world::GameSession& session = world::session();
        EXPECT_EQ(QSize(int(session.SavedScreenWidth), int(session.SavedScreenHeight)), c.userSize);
        EXPECT_EQ(display->current, game800);
        // What the next game finds: the size taken, the games that run, this one.
        const record::Contents written = display->readRecord();
        EXPECT_EQ(written.userSize, c.userSize);
        ASSERT_FALSE(written.games.empty());
        EXPECT_EQ(written.games.back(), display->self);
        for (std::size_t i = 0; i + 1 < written.games.size(); ++i)
            EXPECT_EQ(written.games[i], game.entry()) << "only running games stay in the record";
        // A watcher whenever the game switches the display, now or at its end.
        EXPECT_EQ(display->watcherAsks, c.current != game800 || c.userSize != game800 ? 1 : 0);

        // The other game ending: its entry no longer names a running game.
        display->isRunningGame = [&](const record::Game& entry) {
            return !(c.otherGameEnds && entry == game.entry()) && record::isRunningGame(entry);
        };
        common::runExitHooks();
        display->isRunningGame = [](const record::Game& entry) { return record::isRunningGame(entry); };
        EXPECT_EQ(display->current, c.displayAtEnd);
        Screen<GStart>::unload();
        testing_support::processEvents();
    }
}
#endif

// The application's display policy on its own, no start menu built: what it
// switched it gives back once, by EXIT or by the exit hooks; in a window it
// asks for no mode at all.
class DisplayPolicyAlone : public testing_support::FreshSession {
protected:
    void TearDown() override
    {
        common::runExitHooks();
        common::Presentation::instance().reset();
    }
    FakeDisplayInstall display; // at 1024 x 768
};

TEST_F(DisplayPolicyAlone, GivesBackWhatItSwitchedOnceWithoutAnyStartMenu)
{
    struct Case {
        const char* what;
        common::screenfit::Mode mode;
        bool byExit; // else by the exit hooks
        std::vector<QSize> requests;
    };
    const Case cases[] = {
        {"switched, the exit hooks", common::screenfit::Mode::Switched, false, {{800, 600}, {1024, 768}}},
        {"switched, EXIT", common::screenfit::Mode::Switched, true, {{800, 600}, {1024, 768}}},
        {"a window, the exit hooks", common::screenfit::Mode::Window, false, {}},
        {"a window, EXIT", common::screenfit::Mode::Window, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world::session().reset();
        gameflow::display().reset();
        common::Presentation::instance().setMode(c.mode);
        display->changes.clear();
        display->current = QSize(1024, 768);
        ModeRecord record{};
        const displaymode::DisplayPolicy::ModeSwitch changeRes = [&](float& width, float& height) {
            displaymode::changeResolution(record, width, height, displaymode::backend());
        };

        displaymode::DisplayPolicy& policy = gameflow::display();
        policy.enterGame(changeRes);
        ASSERT_FALSE(Screen<GStart>::exists());
        EXPECT_EQ(policy.modeSet(), c.mode == common::screenfit::Mode::Switched);
        if (c.byExit)
            policy.leaveGame(changeRes);
        common::runExitHooks();
        common::runExitHooks();

        EXPECT_EQ(display->requestedSizes(), c.requests);
        EXPECT_EQ(display->current, QSize(1024, 768));
        EXPECT_FALSE(policy.modeSet());
    }
}

class StartScreenChangeRes : public testing_support::FreshSession {
protected:
    void TearDown() override
    {
        Screen<GStart>::unload();
        testing_support::processEvents();
    }
    FakeDisplayInstall display;
};

// The start screen's own record starts at zero, is reused without clearing,
// and its arguments stay as they were.
TEST_F(StartScreenChangeRes, KeepsItsRecordFromCallToCallAndLeavesItsArgumentsAlone)
{
    GStart& screen = Screen<GStart>::get();
    ASSERT_EQ(display->changes.size(), 1u); // the load step's switch
    EXPECT_EQ(screen.modeRecord().dmDisplayFrequency, 75u);

    display->modes.clear(); // nothing listed now: the record keeps the old mode
    float width = 1023.5f;
    float height = 767.5f;
    screen.ChangeRes(width, height);

    EXPECT_EQ(width, 1023.5f);
    EXPECT_EQ(height, 767.5f);
    ASSERT_EQ(display->changes.size(), 2u);
    const ModeRecord& sent = display->changes[1];
    EXPECT_EQ(sent.dmPelsWidth, 1024u);
    EXPECT_EQ(sent.dmPelsHeight, 768u);
    EXPECT_EQ(sent.dmDisplayFrequency, 75u);
    EXPECT_EQ(sent.dmFields, 0x00180000u);
}

// Where no display can be switched (the offscreen platform, Wayland) the
// backend reports the screen Qt knows and changes nothing.
TEST(NullBackend, ReportsTheScreenListsNoModeAndChangesNothing)
{
    auto backend = displaymode::makeNullBackend();
    ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
    EXPECT_EQ(backend->primarySize(), QGuiApplication::primaryScreen()->size());
    ModeRecord record{};
    EXPECT_EQ(backend->enumerateMode(0, record), 0);
    record.dmFields = displaymode::DM_PELSWIDTH | displaymode::DM_PELSHEIGHT;
    record.dmPelsWidth = 640;
    record.dmPelsHeight = 480;
    EXPECT_NE(backend->changeMode(record), displaymode::ChangeSuccessful);
    EXPECT_EQ(backend->primarySize(), QGuiApplication::primaryScreen()->size());
    // Under the offscreen platform no X11 backend is made.
    EXPECT_EQ(displaymode::makeX11Backend(), nullptr);
}

} // namespace
