// The start procedure, the splash and its progress display.
#include "editor_fixture.h"

#include "module1.h"
#include "splash/progress.h"

#include "common/core/twips.h"

#include <QBackingStore>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <cmath>
#include <functional>

using namespace mapsmith;
using namespace mapsmith_testing;

namespace {

struct ProgressCase {
    int n;
    double widthTwips;
    const char* caption;
    int red; // -1: the colour is left as it was
    int green;
};

// Worked out by hand: n / 449 * 7455, and the colour parts truncated.
const ProgressCase progressCases[] = {
    {1, 16.6035635, "1/449", 254, 0}, {447, 7421.7929, "447/449", 1, 253}, {448, 7438.3964, "448/449", -1, -1},
    {449, 7455.0, "449/449", -1, -1}, {450, 7471.6035, "450/449", -1, -1},
};

TEST(SplashProgress, ValuesAtTheEdgesOfTheBuild)
{
    for (const ProgressCase& c : progressCases) {
        SCOPED_TRACE(c.n);
        const ProgressLook look = progressLook(c.n);
        EXPECT_NEAR(look.barWidthTwips, c.widthTwips, 1e-3);
        EXPECT_EQ(look.caption, QString::fromLatin1(c.caption));
        if (c.red < 0) {
            EXPECT_FALSE(look.barColour.has_value());
        } else {
            ASSERT_TRUE(look.barColour.has_value());
            EXPECT_EQ(*look.barColour, QColor(c.red, c.green, 0));
        }
    }
}

QColor barColour(const Form3& splash)
{
    return splash.Label1->palette().color(QPalette::Window);
}

TEST(Splash, StartShowsOnlyTheSplashAndReadsNothing)
{
    testing_support::DataTree emptyTree; // no picture, no count file
    testing_support::FatalRecorder failures;
    Module1::Main();
    Editor& editor = Module1::editor();
    ASSERT_TRUE(editor.hasSplash());
    Form3& splash = editor.splash();
    EXPECT_TRUE(splash.isVisible());
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(splash.pos(), QPoint(649, 473));
    EXPECT_EQ(splash.size(), QSize(539, 57));
    EXPECT_EQ(splash.Label2->text(), QStringLiteral("点击任何位置开始加载"));
    EXPECT_EQ(splash.Label1->width(), 0);
    EXPECT_EQ(barColour(splash), splash.palette().color(QPalette::Highlight));
    EXPECT_FALSE(editor.hasCanvas());
    EXPECT_FALSE(editor.hasTools());
    EXPECT_TRUE(failures.failures().empty());
    Module1::unload();
    testing_support::processEvents();
}

TEST(Splash, BarWidthCaptionAndColourFollowTheCount)
{
    testing_support::DataTree tree;
    Editor editor;
    Form3& splash = editor.splash();
    splash.show();

    splash.showProgress(1);
    EXPECT_EQ(splash.Label1->width(), 1); // 16.6 twips
    EXPECT_EQ(splash.Label2->text(), QStringLiteral("1/449"));
    EXPECT_EQ(barColour(splash), QColor(254, 0, 0));

    splash.showProgress(447);
    EXPECT_EQ(barColour(splash), QColor(1, 253, 0));
    splash.showProgress(449);
    EXPECT_EQ(splash.Label1->width(), 497);
    EXPECT_EQ(barColour(splash), QColor(1, 253, 0));
    splash.showProgress(450);
    EXPECT_EQ(splash.Label1->width(), 498); // a little past the frame's inner width
    EXPECT_EQ(splash.Label2->text(), QStringLiteral("450/449"));
    EXPECT_EQ(barColour(splash), QColor(1, 253, 0));
    // The text stays in front of the bar.
    EXPECT_EQ(splash.Frame1->childAt(splash.Label2->geometry().center()), splash.Label2);
}

// The splash's frame as it is on the screen now (the window's backing store,
// without waiting for the event loop).
QImage frameOnScreen(Form3& splash)
{
    auto* shown = dynamic_cast<QImage*>(splash.backingStore()->paintDevice());
    if (!shown)
        return {};
    return shown->copy(splash.Frame1->geometry()).convertToFormat(QImage::Format_RGB32);
}

// The same frame painted afresh from the splash's present values.
QImage frameFresh(Form3& splash)
{
    return splash.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(splash.Frame1->geometry());
}

struct FakeFrameClock {
    qint64 ms = 1000;
    std::function<qint64()> clock()
    {
        return [this] { return ms; };
    }
};

// What a progress step that is drawn puts on the screen at once is what a
// fresh paint of the whole splash shows: the step repaints only the bar and
// the caption, so a part it left out would show an earlier step. Each step
// here comes a display frame after the one before, so each is drawn. Steps
// back as well as forward.
TEST(Splash, EveryProgressStepReachesTheScreenWhole)
{
    testing_support::DataTree tree;
    Editor editor;
    Form3& splash = editor.splash();
    FakeFrameClock time;
    splash.setFrameClock(time.clock());
    splash.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
    testing_support::processEvents();
    for (const int n : {1, 2, 3, 100, 101, 447, 448, 450, 449, 7, 1}) {
        SCOPED_TRACE(n);
        time.ms += qint64(std::ceil(splash.frameMs()));
        splash.showProgress(n);
        const QImage shown = frameOnScreen(splash);
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(shown, frameFresh(splash));
    }
}

// Steps that come within one display frame of the last one drawn set their
// values all the same, but leave the screen as it was; the first step a
// frame later draws the state it sets (whatever came between); the last step
// of the build is drawn even within the frame.
TEST(Splash, ProgressReachesTheScreenAtMostOncePerFrameAndAlwaysAtTheEnd)
{
    testing_support::DataTree tree;
    Editor editor;
    Form3& splash = editor.splash();
    FakeFrameClock time;
    splash.setFrameClock(time.clock());
    splash.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
    testing_support::processEvents();
    const qint64 frame = qint64(std::ceil(splash.frameMs()));
    ASSERT_GT(frame, 1);

    splash.showProgress(1); // the first step is drawn
    const QImage first = frameOnScreen(splash);
    EXPECT_EQ(first, frameFresh(splash));

    // Within the same frame: values set, nothing drawn.
    for (int n = 2; n <= 40; ++n) {
        SCOPED_TRACE(n);
        if (n == 2)
            time.ms += frame - 1;
        splash.showProgress(n);
        const ProgressLook look = progressLook(n);
        EXPECT_EQ(splash.Label2->text(), look.caption);
        EXPECT_EQ(splash.Label1->width(), common::pixels(look.barWidthTwips));
        EXPECT_EQ(barColour(splash), *look.barColour);
        EXPECT_EQ(frameOnScreen(splash), first);
    }
    EXPECT_NE(frameFresh(splash), first); // the values did change

    // A frame after the last drawing: the step draws what is set now.
    time.ms += 1;
    splash.showProgress(300);
    const QImage later = frameOnScreen(splash);
    EXPECT_EQ(later, frameFresh(splash));
    EXPECT_NE(later, first);

    // Within that frame again, and a step back: still the frame of 300;
    // then the last step, at once.
    splash.showProgress(299);
    splash.showProgress(449);
    EXPECT_EQ(frameOnScreen(splash), later);
    splash.showProgress(450);
    EXPECT_EQ(splash.Label2->text(), QStringLiteral("450/449"));
    EXPECT_EQ(frameOnScreen(splash), frameFresh(splash));
    EXPECT_NE(frameOnScreen(splash), later);
}

class SplashClick : public EditorTest { };

TEST_F(SplashClick, AnyPartOfTheSplashBuildsTheCanvasAndHandsOver)
{
    writeEditorTree(tree, 3, 2);
    const std::vector<std::pair<const char*, std::function<QWidget*(Form3&)>>> targets = {
        {"text", [](Form3& s) -> QWidget* { return s.Label2; }},
        {"frame", [](Form3& s) -> QWidget* { return s.Frame1; }},
        {"window", [](Form3& s) -> QWidget* { return &s; }},
    };
    for (const auto& [name, target] : targets) {
        SCOPED_TRACE(name);
        editor = std::make_unique<Editor>();
        Form3& splash = editor->splash();
        splash.show();
        QWidget* widget = target(splash);
        // On the window itself, a point outside the frame.
        const QPoint at = widget == &splash ? QPoint(3, 3) : widget->rect().center();
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
        ASSERT_TRUE(editor->hasCanvas());
        EXPECT_TRUE(editor->canvas().isVisible());
        ASSERT_TRUE(editor->hasTools());
        EXPECT_TRUE(editor->tools().isVisible());
        EXPECT_FALSE(splash.isVisible());
        EXPECT_EQ(splash.Label2->text(), QStringLiteral("450/449"));
        EXPECT_EQ(splash.Label1->width(), 498);
        EXPECT_EQ(editor->canvas().Image1.size(), 450u);
    }
}

TEST_F(SplashClick, MissingStartPictureEndsTheBuildWithAFailureNamingIt)
{
    writeEditorTree(tree, 3, 2);
    tree.remove(QStringLiteral("pic/2.jpg"));
    testing_support::FatalRecorder failures;
    Form3& splash = editor->splash();
    splash.show();
    QTest::mouseClick(splash.Label2, Qt::LeftButton);
    ASSERT_EQ(failures.failures().size(), 1u);
    EXPECT_EQ(failures.failures()[0].number(), 53);
    EXPECT_TRUE(failures.failures()[0].description().endsWith(QStringLiteral("/pic/2.jpg")));
    EXPECT_FALSE(editor->hasCanvas());
    EXPECT_FALSE(editor->hasTools());
    // It stopped at the first cell.
    EXPECT_EQ(splash.Label2->text(), QStringLiteral("点击任何位置开始加载"));
}

} // namespace
