// The tool window's palettes: the build from the count files, selection,
// replacing an entry's picture, the tooltips that tell what the game makes
// of each picture, the entries' pattern and frames, and the labels and new
// buttons beside them.
#include "game_folder_fixture.h"

#include "canvas/blockingview.h"

#include "common/core/paths.h"
#include "common/core/twips.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolTip>

using namespace mapsmith;
using namespace mapsmith_testing;

namespace {

class Palettes : public EditorTest { };

struct SizeCase {
    int backgrounds;
    int things;
};

// Each size case builds its own tree and editor: a case of 0 backgrounds and -4 things checks that
// a count of zero or below still yields a palette holding only entry 0.
TEST_F(Palettes, EveryEntryHasItsPlaceItsPictureAndItsFullPath)
{
    for (const SizeCase c : {SizeCase{20, 5}, SizeCase{0, -4}, SizeCase{53, 54}, SizeCase{100, 100}}) {
        SCOPED_TRACE(QStringLiteral("%1 backgrounds, %2 things").arg(c.backgrounds).arg(c.things).toStdString());
        testing_support::DataTree own;
        writeEditorTree(own, c.backgrounds, c.things);
        editor = std::make_unique<Editor>();
        Form2& tools = editor->tools();
        EXPECT_EQ(tools.windowTitle(), QStringLiteral("地图编辑器"));
        EXPECT_EQ(editor->palettes().BackgroundCount, c.backgrounds);
        EXPECT_EQ(editor->palettes().ThingCount, c.things);

        Palette& backgrounds = tools.backgroundPalette();
        Palette& things = tools.thingPalette();
        // A palette's size counts entry 0 plus the counted entries, and a negative count adds
        // none, so {0, -4} gives size 1 for both palettes.
        ASSERT_EQ(backgrounds.size(), std::max(c.backgrounds, 0) + 1);
        ASSERT_EQ(things.size(), std::max(c.things, 0) + 1);
        // Entry 0 differs between the palettes: the background one has an empty Tag and no
        // picture, while the thing one loads thi/0.gif by its full path.
        EXPECT_TRUE(backgrounds.entry(0)->Tag.isEmpty());
        EXPECT_FALSE(backgrounds.entry(0)->hasPicture());
        EXPECT_EQ(things.entry(0)->Tag, own.path(QStringLiteral("thi/0.gif")));
        EXPECT_EQ(spriteImage(things.entry(0)), fileImage(own.path(QStringLiteral("thi/0.gif"))));
        // entry() answers nullptr for any index outside 0 to size - 1, here size and -1.
        EXPECT_EQ(backgrounds.entry(backgrounds.size()), nullptr);
        EXPECT_EQ(backgrounds.entry(-1), nullptr);

        for (int k = 1; k < backgrounds.size(); ++k) {
            const common::Sprite* entry = backgrounds.entry(k);
            // Entries run 18 to a row of 32-pixel cells: entry 20 sits at (20 % 18 * 32, 20 / 18 *
            // 32) = (64, 32).
            EXPECT_EQ(entry->pos(), QPointF((k % 18) * 32, (k / 18) * 32)) << k;
            EXPECT_EQ(entry->Tag, own.path(QStringLiteral("pic/%1.jpg").arg(k))) << k;
            EXPECT_EQ(spriteImage(entry), fileImage(entry->Tag)) << k;
        }
        for (int k = 1; k < things.size(); ++k) {
            const common::Sprite* entry = things.entry(k);
            EXPECT_EQ(entry->pos(), QPointF((k % 18) * 32, (k / 18) * 32)) << k;
            EXPECT_EQ(entry->Tag, own.path(QStringLiteral("thi/-%1.gif").arg(k))) << k;
            EXPECT_EQ(spriteImage(entry), fileImage(entry->Tag)) << k;
        }
        // The thing palette starts right below the background palette's third row.
        EXPECT_EQ(things.area()->geometry().top(), 96);
        // The thing palette's top of 96 is three 32-pixel rows below the background palette's top
        // of 0.
        EXPECT_EQ(backgrounds.area()->geometry().top(), 0);

        // Up to three rows (entries 0 to 53) fit the window's own layout; more scroll.
        tools.show();
        // Entries 0 to 53 are 54 entries, exactly three rows of 18, so the scroll bar shows only
        // from 54 counted entries on.
        EXPECT_EQ(backgrounds.area()->verticalScrollBar()->isVisible(), c.backgrounds > 53);
        EXPECT_EQ(things.area()->verticalScrollBar()->isVisible(), c.things > 53);
        // The last entry of each palette takes a real click, however far down it lies.
        click(backgrounds.stage(), backgrounds.entry(backgrounds.size() - 1));
        // A background entry selects its own index as the brush, a thing entry its negated index:
        // entry 5 of the things is brush -5.
        EXPECT_EQ(editor->editing().CurrentBrush, backgrounds.size() - 1);
        click(things.stage(), things.entry(things.size() - 1));
        EXPECT_EQ(editor->editing().CurrentBrush, -(things.size() - 1));
        // The editor goes at the end of each case so that the next case builds from its own tree.
        editor.reset();
    }
}

TEST_F(Palettes, TwentyBackgroundsWrapAfterEntrySeventeen)
{
    writeEditorTree(tree, 20, 1);
    Palette& backgrounds = editor->tools().backgroundPalette();
    // Entry 17 is the last of the first row (x = 544), entry 18 wraps to the second row's start,
    // and entry 20 lands two cells into it.
    EXPECT_EQ(backgrounds.entry(17)->pos(), QPointF(17 * 32, 0));
    EXPECT_EQ(backgrounds.entry(18)->pos(), QPointF(0, 32));
    EXPECT_EQ(backgrounds.entry(20)->pos(), QPointF(64, 32));
}

TEST_F(Palettes, AHundredEntriesScrollIntoView)
{
    writeEditorTree(tree, 100, 100);
    Form2& tools = editor->tools();
    tools.show();
    for (Palette* palette : {&tools.backgroundPalette(), &tools.thingPalette()}) {
        QScrollArea* area = palette->area();
        // Six rows do not fit: the area scrolls, and every row is within its reach.
        EXPECT_EQ(palette->stage()->height(), 6 * 32);
        EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
        // Scroll range plus visible height equals the stage's height, so scrolling to the maximum
        // shows the last row.
        EXPECT_EQ(area->verticalScrollBar()->maximum() + area->viewport()->height(), 6 * 32);
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        // The point of entry 100 is mapped from the stage into the area's viewport after the
        // scroll, so the check uses what is actually on screen.
        const QPoint last
            = palette->stage()->mapTo(area->viewport(), viewportPoint(palette->stage(), palette->entry(100)));
        EXPECT_TRUE(area->viewport()->rect().contains(last));
    }
}

// One damaged count file and the error number its build is expected to fail with.
struct CountFailure {
    const char* name;
    const char* file;                  // "pic" or "thi"
    std::optional<QByteArray> content; // none: the file is missing
    int number;
};

TEST_F(Palettes, AMissingOrDamagedCountFileFailsTheBuildNamingTheFile)
{
    // Each case damages one count file differently; the numbers are only compared with what
    // GameError reports.
    const CountFailure cases[] = {
        {"missing background count", "pic", std::nullopt, 53},
        {"missing thing count", "thi", std::nullopt, 53},
        {"empty", "pic", QByteArray(), 62},
        {"not a number", "thi", QByteArray("lots\r\n"), 13},
        {"out of range", "pic", QByteArray("40000\r\n"), 6},
    };
    for (const CountFailure& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::DataTree own;
        writeEditorTree(own, 3, 3);
        // The count file sits in the "pic" or "thi" folder under the same name for both palettes.
        const QString relative = QString::fromLatin1(c.file) + QStringLiteral("/块数量.txt");
        if (c.content)
            own.write(relative, *c.content);
        else
            own.remove(relative);
        editor = std::make_unique<Editor>();
        // Asking for the tool window builds it, and with a damaged count file the build must throw
        // a GameError rather than return.
        try {
            editor->tools();
            ADD_FAILURE() << "the build went through";
        } catch (const common::GameError& error) {
            EXPECT_EQ(error.number(), c.number);
            EXPECT_TRUE(error.description().contains(own.path(relative))) << error.what();
        }
        // A failed build leaves the editor without a tool window.
        EXPECT_FALSE(editor->hasTools());
        editor.reset();
    }
}

TEST_F(Palettes, ThroughTheSplashAMissingCountFileEndsTheProgram)
{
    writeEditorTree(tree, 3, 3);
    tree.remove(QStringLiteral("thi/块数量.txt"));
    // Through the splash the same failure reaches the recorder as one fatal failure instead of
    // escaping as an exception.
    testing_support::FatalRecorder failures;
    editor->splash().show();
    QTest::mouseClick(editor->splash().Label2, Qt::LeftButton);
    ASSERT_EQ(failures.failures().size(), 1u);
    EXPECT_EQ(failures.failures()[0].number(), 53);
    EXPECT_TRUE(failures.failures()[0].description().contains(QStringLiteral("块数量.txt")));
}

// Which palette is clicked, which entry, and the brush, caption and preview the click should
// produce.
struct SelectCase {
    bool thing;
    int entry;
    int brush;
    const char* caption;
    bool preview;
};

TEST_F(Palettes, ClickingAnEntrySelectsItsBrushCaptionAndPreview)
{
    writeEditorTree(tree, 9, 6);
    Form2& tools = editor->tools();
    tools.show();
    EXPECT_TRUE(tools.Label2->text().isEmpty());
    EXPECT_EQ(tools.Label1->text(), QStringLiteral("双击修改图片路径  单击选择图片  当前选择的图片→"));
    // Entry 0 is where the palettes differ: the background one has no picture, so its preview
    // stays empty, while the thing one shows its picture and a caption with "-0".
    const SelectCase cases[] = {
        {false, 7, 7, "当前选择背景图片ID:7", true},
        {true, 5, -5, "当前选择物体图片ID:-5", true},
        {false, 0, 0, "当前选择背景图片ID:0", false},
        {true, 0, 0, "当前选择物体图片ID:-0", true},
    };
    for (const SelectCase& c : cases) {
        SCOPED_TRACE(c.caption);
        Palette& palette = c.thing ? tools.thingPalette() : tools.backgroundPalette();
        click(palette.stage(), palette.entry(c.entry));
        EXPECT_EQ(editor->editing().CurrentBrush, c.brush);
        EXPECT_EQ(tools.Label2->text(), QString::fromUtf8(c.caption));
        // The preview is read back from Image3's pixmap and compared with the clicked entry's own
        // picture.
        const QImage preview = tools.Image3->pixmap().toImage();
        if (c.preview)
            EXPECT_EQ(preview, spriteImage(palette.entry(c.entry)));
        else
            EXPECT_TRUE(preview.isNull());
    }
}

// Nothing decoded is kept from one opening of the editor to the next: files
// changed in between show their new pictures in the palettes and the canvas.
TEST_F(Palettes, ChangedPicturesShowAtTheNextOpening)
{
    // Three backgrounds and two things; the four files below are rewritten in a new colour before
    // each opening.
    writeEditorTree(tree, 3, 2);
    const QString files[] = {QStringLiteral("pic/1.jpg"), QStringLiteral("pic/2.jpg"), QStringLiteral("thi/-2.gif"),
                             QStringLiteral("thi/0.gif")};
    QImage before;
    // Two colours, two openings; the second must show the second colour even though the file names
    // stay the same.
    for (const unsigned colour : {0x203040u, 0xc08010u}) {
        SCOPED_TRACE(colour);
        for (const QString& file : files)
            tree.writePicture(file, 32, 32, colour);
        editor = std::make_unique<Editor>();
        // The program end is swapped for one that ignores its code, so that whatever the canvas
        // does on closing stays inside the test.
        editor->setProgramEnd([](int) {});
        Form1& canvas = openCanvas();
        Form2& tools = editor->tools();
        EXPECT_EQ(spriteImage(tools.backgroundPalette().entry(1)), fileImage(tree.path(files[0])));
        EXPECT_EQ(spriteImage(tools.backgroundPalette().entry(2)), fileImage(tree.path(files[1])));
        EXPECT_EQ(spriteImage(tools.thingPalette().entry(2)), fileImage(tree.path(files[2])));
        EXPECT_EQ(spriteImage(tools.thingPalette().entry(0)), fileImage(tree.path(files[3])));
        // As the assertions show, the opened map holds background 2 in cell 0 and thing 0 in cell
        // 449, so the canvas draws from the rewritten files too.
        EXPECT_EQ(spriteImage(canvas.Image1[0]), fileImage(tree.path(files[1])));
        EXPECT_EQ(spriteImage(canvas.Image2[449]), fileImage(tree.path(files[3])));
        // Not the picture of the opening before.
        EXPECT_NE(spriteImage(canvas.Image1[0]), before);
        before = spriteImage(canvas.Image1[0]);
        editor.reset();
        // Pending events are processed after the editor goes, so that nothing of the old editor is
        // still pending when the next one opens.
        testing_support::processEvents();
    }
}

// Four backgrounds and three things, with the tool window shown, for tests that double-click an
// entry to replace its picture.
class Replacement : public EditorTest {
protected:
    void SetUp() override
    {
        writeEditorTree(tree, 4, 3);
        tools = &editor->tools();
        tools->show();
    }

    // A file outside the editor's folders.
    QString outside(const QString& name) const { return elsewhere.path() + QLatin1Char('/') + name; }

    // A temporary folder outside the data tree, removed with the fixture, for the files a chooser
    // hands back.
    QTemporaryDir elsewhere;
    Form2* tools = nullptr;
};

TEST_F(Replacement, APictureReplacesTheEntryAndKeepsItsFullPath)
{
    const QString chosen = outside(QStringLiteral("rock.png"));
    QImage rock(32, 32, QImage::Format_RGB32);
    rock.fill(0x445566);
    ASSERT_TRUE(rock.save(chosen));
    // The chooser is stubbed to return the prepared file, and checks that it is asked to open a
    // file rather than save one.
    editor->setChooser([&](QWidget*, ChooseMode mode) {
        EXPECT_EQ(mode, ChooseMode::Open);
        return chosen;
    });

    Palette& things = tools->thingPalette();
    {
        // The boxes are only captured inside this scope; a successful load shows exactly one box
        // with one button.
        MessageBoxes boxes;
        doubleClick(things.stage(), things.entry(2));
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_EQ(boxes.seen[0].text, QStringLiteral("加载成功！"));
        EXPECT_EQ(boxes.seen[0].title, QCoreApplication::applicationName());
        EXPECT_EQ(boxes.buttons, std::vector<QString>{QStringLiteral("确定")});
    }
    // The entry now carries the chosen file's full path as its Tag, not a path relative to the
    // editor's folders.
    EXPECT_EQ(things.entry(2)->Tag, chosen);
    EXPECT_EQ(spriteImage(things.entry(2)), fileImage(chosen));
    // The double-click's first click selected the entry.
    EXPECT_EQ(editor->editing().CurrentBrush, -2);

    // Painting with it finds the file whatever the current directory is, and
    // the cell records the entry's id, not the file's name.
    Form1& canvas = openCanvas();
    // The current directory is moved to the tree's root and then restored, so that the paint below
    // proves the entry's absolute path is used.
    const QString before = QDir::currentPath();
    QDir::setCurrent(tree.root());
    canvas.Image2_Click(40);
    QDir::setCurrent(before);
    // The painted cell's Tag is the entry's id, "-2", not the chosen file's name.
    EXPECT_EQ(canvas.Image2[40]->Tag, QStringLiteral("-2"));
    EXPECT_EQ(spriteImage(canvas.Image2[40]), fileImage(chosen));
}

TEST_F(Replacement, AFileThatIsNoPictureOrNoChoiceLeavesTheEntryAsItWas)
{
    const QString text = outside(QStringLiteral("notes.txt"));
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture\r\n");
    }
    struct Case {
        const char* name;
        QString chosen;
        std::vector<QString> messages;
    };
    // Only a file that exists but is no picture shows an error box; a cancelled choice, a missing
    // file and a folder leave the entry as it was without any message.
    const Case cases[] = {
        {"text file", text, {QStringLiteral("错误")}},
        {"cancelled", QString(), {}},
        {"no such file", outside(QStringLiteral("gone.png")), {}},
        {"a folder", elsewhere.path(), {}},
    };
    Palette& backgrounds = tools->backgroundPalette();
    const QString tag = backgrounds.entry(3)->Tag;
    const QImage picture = spriteImage(backgrounds.entry(3));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The chooser lambda reads the current case by reference, so it must be set again in each
        // pass.
        editor->setChooser([&](QWidget*, ChooseMode) { return c.chosen; });
        MessageBoxes boxes;
        doubleClick(backgrounds.stage(), backgrounds.entry(3));
        std::vector<QString> messages;
        for (const SeenBox& box : boxes.seen)
            messages.push_back(box.text);
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(backgrounds.entry(3)->Tag, tag);
        EXPECT_EQ(spriteImage(backgrounds.entry(3)), picture);
    }
    // Painting with the entry still paints its own picture.
    Form1& canvas = openCanvas();
    // Thing cells lie over the background cells; disabling their input lets the click reach
    // background cell 0 beneath.
    for (common::Sprite* cell : canvas.Image2)
        cell->setInputEnabled(false);
    click(canvas.stage, canvas.Image1[0]);
    // The double-clicks' first clicks selected background entry 3 as the brush, so the cell
    // records "3" with the entry's unchanged picture.
    EXPECT_EQ(canvas.Image1[0]->Tag, QStringLiteral("3"));
    EXPECT_EQ(spriteImage(canvas.Image1[0]), picture);
}

TEST_F(Replacement, ChosenInQtsOwnFileDialog)
{
    const QString chosen = outside(QStringLiteral("tree.png"));
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(0x00aa00);
    ASSERT_TRUE(image.save(chosen));
    // The real chooser opens Qt's own file dialog, driven below through its widgets.
    editor->setChooser(dialogChooser);

    std::vector<QString> messages;
    // Each modal window that opens is handed to the driver: the file dialog gets a typed name, the
    // message box its OK.
    ModalDriver driver([&](QWidget* modal) {
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            // The dialog must be Qt's own, not the platform's, for its name field to be found as a
            // child widget.
            EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
            EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            // The name as typed into the dialog's name field.
            name->setText(chosen);
            QTest::keyClick(name, Qt::Key_Return);
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            messages.push_back(box->text());
            box->button(QMessageBox::Ok)->click();
        }
    });
    Palette& things = tools->thingPalette();
    doubleClick(things.stage(), things.entry(1));
    // Two modals are expected in order: the file dialog, then the box reporting the load.
    EXPECT_EQ(driver.handled(), 2);
    EXPECT_EQ(messages, std::vector<QString>{QStringLiteral("加载成功！")});
    EXPECT_EQ(things.entry(1)->Tag, chosen);
    EXPECT_EQ(spriteImage(things.entry(1)), image);
}

// The palettes beside a game of the test's own: what the game makes of each
// picture, the entries' pattern and frames, and the tool window's controls
// around them.
class PalettesWithGame : public EditorWithGame { };

// The tooltips read the game's tables: a blocking thing, a passable one in
// front of the figure, one behind, a thing with no record; a background, and
// one the table marks as water.
TEST_F(PalettesWithGame, PaletteTooltipsTellWhatTheGameMakesOfEachPicture)
{
    open();
    EXPECT_TRUE(tools->testAttribute(Qt::WA_AlwaysShowToolTips));
    // What the palette shows under the pointer.
    auto tip = [&](Palette& palette, int k) {
        return tooltipAt(palette.stage(), viewportPoint(palette.stage(), palette.entry(k)));
    };
    Palette& things = tools->thingPalette();
    Palette& backgrounds = tools->backgroundPalette();
    // Until a tooltip shows, the game's tables are not needed: the entry
    // holds only what the editor knows.
    EXPECT_EQ(things.entry(1)->toolTip(), QStringLiteral("ID：-1\n文件：-1.gif"));
    EXPECT_EQ(tip(things, 1),
              QStringLiteral("ID：-1\n文件：-1.gif\n名称：wall\n挡路：人物走不进这个格子\n画在人物后面"));
    EXPECT_EQ(tip(things, 2),
              QStringLiteral("ID：-2\n文件：-2.gif\n名称：treetop\n人物可以走进这个格子\n画在人物前面"));
    EXPECT_EQ(tip(things, 3),
              QStringLiteral("ID：-3\n文件：-3.gif\n名称：flowers\n人物可以走进这个格子\n画在人物后面"));
    // A thing absent from the game's table is reported as blocking.
    EXPECT_EQ(tip(things, 5), QStringLiteral("ID：-5\n文件：-5.gif\n游戏的物体表里没有这个物体：人物走不进这个格子"));
    EXPECT_EQ(tip(things, 0), QStringLiteral("ID：0\n文件：0.gif\n名称：none\n人物可以走进这个格子\n画在人物后面"));
    EXPECT_EQ(tip(backgrounds, 1), QStringLiteral("ID：1\n文件：1.jpg\n名称：grass\n背景从不挡路：人物可以走上去"));
    EXPECT_EQ(tip(backgrounds, 2), QStringLiteral("ID：2\n文件：2.jpg\n名称：river\n背景从不挡路：人物可以走上去\n"
                                                  "水：人物会在上面走，除非上面放了挡路的物体，比如“水面”（ID -4）"));
    // A background beyond the table: it still never blocks.
    EXPECT_EQ(tip(backgrounds, 5), QStringLiteral("ID：5\n文件：5.jpg\n背景从不挡路：人物可以走上去"));
    // The entry keeps its completed tooltip.
    EXPECT_EQ(things.entry(1)->toolTip(), tip(things, 1));
    QToolTip::hideText();
}

TEST_F(PalettesWithGame, WithoutTheGameTheTooltipsSayOnlyWhatTheEditorKnows)
{
    // A game finder that finds nothing: the tooltips keep only what the editor knows.
    editor->setGameFinder([] { return common::GameLocation{}; });
    open();
    EXPECT_EQ(tools->thingPalette().entry(1)->toolTip(), QStringLiteral("ID：-1\n文件：-1.gif"));
    EXPECT_EQ(tools->backgroundPalette().entry(2)->toolTip(), QStringLiteral("ID：2\n文件：2.jpg"));
    // The blocking view cannot know either: it stays off and says so.
    editor->blockingView()->action()->trigger();
    EXPECT_FALSE(editor->blockingView()->action()->isChecked());
    EXPECT_EQ(tools->NoticeLabel->text(), QStringLiteral("没有找到游戏：不知道哪些格子挡路"));
}

// Palette entries lie on a light checker, so that a see-through picture
// shows: an entry without a picture shows the pattern itself.
TEST_F(PalettesWithGame, PaletteEntriesLieOnALightPattern)
{
    open();
    Palette& backgrounds = tools->backgroundPalette();
    // Background entry 0 has no picture, so its pixels are the pattern itself.
    const QImage shot = backgrounds.stage()->viewport()->grab().toImage();
    const QPoint entry0 = viewportPoint(backgrounds.stage(), backgrounds.entry(0), {0, 0});
    // Two points 8 pixels apart in the entry fall on different checker squares; both must be
    // light, lightness above 200.
    const QColor a = shot.pixelColor(entry0 + QPoint(4, 4));
    const QColor b = shot.pixelColor(entry0 + QPoint(12, 4));
    EXPECT_NE(a, b);
    EXPECT_GT(std::min(a.lightness(), b.lightness()), 200);
}

TEST_F(PalettesWithGame, TheBrushHasAClearFrameAndThePointedEntryALightOne)
{
    open();
    Palette& things = tools->thingPalette();
    Palette& backgrounds = tools->backgroundPalette();
    // Clicking thing entry 3 makes it the palette's selection and moves the selection frame onto
    // it.
    click(things.stage(), things.entry(3));
    EXPECT_EQ(things.selected(), 3);
    EXPECT_TRUE(things.selectionFrame()->isVisible());
    EXPECT_EQ(things.selectionFrame()->pos(), things.entry(3)->pos());
    EXPECT_FALSE(backgrounds.selectionFrame()->isVisible());
    // The selection frame's pen is wider than the hover frame's, which is how the two are told
    // apart.
    EXPECT_GT(things.selectionFrame()->pen().widthF(), things.hoverFrame()->pen().widthF());

    // A pick from the canvas moves the frame to the other palette.
    QTest::mouseClick(tools->Command4, Qt::LeftButton);
    // A right press and release on a cell picks its background, selecting background entry 2 and
    // hiding the thing palette's frame.
    send(canvas->stage, QEvent::MouseButtonPress, cellPoint(5), Qt::RightButton, Qt::RightButton);
    send(canvas->stage, QEvent::MouseButtonRelease, cellPoint(5), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(backgrounds.selected(), 2);
    EXPECT_EQ(backgrounds.selectionFrame()->pos(), backgrounds.entry(2)->pos());
    EXPECT_FALSE(things.selectionFrame()->isVisible());

    // Hovering: a light frame on the entry under the pointer, gone when it leaves.
    QWidget* viewport = backgrounds.stage()->viewport();
    const QPoint over = viewportPoint(backgrounds.stage(), backgrounds.entry(4));
    // A plain move with no button held puts the hover frame on entry 4; the Leave event below must
    // hide it again.
    QMouseEvent move(QEvent::MouseMove, over, viewport->mapToGlobal(over), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(viewport, &move);
    EXPECT_TRUE(backgrounds.hoverFrame()->isVisible());
    EXPECT_EQ(backgrounds.hoverFrame()->pos(), backgrounds.entry(4)->pos());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(viewport, &leave);
    EXPECT_FALSE(backgrounds.hoverFrame()->isVisible());
}

// The labels beside the palettes and the new buttons move none of the
// design's controls.
TEST_F(PalettesWithGame, PaletteLabelsAndNewButtonsLeaveTheDesignControlsInPlace)
{
    open();
    using common::twipRect;
    // The design's places in twips; twipRect turns them into the pixel rectangles the controls
    // must keep.
    const std::pair<QWidget*, QRect> design[] = {
        {tools->Label1, twipRect(1080, 3150, 6420, 330)},   {tools->Label2, twipRect(1080, 2880, 3855, 255)},
        {tools->Image3, twipRect(5400, 3000, 495, 495)},    {tools->Command1, twipRect(420, 3570, 1590, 435)},
        {tools->Command3, twipRect(2100, 3570, 1590, 435)}, {tools->Command4, twipRect(3885, 3570, 1830, 435)},
        {tools->Command2, twipRect(7140, 3570, 1380, 435)},
    };
    // The controls added beside the design's; none of them may overlap any design control.
    QList<QWidget*> added{tools->BackgroundLabel, tools->ThingLabel, tools->SetGameMapButton};
    added += tools->viewToggleButtons();
    ASSERT_EQ(tools->viewToggleButtons().size(), 2);
    for (const auto& [control, place] : design) {
        // Label2's top follows the palettes' three rows, as before.
        if (control != tools->Label2) {
            EXPECT_EQ(control->geometry(), place) << control->metaObject()->className();
        }
        for (QWidget* extra : added)
            EXPECT_FALSE(extra->geometry().intersects(control->geometry())) << extra->metaObject()->className();
    }
    for (Palette* palette : {&tools->backgroundPalette(), &tools->thingPalette()}) {
        EXPECT_EQ(palette->entry(0)->pos(), QPointF(0, 0));
        EXPECT_EQ(palette->stage()->mapTo(tools, QPoint(0, 0)).x(), 0);
        // The strip checked is the palette's first row, 32 pixels high and 18 × 480 twips wide,
        // starting at the stage's origin.
        for (QLabel* label : {tools->BackgroundLabel, tools->ThingLabel})
            EXPECT_FALSE(label->geometry().intersects(
                QRect(palette->stage()->mapTo(tools, QPoint(0, 0)), QSize(common::pixels(18 * 480), 32))))
                << "a label covers palette entries";
    }
    EXPECT_TRUE(tools->BackgroundLabel->isVisibleTo(tools));
    EXPECT_EQ(tools->BackgroundLabel->text(), QStringLiteral("背\n景"));
    EXPECT_EQ(tools->ThingLabel->text(), QStringLiteral("物\n体"));
    EXPECT_EQ(tools->SetGameMapButton->text(), QStringLiteral("设为游戏地图"));
    // The new button shares CheckButton's row, sits to its right, and stays inside the window, as
    // does the notice line.
    EXPECT_EQ(tools->SetGameMapButton->y(), tools->CheckButton->y());
    EXPECT_LT(tools->CheckButton->x(), tools->SetGameMapButton->x());
    EXPECT_LE(tools->SetGameMapButton->geometry().right(), tools->width());
    EXPECT_LE(tools->NoticeLabel->geometry().bottom(), tools->height());
}

} // namespace
