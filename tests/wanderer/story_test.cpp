// The story screen: reading the story file, the timed presentation with its
// colour ramp, the ending by running out of lines or by SKIP, the prompt's
// fall traced to the twip, and the click on the prompt that opens the map.
#include "session_fixture.h"
#include "story/story.h"
#include "story/storytext.h"

#include "flow/screens.h"
#include "map/map1.h"
#include "world/session.h"

#include "common/core/errors.h"
#include "support/fixtures.h"

#include <QDir>
#include <QStringEncoder>
#include <QTest>

#include <gtest/gtest.h>

using testing_support::DataTree;
using testing_support::processEvents;

namespace {

// The story file's path in the data tree, written with a leading backslash; load() writes the
// bytes there and the unreadable-file case makes a folder at the same name.
const QString StoryPath = QStringLiteral("\\story.txt");
// The text the story label holds once the story has ended, whether by running out of lines or by
// SKIP; expectEnded compares against it.
const QString Closing = QStringLiteral("坚守下去！");

// Story files are given as GBK bytes, so every case builds its input through this rather than
// writing UTF-8.
QByteArray gbk(const QString& text)
{
    QStringEncoder encoder("GBK");
    return encoder.encode(text);
}

// Formats a colour as "r,g,b" with alpha dropped, so ramp expectations read as plain triples such
// as "59,42,214".
QString rgb(const QColor& c)
{
    return QStringLiteral("%1,%2,%3").arg(c.red()).arg(c.green()).arg(c.blue());
}

// The middle of a text item's designed box, mapped from item to scene and rounded to whole pixels;
// the mouse helpers below send their events there.
QPoint centreOf(const common::TextItem* item)
{
    return item->mapToScene(QRectF(QPointF(0, 0), item->box()).center()).toPoint();
}

// Each case starts from a fresh session and owns a DataTree; TearDown unloads the map screen too,
// because a click on the prompt opens it, then drains events so deferred deletions finish before
// the next case.
class StoryScreen : public testing_support::FreshSession {
protected:
    void TearDown() override
    {
        Screen<story>::unload();
        Screen<map1>::unload();
        processEvents();
    }

    // The bytes must be written before the screen is first got, because the load step reads the
    // file; with no file, Screen<story>::get throws, as the missing-file case shows.
    story& load(const QByteArray& storyBytes)
    {
        tree.write(StoryPath, storyBytes);
        story& screen = Screen<story>::get();
        screen.show();
        return screen;
    }

    // Calls the presentation timer's slot directly instead of waiting out its 80 ms interval, so
    // tick counts are exact and no case depends on wall time.
    static void presentationTicks(story& s, int count)
    {
        for (int i = 0; i < count; ++i)
            s.Timer1_Timer();
    }

    // Press and release are separate so a case can check the label's red colour while the button
    // is down.
    static void press(story& s, common::TextItem* label)
    {
        QTest::mousePress(s.stage->viewport(), Qt::LeftButton, {}, centreOf(label));
    }
    static void release(story& s, common::TextItem* label)
    {
        QTest::mouseRelease(s.stage->viewport(), Qt::LeftButton, {}, centreOf(label));
    }
    static void click(story& s, common::TextItem* label)
    {
        QTest::mouseClick(s.stage->viewport(), Qt::LeftButton, {}, centreOf(label));
    }

    // What the ending leaves on the screen, whatever brought it.
    static void expectEnded(story& s)
    {
        EXPECT_EQ(s.Label1->text(), Closing);
        EXPECT_EQ(s.Label1->color(), QColor(Qt::black));
        EXPECT_EQ(s.Label2->color(), QColor(Qt::black));
        EXPECT_TRUE(s.Label2->isVisible());
        // The ending stops Timer1 and starts the fall; Timer2 is left for callers to check, since
        // it is off again once the fall has come to rest.
        EXPECT_FALSE(s.Timer1->isEnabled());
        EXPECT_TRUE(s.FallStarted);
    }

    DataTree tree;
};

TEST_F(StoryScreen, LoadsWithTheDesignedWindowAndWidgets)
{
    story& s = load(gbk(QStringLiteral("第一行\r\n")));
    EXPECT_EQ(s.windowTitle(), QStringLiteral("Form1"));
    EXPECT_TRUE(s.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(s.size(), QSize(800, 600));
    EXPECT_EQ(s.pos(), QPoint(0, 0));

    EXPECT_EQ(s.Label1->pos(), QPointF(287, 200));
    EXPECT_EQ(s.Label1->box(), QSizeF(284, 35));
    EXPECT_TRUE(s.Label1->text().isEmpty());
    // The prompt starts hidden, one label height above the top edge (-35 px), and falls into view
    // after the ending.
    EXPECT_EQ(s.Label2->pos(), QPointF(144, -35));
    EXPECT_EQ(s.Label2->box(), QSizeF(315, 35));
    EXPECT_EQ(s.Label2->text(), QStringLiteral("单击此处以开始游戏"));
    EXPECT_FALSE(s.Label2->isVisible());
    EXPECT_EQ(s.Label3->pos(), QPointF(728, 28));
    EXPECT_EQ(s.Label3->text(), QStringLiteral("SKIP"));
    EXPECT_EQ(s.Label1->font().pixelSize(), 35);
    EXPECT_EQ(s.Label3->font().pixelSize(), 19);
    // The labels stack SKIP over the prompt over the story line.
    EXPECT_TRUE(common::Stage::inFront(s.Label3, s.Label2));
    EXPECT_TRUE(common::Stage::inFront(s.Label2, s.Label1));

    // Timer1 drives the line presentation; Timer2 drives the prompt's fall and stays off until the
    // ending.
    EXPECT_TRUE(s.Timer1->isEnabled());
    EXPECT_EQ(s.Timer1->interval(), 80);
    EXPECT_FALSE(s.Timer2->isEnabled());
    EXPECT_EQ(s.Timer2->interval(), 20);
    EXPECT_EQ(s.LineIndex, 0);
    EXPECT_EQ(s.FadeTick, 0);
    EXPECT_FALSE(s.FallStarted);
}

// The prompt's nine characters stand side by side, none over another, in
// the designed font and box, at the scales the screen is drawn at.
TEST_F(StoryScreen, ThePromptsGlyphsDoNotOverlap)
{
    story& screen = load(gbk(QStringLiteral("第一行\r\n")));
    ASSERT_EQ(screen.Label2->text(), QStringLiteral("单击此处以开始游戏"));
    for (const int scale : {1, 3}) {
        SCOPED_TRACE(scale);
        // Scale 3 checks that the glyph spacing still holds when the stage is scaled up, not only
        // at 1:1.
        screen.stage->setScale(scale);
        const std::vector<QRectF> boxes = screen.Label2->glyphBoxes(screen.stage->viewport());
        ASSERT_EQ(boxes.size(), 9u);
        // Within the designed box.
        EXPECT_GE(boxes.front().left(), 0);
        EXPECT_LE(boxes.back().right(), screen.Label2->box().width());
        EXPECT_EQ(screen.Label2->font().pixelSize(), 35);
        for (std::size_t i = 0; i + 1 < boxes.size(); ++i) {
            const QRectF a = boxes[i];
            const QRectF b = boxes[i + 1];
            // The next one's ink begins at least a pixel after this one's, on the same line.
            EXPECT_GE(b.left() - a.right(), 0.99) << "glyph " << i;
            // Vertical centres within half a glyph height of each other show that the nine glyphs
            // did not wrap onto a second line.
            EXPECT_NEAR(a.center().y(), b.center().y(), a.height() / 2) << "glyph " << i;
        }
    }
}

TEST_F(StoryScreen, ShowsEachLineForTwentyFiveTicksThenEnds)
{
    // The file is GBK: these are the bytes of "第一行".
    ASSERT_EQ(gbk(QStringLiteral("第一行")), QByteArray("\xB5\xDA\xD2\xBB\xD0\xD0"));
    // Line n appears on tick 25n, so ticks 1 to 24 leave the label empty and LineIndex at 0.
    story& s = load(gbk(QStringLiteral("第一行\r\n第二行\r\n第三行\r\n")));

    presentationTicks(s, 24);
    EXPECT_TRUE(s.Label1->text().isEmpty());
    EXPECT_EQ(s.LineIndex, 0);

    const char* expected[] = {"第一行", "第二行", "第三行"};
    for (int line = 1; line <= 3; ++line) {
        presentationTicks(s, 1);
        EXPECT_EQ(s.LineIndex, line);
        EXPECT_EQ(s.Label1->text(), QString::fromUtf8(expected[line - 1]));
        presentationTicks(s, 24);
        EXPECT_EQ(s.Label1->text(), QString::fromUtf8(expected[line - 1])) << "still on show";
        EXPECT_TRUE(s.Timer1->isEnabled());
        EXPECT_FALSE(s.Label2->isVisible());
    }
    presentationTicks(s, 1); // the 100th tick finds slot 4 empty
    expectEnded(s);
    EXPECT_TRUE(s.Timer2->isEnabled());
}

TEST_F(StoryScreen, LineColourRunsThroughTheRamp)
{
    struct Case {
        int tick;
        const char* colour;
    };
    // The four cases fit a step of 4 per tick: red and green rise, blue falls, so tick 24 gives
    // 59+23*4 = 151, 42+92 = 134 and 214-92 = 122.
    for (const Case& c : {Case{1, "59,42,214"}, Case{2, "63,46,210"}, Case{24, "151,134,122"}, Case{25, "155,138,118"}})
        EXPECT_EQ(rgb(story::fadeColour(c.tick)), QString::fromLatin1(c.colour)) << c.tick;

    // On the screen a line comes up in the colour for 25, then takes the
    // colours for 1 to 24 tick by tick.
    story& s = load(gbk(QStringLiteral("一\r\n二\r\n")));
    // The first tick already paints the empty label in the colour for 1; the 25th tick sets the
    // line and the colour for 25.
    presentationTicks(s, 1);
    EXPECT_EQ(rgb(s.Label1->color()), QStringLiteral("59,42,214"));
    presentationTicks(s, 24);
    EXPECT_EQ(s.Label1->text(), QStringLiteral("一"));
    EXPECT_EQ(rgb(s.Label1->color()), QStringLiteral("155,138,118"));
    // Setting a line resets FadeTick to 0; each of the next 24 ticks counts it up by one and
    // paints the line in fadeColour of the new count.
    EXPECT_EQ(s.FadeTick, 0);
    for (int tick = 1; tick <= 24; ++tick) {
        presentationTicks(s, 1);
        EXPECT_EQ(s.FadeTick, tick);
        EXPECT_EQ(s.Label1->color(), story::fadeColour(tick));
    }
    presentationTicks(s, 1);
    EXPECT_EQ(s.Label1->text(), QStringLiteral("二"));
    EXPECT_EQ(rgb(s.Label1->color()), QStringLiteral("155,138,118"));
}

TEST_F(StoryScreen, LineEndsAndTheEndOfTheFile)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList lines;
    };
    // The third line holds a space, to show that blanks inside a line are kept.
    const QString a = QStringLiteral("甲"), b = QStringLiteral("乙"), c = QStringLiteral("丙 丁");
    // CR, LF and CR LF each end a line, LF CR counts as two ends with an empty line between them,
    // and a final line end adds no empty line.
    const Case cases[] = {
        {"CR LF", gbk(a + "\r\n" + b + "\r\n" + c + "\r\n"), {a, b, c}},
        {"lone CR", gbk(a + "\r" + b + "\r" + c), {a, b, c}},
        {"lone LF", gbk(a + "\n" + b + "\n" + c + "\n"), {a, b, c}},
        {"mixed", gbk(a + "\r\n" + b + "\n" + c + "\r"), {a, b, c}},
        {"no end on the last line", gbk(a + "\r\n" + b), {a, b}},
        {"LF CR is two line ends", gbk(a + "\n\r" + b), {a, QString(), b}},
        {"empty line in the middle", gbk(a + "\r\n\r\n" + c + "\r\n"), {a, QString(), c}},
        {"only a line end", QByteArray("\r\n"), {QString()}},
        {"blanks are text", gbk(" \r\n" + a), {QStringLiteral(" "), a}},
        {"empty file", QByteArray(), {}},
    };
    for (const Case& k : cases) {
        story& s = load(k.bytes);
        for (int slot = 0; slot <= story::LastSlot; ++slot) {
            // Lines fill slots from 1 on; slot 0 and every slot past the last line read must stay
            // empty, so for "no end on the last line" slots 1 and 2 hold a and b and the rest are
            // empty.
            const QString expected = slot >= 1 && slot <= k.lines.size() ? k.lines[slot - 1] : QString();
            EXPECT_EQ(s.StoryLines[slot], expected) << k.name << ", slot " << slot;
        }
        EXPECT_EQ(s.LineIndex, 0) << k.name;
        // Unloading inside the loop makes the next get build a new screen that reads the next
        // case's bytes.
        Screen<story>::unload();
        processEvents();
    }
}

TEST_F(StoryScreen, EmptyStoryEndsOnTheTwentyFifthTick)
{
    // With slot 1 empty, the 25th tick advances LineIndex to 1, finds nothing there and ends, just
    // as a story does after its last line.
    story& s = load(QByteArray());
    presentationTicks(s, 24);
    EXPECT_TRUE(s.Timer1->isEnabled());
    EXPECT_FALSE(s.Label2->isVisible());
    presentationTicks(s, 1);
    expectEnded(s);
    EXPECT_EQ(s.LineIndex, 1);
}

TEST_F(StoryScreen, EmptyLineEndsTheStoryThere)
{
    story& s = load(gbk(QStringLiteral("开头\r\n\r\n不该出现\r\n")));
    // Tick 25 shows the first line; tick 50 reaches the empty slot 2 and ends the story there.
    presentationTicks(s, 25);
    EXPECT_EQ(s.Label1->text(), QStringLiteral("开头"));
    presentationTicks(s, 24);
    EXPECT_EQ(s.Label1->text(), QStringLiteral("开头"));
    presentationTicks(s, 1);
    expectEnded(s);
    EXPECT_EQ(s.StoryLines[3], QStringLiteral("不该出现")); // read, never shown
}

TEST_F(StoryScreen, FiftyLinesKeepTheLastOnShowUntilSkip)
{
    // Exactly fifty lines, and a longer file whose lines past the fiftieth
    // are ignored: both behave the same.
    for (int total : {50, 60}) {
        QString text;
        for (int n = 1; n <= total; ++n)
            text += QStringLiteral("第%1行\r\n").arg(n);
        story& s = load(gbk(text));
        EXPECT_EQ(s.StoryLines[50], QStringLiteral("第50行")) << total;

        // 50 periods of 25 ticks bring LineIndex to 50; later periods leave it there, so here only
        // SKIP ends the story.
        presentationTicks(s, 50 * 25);
        EXPECT_EQ(s.LineIndex, 50);
        EXPECT_EQ(s.Label1->text(), QStringLiteral("第50行"));
        // It never ends by itself: the last line is set again every 25 ticks.
        presentationTicks(s, 3 * 25);
        EXPECT_EQ(s.LineIndex, 50);
        EXPECT_EQ(s.Label1->text(), QStringLiteral("第50行"));
        EXPECT_TRUE(s.Timer1->isEnabled());
        EXPECT_FALSE(s.Label2->isVisible());

        click(s, s.Label3);
        expectEnded(s);
        Screen<story>::unload();
        processEvents();
    }
}

TEST_F(StoryScreen, HugeFileIsReadOnlyInPart)
{
    // 8 MB without a line end, and 8 MB of short lines.
    story& one = load(QByteArray(8 << 20, 'x'));
    // A single 8 MB line is cut to storytext::MaxLineChars characters, and the rest of it does not
    // spill into slot 2 as further lines.
    EXPECT_EQ(one.StoryLines[1], QString(storytext::MaxLineChars, QLatin1Char('x')));
    EXPECT_TRUE(one.StoryLines[2].isEmpty());
    Screen<story>::unload();
    processEvents();

    QByteArray many;
    while (many.size() < (8 << 20))
        many += "abc\r\n";
    story& s = load(many);
    // Short lines fill the slots through 50, and the rest of the file is not kept.
    EXPECT_EQ(s.StoryLines[50], QStringLiteral("abc"));
}

TEST_F(StoryScreen, MissingOrUnreadableStoryFailsTheLoad)
{
    // No story file: "file not found", naming it; no screen is left behind.
    try {
        // The load step throws GameError out of Screen<story>::get; exists() is false afterwards,
        // so a failed load leaves no screen registered.
        Screen<story>::get();
        ADD_FAILURE() << "the load step went through without a story file";
    } catch (const common::GameError& error) {
        EXPECT_EQ(error.number(), common::ErrFileNotFound);
        EXPECT_TRUE(error.description().contains(QStringLiteral("story.txt"))) << error.what();
    }
    EXPECT_FALSE(Screen<story>::exists());

    // A folder in its place cannot be read.
    QDir().mkpath(tree.path(StoryPath));
    try {
        Screen<story>::get();
        ADD_FAILURE() << "the load step read a folder";
    } catch (const common::GameError& error) {
        EXPECT_EQ(error.number(), common::ErrPathFileAccess);
    }
    EXPECT_FALSE(Screen<story>::exists());
}

TEST_F(StoryScreen, SkipBeforeTheFirstLineEndsAtOnce)
{
    story& s = load(gbk(QStringLiteral("第一行\r\n")));
    // SKIP at tick 10, before any line is shown: the story ends with LineIndex still 0.
    presentationTicks(s, 10);
    press(s, s.Label3);
    EXPECT_EQ(s.Label3->color(), QColor(255, 0, 0));
    release(s, s.Label3); // press and release over SKIP: a click
    EXPECT_EQ(s.Label3->color(), QColor(Qt::black));
    expectEnded(s);
    EXPECT_EQ(s.LineIndex, 0);
    EXPECT_TRUE(s.Timer2->isEnabled());
    EXPECT_EQ(s.Label2->pos(), QPointF(144, -35)); // the fall starts from the load position
}

TEST_F(StoryScreen, SkipDuringOrAfterTheFallChangesNothing)
{
    story& s = load(gbk(QStringLiteral("第一行\r\n")));
    click(s, s.Label3);
    for (int i = 0; i < 40; ++i)
        s.Timer2_Timer();
    // The fall state after 40 ticks; a second SKIP must leave all of it as it is, which proves the
    // fall is not started again.
    const storyfall::Fall during = s.Fall;

    click(s, s.Label3);
    expectEnded(s);
    EXPECT_TRUE(s.Timer2->isEnabled());
    EXPECT_EQ(s.Fall.Left, during.Left);
    EXPECT_EQ(s.Fall.Top, during.Top);
    EXPECT_EQ(s.Fall.FallPhase, during.FallPhase);
    EXPECT_EQ(s.Fall.FallSpeed, during.FallSpeed);
    s.Timer2_Timer();
    EXPECT_EQ(s.Fall.Top, 3902) << "tick 41 follows tick 40";

    // Ticks 42 to 92 follow tick 41; on tick 92 the prompt comes to rest and Timer2 turns itself
    // off.
    for (int i = 41; i < 92; ++i)
        s.Timer2_Timer();
    ASSERT_FALSE(s.Timer2->isEnabled());
    click(s, s.Label3);
    expectEnded(s);
    EXPECT_FALSE(s.Timer2->isEnabled()) << "the fall is not started again";
    // 2896 and 4800 twips divided by 15 give the resting position in pixels, about 193.07 and 320.
    EXPECT_EQ(s.Label2->pos(), QPointF(2896 / 15.0, 320));
}

TEST_F(StoryScreen, PromptFallsBouncesAndRestsToTheTwip)
{
    story& s = load(gbk(QStringLiteral("第一行\r\n")));
    // Calling Ending() directly starts the fall without any click; Fall begins at the prompt's
    // load position, 144 * 15 = 2160 and -35 * 15 = -525 twips.
    s.Ending();

    struct Point {
        int tick;
        int left;
        int top;
        int phase;
        int step;
    };
    // Positions in twips after the tick; the step is the one computed in it.
    const Point trace[] = {
        {1, 2168, -524, 0, 1},    {2, 2176, -522, 0, 2},    {3, 2184, -519, 0, 3},
        {4, 2192, -513, 0, 6},    {5, 2200, -504, 0, 9},    {6, 2208, -490, 0, 14},
        {14, 2272, -45, 0, 101},  {15, 2280, 74, 0, 119},                             // comes into view
        {29, 2392, 4599, 0, 558}, {30, 2400, 4800, 1, 604},                           // lands
        {31, 2408, 4654, 1, 146}, {48, 2544, 3826, 1, 2},   {49, 2552, 3825, 1, 1},   // top of the bounce
        {50, 2560, 3825, 2, 1},   {68, 2704, 4792, 2, 152}, {69, 2712, 4800, 3, 170}, // lands again
        {70, 2720, 4775, 3, 25},  {80, 2800, 4692, 3, 1},   {81, 2808, 4692, 4, 1},
        {91, 2888, 4797, 4, 26},  {92, 2896, 4800, 5, 31}, // at rest
    };
    int tick = 0;
    // The smallest Top after the first landing, i.e. the peak of the bounces; 3825 is reached on
    // tick 49 and held on tick 50.
    int highestAfterLanding = 4800;
    for (const Point& p : trace) {
        while (tick < p.tick) {
            EXPECT_TRUE(s.Timer2->isEnabled()) << "before tick " << tick + 1;
            s.Timer2_Timer();
            ++tick;
            // The item sits exactly at the prompt's twips.
            ASSERT_EQ(s.Label2->pos(), QPointF(s.Fall.Left / 15.0, s.Fall.Top / 15.0)) << tick;
            if (tick > 30)
                highestAfterLanding = std::min(highestAfterLanding, s.Fall.Top);
        }
        EXPECT_EQ(s.Fall.Left, p.left) << "tick " << tick;
        EXPECT_EQ(s.Fall.Top, p.top) << "tick " << tick;
        EXPECT_EQ(s.Fall.FallPhase, p.phase) << "tick " << tick;
        EXPECT_EQ(s.Fall.FallStep, p.step) << "tick " << tick;
    }
    EXPECT_EQ(highestAfterLanding, 3825);
    EXPECT_FALSE(s.Timer2->isEnabled()) << "the timer stops on tick 92";
    EXPECT_EQ(s.Label2->pos(), QPointF(2896 / 15.0, 320));
}

TEST_F(StoryScreen, ClickOnThePromptOpensTheMapAndUnloadsTheStory)
{
    // The map screen is built from a copy of the game's own data.
    DataTree shipped(QStringLiteral("wanderer"));
    // The story is written into the shipped copy, because the map screen reads that same tree once
    // the prompt is clicked.
    shipped.write(StoryPath, gbk(QStringLiteral("第一行\r\n")));
    story& s = Screen<story>::get();
    s.show();
    click(s, s.Label3);
    for (int i = 0; i < 20; ++i) // in view, still falling
        s.Timer2_Timer();

    // A press alone only turns the prompt red; the map opens on the release over the prompt.
    press(s, s.Label2);
    EXPECT_EQ(s.Label2->color(), QColor(255, 0, 0));
    EXPECT_TRUE(Screen<story>::exists()) << "a press alone opens nothing";
    release(s, s.Label2);
    EXPECT_EQ(s.Label2->color(), QColor(Qt::black));

    ASSERT_TRUE(Screen<map1>::exists());
    EXPECT_TRUE(Screen<map1>::get().isVisible());
    EXPECT_FALSE(Screen<story>::exists());
    EXPECT_FALSE(s.isVisible());
    EXPECT_FALSE(s.Timer2->isEnabled()) << "the fall stops with the screen";
    processEvents();
}

// The story state lives on the screen object, so unloading the screen and getting it again resets
// the line, the fade, the fall and the prompt's position.
TEST_F(StoryScreen, SecondVisitStartsAfresh)
{
    story* first = &load(gbk(QStringLiteral("第一行\r\n第二行\r\n")));
    presentationTicks(*first, 50);
    click(*first, first->Label3);
    for (int i = 0; i < 50; ++i)
        first->Timer2_Timer();
    Screen<story>::unload();
    processEvents();

    story& s = load(gbk(QStringLiteral("第一行\r\n第二行\r\n")));
    EXPECT_EQ(s.LineIndex, 0);
    EXPECT_EQ(s.FadeTick, 0);
    EXPECT_FALSE(s.FallStarted);
    EXPECT_EQ(s.Fall.FallPhase, 0);
    EXPECT_EQ(s.Fall.FallSpeed, 0);
    EXPECT_TRUE(s.Label1->text().isEmpty());
    EXPECT_FALSE(s.Label2->isVisible());
    EXPECT_EQ(s.Label2->pos(), QPointF(144, -35));
    EXPECT_TRUE(s.Timer1->isEnabled());
    EXPECT_FALSE(s.Timer2->isEnabled());
    presentationTicks(s, 25);
    EXPECT_EQ(s.Label1->text(), QStringLiteral("第一行"));
    click(s, s.Label3);
    // The first fall tick of the new screen gives the same 2168 and -524 as tick 1 of the traced
    // fall.
    s.Timer2_Timer();
    EXPECT_EQ(s.Fall.Left, 2168);
    EXPECT_EQ(s.Fall.Top, -524);
}

} // namespace
