// The editor's model without any window: the map actions answered through
// scripted prompts, the gestures, the palettes and the brush, and the
// recovery files of several editors sharing one folder.
#include "model.h"
#include "scripted_prompts.h"
#include "tools/tool.h"

#include "common/core/mapfile.h"
#include "formats/mapformats.h"

#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace mapsmith;
using mapsmith_testing::ScriptedPrompts;

namespace {

QByteArray lines(const char* line, int times)
{
    QByteArray out;
    for (int i = 0; i < times; ++i)
        out += line;
    return out;
}

// A small editor data tree: backgrounds 1 to 4, things 1 to 3.
void writeTree(const testing_support::DataTree& tree)
{
    for (int k = 1; k <= 4; ++k)
        tree.writePicture(QStringLiteral("pic/%1.jpg").arg(k), 32, 32, 0x102030u * unsigned(k));
    tree.writePicture(QStringLiteral("thi/0.gif"), 32, 32, 0xffffff);
    for (int k = 1; k <= 3; ++k)
        tree.writePicture(QStringLiteral("thi/-%1.gif").arg(k), 32, 32, 0x800000u + unsigned(k));
    tree.write(QStringLiteral("pic/块数量.txt"), "4\r\n");
    tree.write(QStringLiteral("thi/块数量.txt"), "3\r\n");
}

// One editor's model on its data tree, its ending recorded.
struct Session {
    explicit Session(const QString& recoveryFolder = QString())
    {
        model.palettes().load();
        model.actions().setProgramEnd([this](int code) { endings.push_back(code); });
        model.setRecoveryFolder(recoveryFolder);
    }

    MapDocument& document() { return model.document(); }
    MapActions& actions() { return model.actions(); }
    // Writes the recovery file now, as the writer's timer would.
    void writeRecovery()
    {
        model.recovery()->writer().writeNow();
        model.recovery()->writer().finishWrite();
    }
    void paint(Layer layer, int cell, int entry)
    {
        model.editing().select(layer, entry);
        StrokeTool stroke(model.document(), model.editing());
        stroke.press(CellHit{cell, layer});
        stroke.release();
    }

    ScriptedPrompts prompts;
    EditorModel model{prompts};
    std::vector<int> endings;
};

class Model : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeTree(tree);
        mine = tree.path(QStringLiteral("mine.txt"));
        tree.write(QStringLiteral("mine.txt"), lines("\"3\",\"0\"\r\n", 450));
    }

    QString recoveryFolder() const { return data.filePath(QStringLiteral("recovery")); }
    QStringList recoveryFiles() const
    {
        return QDir(recoveryFolder()).entryList({QStringLiteral("*.mapsmith")}, QDir::Files);
    }

    testing_support::DataTree tree;
    QTemporaryDir data;
    QString mine;
};

TEST_F(Model, TheGesturesPaintFillAndPickThroughTheBrush)
{
    Session s;
    EditingState& editing = s.model.editing();
    // A stroke over cells 0, 1, 1 again and a cell of the other layer: one
    // step, the layer of the press only.
    editing.select(Layer::Thing, 2);
    StrokeTool stroke(s.document(), editing);
    stroke.press({0, Layer::Thing});
    stroke.enter({1, Layer::Thing});
    stroke.enter({1, Layer::Thing});
    stroke.enter({2, Layer::Background});
    stroke.release();
    EXPECT_EQ(s.document().cell(Layer::Thing, 1).id, QStringLiteral("-2"));
    EXPECT_EQ(s.document().cell(Layer::Thing, 2).id, QStringLiteral("0"));
    EXPECT_EQ(s.document().cell(Layer::Background, 2).id, QStringLiteral("2"));
    EXPECT_EQ(s.document().undoStack().count(), 1);

    // A fill of the fresh background with 4, then a pick of it.
    editing.select(Layer::Background, 4);
    FillTool(s.document(), editing).press({100, Layer::Background});
    EXPECT_EQ(s.document().cell(Layer::Background, 449).id, QStringLiteral("4"));
    editing.select(Layer::Thing, 3);
    PickTool(s.document(), editing).press({0, Layer::Background});
    EXPECT_EQ(editing.CurrentBrush, 4);
    EXPECT_EQ(editing.brushPalette(), Layer::Background);
    PickTool(s.document(), editing).press({0, Layer::Thing});
    EXPECT_EQ(editing.CurrentBrush, -2);
    EXPECT_EQ(editing.brushPalette(), Layer::Thing);
}

TEST_F(Model, TheBrushValueForEachLayerComesFromThePalettes)
{
    Session s;
    EditingState& editing = s.model.editing();
    struct Case {
        Layer palette;
        int entry;
        Layer layer;
        std::optional<CellValue> value;
    };
    const Case cases[] = {
        {Layer::Background, 3, Layer::Background,
         CellValue{QStringLiteral("3"), tree.path(QStringLiteral("pic/3.jpg"))}},
        {Layer::Background, 3, Layer::Thing, std::nullopt},
        {Layer::Background, 0, Layer::Background, CellValue{QStringLiteral("0"), QString()}},
        {Layer::Background, 0, Layer::Thing, CellValue{QStringLiteral("0"), tree.path(QStringLiteral("thi/0.gif"))}},
        {Layer::Thing, 2, Layer::Thing, CellValue{QStringLiteral("-2"), tree.path(QStringLiteral("thi/-2.gif"))}},
        {Layer::Thing, 2, Layer::Background, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        editing.select(c.palette, c.entry);
        EXPECT_EQ(editing.brushValue(c.layer), c.value);
    }
    // The layer being edited is the document's.
    s.document().setLayer(Layer::Background);
    editing.select(Layer::Background, 1);
    EXPECT_EQ(editing.brushValue(), editing.brushValue(Layer::Background));
}

TEST_F(Model, AReplacedEntryPaintsItsNewFileOnlyWhenItIsAPicture)
{
    Session s;
    QTemporaryDir elsewhere;
    const QString picture = elsewhere.filePath(QStringLiteral("rock.png"));
    const QString text = elsewhere.filePath(QStringLiteral("notes.txt"));
    // A real picture, but wider than the pictures the editor draws: the
    // drawing would refuse it, so the replacement must too.
    const QString tooWide = elsewhere.filePath(QStringLiteral("banner.png"));
    QImage rock(32, 32, QImage::Format_RGB32);
    rock.fill(0x445566);
    ASSERT_TRUE(rock.save(picture));
    QImage banner(5000, 1, QImage::Format_RGB32);
    banner.fill(0x112233);
    ASSERT_TRUE(banner.save(tooWide));
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("no picture\r\n");
    }
    s.prompts.files = {text, tooWide, picture};
    for (const char* refused : {"not a picture", "wider than the reader takes"}) {
        SCOPED_TRACE(refused);
        s.model.paletteActions().replaceEntry(Layer::Thing, 2);
        EXPECT_EQ(s.model.palettes().file(Layer::Thing, 2), tree.path(QStringLiteral("thi/-2.gif")));
    }
    s.model.paletteActions().replaceEntry(Layer::Thing, 2);
    EXPECT_EQ(s.prompts.told, (std::vector<QString>{QStringLiteral("错误"), QStringLiteral("错误"),
                                                    QStringLiteral("加载成功！")}));
    s.model.editing().select(Layer::Thing, 2);
    EXPECT_EQ(s.model.editing().brushValue(Layer::Thing), (CellValue{QStringLiteral("-2"), picture}));
}

// Brush 0 clears a background: such a cell is no reason to ask before a
// save. Only cells with no background id at all are.
TEST_F(Model, OnlyCellsWithoutABackgroundIdAskBeforeASave)
{
    Session s;
    s.paint(Layer::Background, 7, 0);
    s.prompts.files = {mine};
    ASSERT_TRUE(s.actions().saveAs());
    EXPECT_TRUE(s.prompts.asked.empty());
    EXPECT_EQ(common::readMapFile(mine).background[7], QStringLiteral("0"));

    tree.write(QStringLiteral("short.txt"), lines("\"3\",\"0\"\r\n", 448));
    ASSERT_TRUE(s.actions().loadMapFile(tree.path(QStringLiteral("short.txt"))));
    s.prompts.answers = {Answer::Cancel};
    EXPECT_FALSE(s.actions().saveMapTo(mine));
    ASSERT_EQ(s.prompts.asked.size(), 1u);
    EXPECT_EQ(s.prompts.asked[0], QStringLiteral("有 2 个格子没有背景图片，游戏中会显示为空白。\n仍要保存吗？"));
    EXPECT_EQ(common::readMapFile(mine).background[7], QStringLiteral("0")) << "not written";
}

// The save writes empty thing ids as "0": the map takes them as an undo step
// of its own, so undo brings back exactly the map that was loaded, modified
// against the file, and redo the saved one.
TEST_F(Model, ASaveChangesNothingBehindUndosBack)
{
    Session s;
    tree.write(QStringLiteral("short.txt"), lines("\"3\",\"-1\"\r\n", 10));
    ASSERT_TRUE(s.actions().loadMapFile(tree.path(QStringLiteral("short.txt"))));
    const common::MapIds loaded = s.document().ids();
    ASSERT_TRUE(loaded.thing[20].isEmpty());
    const int steps = s.document().undoStack().count();

    s.prompts.answers = {Answer::Ok}; // 440 cells without a background id
    ASSERT_TRUE(s.actions().saveMapTo(mine));
    EXPECT_EQ(s.document().cell(Layer::Thing, 20).id, QStringLiteral("0"));
    EXPECT_EQ(s.document().cell(Layer::Thing, 20).picture, tree.path(QStringLiteral("thi/0.gif")));
    EXPECT_EQ(s.document().ids().thing, common::readMapFile(mine).thing);
    EXPECT_FALSE(s.document().isModified());
    EXPECT_EQ(s.document().undoStack().count(), steps + 1);

    s.document().undoStack().undo();
    EXPECT_EQ(s.document().ids().thing, loaded.thing);
    EXPECT_EQ(s.document().ids().background, loaded.background);
    EXPECT_TRUE(s.document().isModified()) << "the map no longer holds what the file does";
    s.document().undoStack().redo();
    EXPECT_EQ(s.document().ids().thing, common::readMapFile(mine).thing);
    EXPECT_FALSE(s.document().isModified());

    // A map the file holds as it is takes no such step.
    s.paint(Layer::Thing, 3, 2);
    const int before = s.document().undoStack().count();
    s.prompts.answers = {Answer::Ok};
    ASSERT_TRUE(s.actions().save());
    EXPECT_EQ(s.document().undoStack().count(), before);
}

TEST_F(Model, FilesThatCannotBeReadOrWrittenAreToldAndChangeNothing)
{
    Session s;
    s.paint(Layer::Thing, 0, 1);
    const common::MapIds before = s.document().ids();
    EXPECT_FALSE(s.actions().loadMapFile(tree.path(QStringLiteral("none.txt"))));
    EXPECT_FALSE(s.actions().saveMapTo(tree.path(QStringLiteral("no folder/map.txt"))));
    ASSERT_EQ(s.prompts.told.size(), 2u);
    EXPECT_TRUE(s.prompts.told[0].startsWith(QStringLiteral("地图文件无法读取：")));
    EXPECT_TRUE(s.prompts.told[0].contains(QStringLiteral("文件不存在")));
    EXPECT_TRUE(s.prompts.told[1].startsWith(QStringLiteral("地图文件未能保存：")));
    EXPECT_EQ(s.document().ids().thing, before.thing);
    EXPECT_TRUE(s.document().isModified());
}

// A format of its own for files ending in ".upper": the map actions read
// and write those through it, every other file as a plain map file.
class UpperFormat : public MapFormat {
public:
    bool accepts(const QString& path) const override { return path.endsWith(QStringLiteral(".upper")); }
    std::optional<common::GameError> read(const QString& path, MapFileRead& read) const override
    {
        read.ids = common::readMapFile(path);
        for (QString& id : read.ids.thing)
            id = id.isEmpty() ? QStringLiteral("-1") : id;
        return std::nullopt;
    }
    std::optional<common::GameError> write(const QString& path, const common::MapIds& ids) const override
    {
        return common::writeMapFile(path, held(ids));
    }
    common::MapIds held(const common::MapIds& ids) const override
    {
        common::MapIds out = ids;
        for (QString& id : out.background)
            id = QStringLiteral("1");
        return out;
    }
};

TEST_F(Model, AnotherFormatPlugsIntoLoadAndSave)
{
    Session s;
    s.actions().addFormat(std::make_unique<UpperFormat>());
    const QString upper = tree.path(QStringLiteral("map.upper"));
    tree.write(QStringLiteral("map.upper"), lines("\"4\",\"\"\r\n", 450));
    ASSERT_TRUE(s.actions().loadMapFile(upper));
    EXPECT_EQ(s.document().cell(Layer::Thing, 5).id, QStringLiteral("-1"));
    ASSERT_TRUE(s.actions().saveMapTo(upper));
    EXPECT_EQ(common::readMapFile(upper).background[0], QStringLiteral("1"));
    EXPECT_EQ(s.document().cell(Layer::Background, 0).id, QStringLiteral("1")) << "the map shows what the file holds";
    ASSERT_TRUE(s.actions().saveMapTo(mine));
    EXPECT_EQ(common::readMapFile(mine).thing[5], QStringLiteral("-1"));
}

// "不保存" gives the work up only once what it was answered for has
// happened: a cancelled dialog or a failed load keeps the recovery file.
TEST_F(Model, DontSaveKeepsTheRecoveryFileUntilTheLoadHappened)
{
    Session s(recoveryFolder());
    s.paint(Layer::Thing, 4, 3);
    s.writeRecovery();
    const RecoveryFile own = s.model.recovery()->own();
    ASSERT_TRUE(own.exists());

    s.prompts.answers = {Answer::Discard};
    s.prompts.files = {QString()}; // the dialog cancelled
    s.actions().load();
    EXPECT_TRUE(own.exists());
    EXPECT_TRUE(s.document().isModified());

    s.prompts.answers = {Answer::Discard};
    s.prompts.files = {tree.path(QStringLiteral("mine.txt"))};
    tree.remove(QStringLiteral("mine.txt")); // gone before it is read
    s.actions().load();
    EXPECT_TRUE(own.exists());
    EXPECT_EQ(s.prompts.told.size(), 1u);

    tree.write(QStringLiteral("mine.txt"), lines("\"3\",\"0\"\r\n", 450));
    s.prompts.answers = {Answer::Discard};
    s.prompts.files = {mine};
    s.actions().load();
    EXPECT_EQ(s.document().fileName(), QFileInfo(mine).absoluteFilePath());
    EXPECT_FALSE(own.exists());
    EXPECT_TRUE(s.prompts.answers.empty() && s.prompts.files.empty());
}

// Each editor writes a file of its own; an editor that is running keeps its
// work to itself; a save or "不保存" removes only the editor's own file.
TEST_F(Model, EachRunningEditorOwnsItsRecoveryFile)
{
    Session first(recoveryFolder());
    first.paint(Layer::Thing, 1, 1);
    first.writeRecovery();
    Session second(recoveryFolder());
    second.actions().offerRecovery(); // nothing asked: the first is running
    EXPECT_TRUE(second.prompts.asked.empty());
    second.paint(Layer::Thing, 2, 2);
    second.writeRecovery();
    EXPECT_NE(first.model.recovery()->own().path(), second.model.recovery()->own().path());
    EXPECT_EQ(recoveryFiles().size(), 2);

    // The second saves: its file goes, the first's stays, its work intact.
    second.prompts.files = {mine};
    ASSERT_TRUE(second.actions().saveAs());
    EXPECT_FALSE(second.model.recovery()->own().exists());
    RecoveryData kept;
    ASSERT_FALSE(first.model.recovery()->own().read(kept));
    EXPECT_EQ(kept.ids.thing[1], QStringLiteral("-1"));

    // The first gives its work up on its way out: only its own file goes.
    second.paint(Layer::Thing, 3, 3);
    second.writeRecovery();
    first.prompts.answers = {Answer::Discard};
    first.actions().exit();
    EXPECT_EQ(first.endings, std::vector<int>{0});
    EXPECT_FALSE(first.model.recovery()->own().exists());
    EXPECT_TRUE(second.model.recovery()->own().exists());
}

// Files left by editors that are gone are offered one after another, newest
// first, until one is restored; the rest wait for a later start.
TEST_F(Model, WorkOfEditorsThatAreGoneIsOfferedOneAfterAnother)
{
    QStringList left;
    for (int entry : {1, 2, 3}) {
        Session gone(recoveryFolder());
        gone.paint(Layer::Thing, 0, entry);
        gone.writeRecovery();
        left << gone.model.recovery()->own().path();
        // Apart in time, so that the newest is plain.
        QFile(left.back())
            .setFileTime(QDateTime::currentDateTime().addSecs(entry * 10), QFileDevice::FileModificationTime);
    }
    Session next(recoveryFolder());
    next.prompts.answers = {Answer::No, Answer::Yes};
    next.actions().offerRecovery();
    ASSERT_EQ(next.prompts.asked.size(), 2u);
    EXPECT_EQ(next.document().cell(Layer::Thing, 0).id, QStringLiteral("-2")) << "the second newest restored";
    EXPECT_FALSE(QFileInfo::exists(left[2])) << "declined: set aside";
    EXPECT_TRUE(QFileInfo::exists(left[1])) << "restored: kept until saved";
    EXPECT_TRUE(QFileInfo::exists(left[0])) << "not offered yet";

    // Another editor starting now is offered only the file nobody holds.
    Session another(recoveryFolder());
    another.prompts.answers = {Answer::Yes};
    another.actions().offerRecovery();
    EXPECT_EQ(another.prompts.asked.size(), 1u);
    EXPECT_EQ(another.document().cell(Layer::Thing, 0).id, QStringLiteral("-1"));
}

// The owner of a recovery file is another process: while it runs its file
// is not offered; once it has ended, it is.
TEST_F(Model, AFileIsOfferedOnlyOnceItsOwnersProcessHasEnded)
{
    {
        Session gone(recoveryFolder());
        gone.paint(Layer::Thing, 0, 3);
        gone.writeRecovery();
    }
    const QStringList files = recoveryFiles();
    ASSERT_EQ(files.size(), 1);
    const QString lock = QDir(recoveryFolder()).filePath(files[0] + QStringLiteral(".lock"));
    // A process of its own holds the lock (the shell opens the file, flock
    // locks it, and sleep, which the shell becomes, keeps it).
    QProcess owner;
    owner.start(QStringLiteral("sh"),
                {QStringLiteral("-c"), QStringLiteral("exec 9>\"$1\" && flock -n 9 && exec sleep 60"),
                 QStringLiteral("sh"), lock});
    ASSERT_TRUE(owner.waitForStarted());
    // The lock is taken once the owner runs its command.
    for (int wait = 0; wait < 200 && !QFileInfo::exists(lock); ++wait)
        QThread::msleep(10);
    QThread::msleep(100);
    ASSERT_EQ(owner.state(), QProcess::Running) << "the owner could not take the lock";
    {
        Session next(recoveryFolder());
        next.actions().offerRecovery();
        EXPECT_TRUE(next.prompts.asked.empty()) << "offered while its owner runs";
    }
    owner.kill();
    ASSERT_TRUE(owner.waitForFinished());
    Session next(recoveryFolder());
    next.prompts.answers = {Answer::Yes};
    next.actions().offerRecovery();
    EXPECT_EQ(next.prompts.asked.size(), 1u);
    EXPECT_EQ(next.document().cell(Layer::Thing, 0).id, QStringLiteral("-3"));
}

// Undoing a restore brings back the map from before, but the restored work
// stays in its file until it is saved or given up.
TEST_F(Model, UndoingARestoreNeverLosesTheRestoredWork)
{
    QString left;
    {
        Session gone(recoveryFolder());
        gone.paint(Layer::Thing, 9, 2);
        gone.writeRecovery();
        left = gone.model.recovery()->own().path();
    }
    Session s(recoveryFolder());
    s.prompts.answers = {Answer::Yes};
    s.actions().offerRecovery();
    ASSERT_EQ(s.document().cell(Layer::Thing, 9).id, QStringLiteral("-2"));
    s.document().undoStack().undo();
    ASSERT_EQ(s.document().cell(Layer::Thing, 9).id, QStringLiteral("0"));
    s.writeRecovery(); // the editor's own file follows the map
    RecoveryData restored;
    ASSERT_FALSE(RecoveryFile(left).read(restored));
    EXPECT_EQ(restored.ids.thing[9], QStringLiteral("-2"));

    // Given up on the way out: now it goes.
    s.prompts.answers = {Answer::Discard};
    ASSERT_TRUE(s.actions().closeWindow());
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_FALSE(s.model.recovery()->own().exists());
    EXPECT_TRUE(recoveryFiles().isEmpty());
}

TEST_F(Model, ARestoredMapSavedTakesItsFileAlong)
{
    QString left;
    {
        Session gone(recoveryFolder());
        gone.paint(Layer::Background, 5, 4);
        gone.writeRecovery();
        left = gone.model.recovery()->own().path();
    }
    Session s(recoveryFolder());
    s.prompts.answers = {Answer::Yes};
    s.actions().offerRecovery();
    s.prompts.files = {mine};
    ASSERT_TRUE(s.actions().save());
    EXPECT_EQ(common::readMapFile(mine).background[5], QStringLiteral("4"));
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_TRUE(recoveryFiles().isEmpty());
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Maps of the peer tile-map editor (TMX, and its JSON twin) load, save and
// come back like plain map files; the format goes with the file.

// A 25 x 18 TMX map made elsewhere: backgrounds 1 to 4 are gids 1 to 4,
// things -1 to -3 are gids 5 to 7; cell k holds the gids the functions give.
// `more` goes in after the two layers (further layers, object groups).
QByteArray peerTmx(const std::function<quint32(int)>& background, const std::function<quint32(int)>& thing,
                   const QByteArray& more = QByteArray())
{
    auto csv = [](const std::function<quint32(int)>& gid) {
        QByteArray out;
        for (int k = 0; k < common::MapCellCount; ++k)
            out += QByteArray::number(gid(k)) + (k + 1 < common::MapCellCount ? "," : "");
        return out;
    };
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<map version=\"1.10\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"25\" "
                     "height=\"18\" tilewidth=\"32\" tileheight=\"32\" infinite=\"0\">\n"
                     " <tileset firstgid=\"1\" name=\"ground\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"4\">\n";
    for (int k = 1; k <= 4; ++k)
        out += QStringLiteral(" <tile id=\"%1\"><image width=\"32\" height=\"32\" source=\"pic/%2.jpg\"/></tile>\n")
                   .arg(k - 1)
                   .arg(k)
                   .toUtf8();
    out += " </tileset>\n <tileset firstgid=\"5\" name=\"stuff\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"3\">\n";
    for (int k = 1; k <= 3; ++k)
        out += QStringLiteral(" <tile id=\"%1\"><image width=\"32\" height=\"32\" source=\"thi/-%2.gif\"/></tile>\n")
                   .arg(k - 1)
                   .arg(k)
                   .toUtf8();
    out += " </tileset>\n <layer id=\"1\" name=\"background\" width=\"25\" height=\"18\"><data encoding=\"csv\">"
         + csv(background) + "</data></layer>\n <layer id=\"2\" name=\"things\" width=\"25\" height=\"18\">"
         + "<data encoding=\"csv\">" + csv(thing) + "</data></layer>\n" + more + "</map>\n";
    return out;
}

TEST_F(Model, TiledMapsSaveLoadAndSaveBackInTheirOwnFormat)
{
    // An id whose picture is missing (background 9, thing -8) travels too.
    tree.write(QStringLiteral("odd.txt"), "\"9\",\"-8\"\r\n" + lines("\"4\",\"-2\"\r\n", 449));
    for (const char* name : {"map.tmx", "map.tmj", "map.json"}) {
        SCOPED_TRACE(name);
        const QString path = tree.path(QString::fromLatin1(name));
        const bool xml = path.endsWith(QStringLiteral(".tmx"));
        auto inItsFormat = [&] {
            const QByteArray bytes = fileBytes(path);
            return xml ? bytes.startsWith("<?xml") : bytes.startsWith("{");
        };
        common::MapIds saved;
        {
            Session s;
            ASSERT_TRUE(s.actions().loadMapFile(tree.path(QStringLiteral("odd.txt"))));
            s.paint(Layer::Background, 30, 3);
            s.prompts.files = {path};
            ASSERT_TRUE(s.actions().saveAs());
            EXPECT_TRUE(inItsFormat());
            EXPECT_FALSE(s.document().isModified());
            EXPECT_EQ(s.document().fileName(), path);
            saved = s.document().ids();
        }
        Session s;
        QStringList notices;
        QObject::connect(&s.actions(), &MapActions::notice, [&](const QString& text) { notices << text; });
        ASSERT_TRUE(s.actions().loadMapFile(path));
        EXPECT_EQ(s.document().ids().background, saved.background);
        EXPECT_EQ(s.document().ids().thing, saved.thing);
        EXPECT_EQ(s.document().cell(Layer::Background, 30).id, QStringLiteral("3"));
        // The cell without pictures is counted; a TMX's first lines say nothing.
        EXPECT_EQ(notices, QStringList{QStringLiteral("%1：1 个格子没有图片（画布上用红叉标出）").arg(name)});

        // Ctrl+S writes it back where it came from, in its format; so does
        // the answer "保存" to the unsaved question before the next load.
        s.paint(Layer::Thing, 31, 1);
        ASSERT_TRUE(s.actions().save());
        EXPECT_TRUE(inItsFormat());
        EXPECT_EQ(common::readMapAnyFormat(path)->ids.thing[31], QStringLiteral("-1"));
        s.paint(Layer::Thing, 32, 3);
        s.prompts.answers = {Answer::Save};
        s.prompts.files = {mine};
        s.actions().load();
        EXPECT_TRUE(inItsFormat());
        EXPECT_EQ(common::readMapAnyFormat(path)->ids.thing[32], QStringLiteral("-3"));
        EXPECT_EQ(s.document().fileName(), mine);
        EXPECT_TRUE(s.prompts.told.empty());
    }
}

TEST_F(Model, ARestoredTiledMapIsSavedToItsFileInItsFormat)
{
    const QString tmx = tree.path(QStringLiteral("peer.tmx"));
    tree.write(QStringLiteral("peer.tmx"), peerTmx([](int) { return 2u; }, [](int) { return 0u; }));
    QString left;
    {
        Session gone(recoveryFolder());
        ASSERT_TRUE(gone.actions().loadMapFile(tmx));
        gone.paint(Layer::Thing, 7, 2);
        gone.writeRecovery();
        left = gone.model.recovery()->own().path();
    }
    Session s(recoveryFolder());
    s.prompts.answers = {Answer::Yes};
    s.actions().offerRecovery();
    EXPECT_EQ(s.document().fileName(), tmx);
    ASSERT_TRUE(s.actions().save());
    const common::Result<common::MapReading> back = common::readMapAnyFormat(tmx);
    ASSERT_TRUE(back) << back.error().what();
    EXPECT_EQ(back->ids.thing[7], QStringLiteral("-2"));
    EXPECT_EQ(back->ids.background[7], QStringLiteral("2"));
    EXPECT_TRUE(fileBytes(tmx).contains("name=\"things\""));
    EXPECT_FALSE(QFileInfo::exists(left));
}

TEST_F(Model, WhatAPeerMapHeldBeyondTheCellsIsNoticed)
{
    // Gid 5 flipped horizontally on cell 0, an object layer, and a third tile layer.
    QByteArray zeros = "0";
    for (int k = 1; k < common::MapCellCount; ++k)
        zeros += ",0";
    const QByteArray more = " <layer id=\"3\" name=\"extra\" width=\"25\" height=\"18\"><data encoding=\"csv\">"
                          + zeros + "</data></layer>\n"
                          + " <objectgroup id=\"4\" name=\"spots\"><object id=\"1\" x=\"3\" y=\"4\"/></objectgroup>\n";
    tree.write(QStringLiteral("peer.tmx"),
               peerTmx([](int k) { return k == 3 ? 4u : 1u; },
                       [](int k) { return k == 0 ? 0x80000005u : k == 1 ? 7u : 0u; }, more));
    const QString path = tree.path(QStringLiteral("peer.tmx"));
    const common::Result<common::MapReading> reading = common::readMapAnyFormat(path);
    ASSERT_TRUE(reading) << reading.error().what();
    ASSERT_GE(reading->findings.size(), 2);

    Session s;
    QStringList notices;
    QObject::connect(&s.actions(), &MapActions::notice, [&](const QString& text) { notices << text; });
    ASSERT_TRUE(s.actions().loadMapFile(path));
    EXPECT_EQ(s.document().cell(Layer::Thing, 0).id, QStringLiteral("-1"));
    EXPECT_EQ(s.document().cell(Layer::Thing, 1).id, QStringLiteral("-3"));
    EXPECT_EQ(s.document().cell(Layer::Background, 3).id, QStringLiteral("4"));
    EXPECT_EQ(s.document().cell(Layer::Background, 4).id, QStringLiteral("1"));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].startsWith(QStringLiteral("peer.tmx：%1 处没能带过来：").arg(reading->findings.size())))
        << notices[0].toStdString();
    EXPECT_TRUE(notices[0].contains(reading->findings[0]));
    EXPECT_TRUE(s.prompts.told.empty());

    // Ctrl+S would drop the rest from the file: it asks first, each time
    // until the file is rewritten.
    const QByteArray theirs = fileBytes(path);
    s.paint(Layer::Thing, 9, 2);
    s.prompts.answers = {Answer::Cancel};
    EXPECT_FALSE(s.actions().save());
    ASSERT_EQ(s.prompts.asked.size(), 1u);
    EXPECT_TRUE(s.prompts.asked[0].contains(QStringLiteral("没能带过来")));
    EXPECT_EQ(fileBytes(path), theirs);
    EXPECT_TRUE(s.document().isModified());
    s.prompts.answers = {Answer::Ok};
    ASSERT_TRUE(s.actions().save());
    EXPECT_EQ(common::readMapAnyFormat(path)->ids.thing[9], QStringLiteral("-2"));
    EXPECT_TRUE(common::readMapAnyFormat(path)->findings.isEmpty());
    s.paint(Layer::Thing, 10, 2);
    ASSERT_TRUE(s.actions().save());
    EXPECT_EQ(s.prompts.asked.size(), 2u);
}

TEST_F(Model, APeerMapThatCannotBeReadIsToldAndChangesNothing)
{
    auto bigger = QByteArray(peerTmx([](int) { return 1u; }, [](int) { return 0u; }));
    bigger.replace("width=\"25\" height=\"18\" tilewidth", "width=\"30\" height=\"15\" tilewidth");
    tree.write(QStringLiteral("folder.tmx/keep"), "");
    struct Case {
        const char* name;
        QByteArray bytes; // null: none written
        const char* why;  // in the message
    } cases[] = {
        {"broken.tmx", "<map><layer>", ""},
        {"broken.json", "{\"width\": 25,", ""},
        {"entity.tmx", "<?xml version=\"1.0\"?><!DOCTYPE map [<!ENTITY a \"b\">]><map/>", ""},
        {"size.tmx", bigger, "--crop"},
        {"gone.tmj", QByteArray(), "文件不存在"},
        {"folder.tmx", QByteArray(), ""},
    };
    Session s;
    s.paint(Layer::Thing, 5, 1);
    const common::MapIds before = s.document().ids();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = tree.path(QString::fromLatin1(c.name));
        if (!c.bytes.isNull())
            tree.write(QString::fromLatin1(c.name), c.bytes);
        s.prompts.told.clear();
        EXPECT_FALSE(s.actions().loadMapFile(path));
        ASSERT_EQ(s.prompts.told.size(), 1u);
        EXPECT_TRUE(s.prompts.told[0].startsWith(QStringLiteral("地图文件无法读取：%1\n原因：").arg(path)))
            << s.prompts.told[0].toStdString();
        EXPECT_TRUE(s.prompts.told[0].contains(QString::fromUtf8(c.why)));
        EXPECT_EQ(s.document().ids().thing, before.thing);
        EXPECT_TRUE(s.document().fileName().isEmpty());
        EXPECT_TRUE(s.document().isModified());
    }
}

TEST_F(Model, SavingIdsATiledMapCannotHoldAsksAndShowsWhatTheFileHolds)
{
    // Control characters cannot be written in XML: such a background goes
    // empty (the game shows nothing, so the save asks), such a thing "0".
    tree.write(QStringLiteral("odd.txt"), "\"a\x01\",\"-\x02\"\r\n" + lines("\"1\",\"-1\"\r\n", 449));
    const QString tmx = tree.path(QStringLiteral("odd.tmx"));
    Session s;
    ASSERT_TRUE(s.actions().loadMapFile(tree.path(QStringLiteral("odd.txt"))));
    s.prompts.answers = {Answer::Cancel};
    EXPECT_FALSE(s.actions().saveMapTo(tmx));
    EXPECT_FALSE(QFileInfo::exists(tmx));
    ASSERT_EQ(s.prompts.asked.size(), 1u);
    EXPECT_TRUE(s.prompts.asked[0].startsWith(QStringLiteral("有 1 个格子没有背景图片")));

    s.prompts.answers = {Answer::Ok};
    ASSERT_TRUE(s.actions().saveMapTo(tmx));
    EXPECT_TRUE(s.document().cell(Layer::Background, 0).id.isEmpty());
    EXPECT_EQ(s.document().cell(Layer::Thing, 0).id, QStringLiteral("0"));
    EXPECT_FALSE(s.document().isModified());
    const common::Result<common::MapReading> back = common::readMapAnyFormat(tmx);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ids.background, s.document().ids().background);
    EXPECT_EQ(back->ids.thing, s.document().ids().thing);
    // The save is one undo step: the ids come back.
    s.document().undoStack().undo();
    EXPECT_EQ(s.document().cell(Layer::Thing, 0).id, QStringLiteral("-\x02"));
}

} // namespace
