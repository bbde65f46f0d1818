// artgen: draws every picture of the game and the editor and writes the data
// trees they ship with.
//
//   artgen <repo>/data                      regenerate everything
//   artgen --preview out.png <repo>/data    render map 44 from the files
//   artgen --sheet out.png <repo>/data      contact sheet of all pictures
//   artgen --icons <repo>/packaging/icons   the programs' menu icons
//
// The output is the same byte for byte on every run: all randomness comes
// from fixed seeds, and nothing depends on the time or the machine.
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <exception>

#include "canvas.h"
#include "content.h"
#include "output.h"

namespace art {
namespace {

QString u8(const char* s)
{
    return QString::fromUtf8(s);
}
QString quoted(const QString& s)
{
    return '"' + s + '"';
}

// Copies a written file so that both trees hold the very same bytes.
void copyFile(const QString& from, const QString& to)
{
    ensureFolderFor(to);
    QFile::remove(to);
    if (!QFile::copy(from, to))
        throw std::runtime_error("cannot copy to " + to.toStdString());
}

// Removes numbered pictures left over from a bigger catalogue, so the count
// files and the folders always agree.
void pruneNumbered(const QString& folder, const QString& prefix, int from, const QString& ext)
{
    for (int i = from; i < from + 200; ++i)
        QFile::remove(folder + "/" + prefix + QString::number(i) + ext);
}

// The story screen shows one line at a time in a label about eight
// characters wide, so no line is longer than that. The screen closes with
// its own last words after these.
const char* const kStory[] = {
    "群山间有条小河，", "河边立着石拱门。", "守门人早已远去，", "只留下一只宝箱。",
    "野草爬上了石墙，", "村里的灯火熄灭。", "今天，旅人来了。", "他带着剑和钥匙，",
    "要守住这片河谷。", "风会来，雨会来，", "旅人，不要回头，",
};

int generate(const QString& data)
{
    const QString game = data + "/wanderer";
    const QString editor = data + "/mapsmith";
    const QString builtin = data + "/builtin";

    // Backgrounds.
    const auto tiles = makeTiles();
    const int n = static_cast<int>(tiles.size());
    if (n < 12 || n > 68)
        throw std::runtime_error("background count out of range");
    QStringList pid{QString::number(n), "0," + quoted(u8("无")) + ",0"};
    for (int i = 1; i <= n; ++i) {
        const Tile& t = tiles[static_cast<size_t>(i - 1)];
        const QString file = game + "/bases/pic/" + QString::number(i) + ".jpg";
        writeJpeg(file, t.img);
        copyFile(file, editor + "/pic/" + QString::number(i) + ".jpg");
        pid << QString::number(i) + "," + quoted(t.name) + "," + QString::number(t.flag);
    }
    pruneNumbered(game + "/bases/pic", "", n + 1, ".jpg");
    pruneNumbered(editor + "/pic", "", n + 1, ".jpg");
    writeTextFile(game + "/bases/pic/PID.txt", pid);
    writeTextFile(editor + "/pic/" + u8("块数量.txt"), {QString::number(n)});

    // Things.
    const auto things = makeThings();
    const int m = static_cast<int>(things.size());
    if (m < 16 || m > 68)
        throw std::runtime_error("thing count out of range");
    writeGif(game + "/bases/thi/0.gif", newImage(kCell, kCell));
    copyFile(game + "/bases/thi/0.gif", editor + "/thi/0.gif");
    QStringList tid{QString::number(m), "0," + quoted(u8("无")) + ",1,1"};
    for (int i = 1; i <= m; ++i) {
        const Thing& t = things[static_cast<size_t>(i - 1)];
        const QString name = "-" + QString::number(i) + ".gif";
        writeGif(game + "/bases/thi/" + name, t.img);
        copyFile(game + "/bases/thi/" + name, editor + "/thi/" + name);
        tid << QString::number(i) + "," + quoted(t.name) + "," + (t.passable ? "1" : "0") + ","
                   + QString::number(t.figureOnTop);
    }
    pruneNumbered(game + "/bases/thi", "-", m + 1, ".gif");
    pruneNumbered(editor + "/thi", "-", m + 1, ".gif");
    writeTextFile(game + "/bases/thi/TID.txt", tid);
    writeTextFile(editor + "/thi/" + u8("块数量.txt"), {QString::number(m)});

    // Items.
    const auto items = makeItems();
    const int k = static_cast<int>(items.size());
    writeGif(game + "/bases/props/0.gif", emptySlot());
    QStringList props{QString::number(k), "0," + quoted(u8("空")) + "," + quoted(u8("空格子"))};
    for (int i = 1; i <= k; ++i) {
        const Item& it = items[static_cast<size_t>(i - 1)];
        writeGif(game + "/bases/props/" + QString::number(i) + ".gif", it.img);
        props << QString::number(i) + "," + quoted(it.name) + "," + quoted(it.tip);
    }
    pruneNumbered(game + "/bases/props", "", k + 1, ".gif");
    writeTextFile(game + "/bases/props/propsinfo.txt", props);
    // The bag the player finds on LOAD: the sword, the key and a potion.
    writeTextFile(game + "/data/savegames/bag.txt", {"3", "4", "2", "1"});

    // The figure.
    for (const auto& [name, img] : makeFigure())
        writeGif(game + "/bases/man/" + name + ".gif", img);

    // Map 44.
    QStringList mapLines;
    for (const Cell& c : buildWorldMap(tiles, things))
        mapLines << quoted(c.bg) + "," + quoted(c.thing);
    writeTextFile(game + "/data/maps/44.txt", mapLines);

    // Story.
    QStringList story;
    for (const char* line : kStory)
        story << u8(line);
    writeTextFile(game + "/story.txt", story);

    // Screens.
    const ScreenArt s = makeScreens();
    for (const auto& [name, img] : s.menuButtons)
        writeGif(game + "/bases/Runtime/Gstart/" + name + ".gif", img);
    writeJpeg(game + "/bases/Runtime/Button/button.jpg", s.returnNormal);
    writeJpeg(game + "/bases/Runtime/Button/move.jpg", s.returnHover);
    writeJpeg(game + "/bases/Runtime/Button/press.jpg", s.returnPressed);
    writeJpeg(builtin + "/start_bg.jpg", s.startBg);
    writeJpeg(builtin + "/story_bg.jpg", s.storyBg);
    for (const char* word : {"START", "LOAD", "EXIT"})
        copyFile(game + "/bases/Runtime/Gstart/" + word + " Pure.gif",
                 builtin + "/start_btn_" + QString(word).toLower() + ".gif");
    writeGif(builtin + "/sword.gif", swordIcon());
    writePng(builtin + "/greybar.png", s.greyBar);

    std::fprintf(stderr, "artgen: %d backgrounds, %d things, %d items written below %s\n", n, m, k,
                 qPrintable(QDir(data).absolutePath()));
    return 0;
}

int usage()
{
    std::fprintf(stderr, "usage: artgen <data folder>\n"
                         "       artgen --preview <out.png> <data folder>\n"
                         "       artgen --sheet <out.png> <data folder>\n"
                         "       artgen --icons <icon folder>\n");
    return 2;
}

} // namespace
} // namespace art

int main(int argc, char** argv)
{
    // Drawing needs no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    try {
        if (args.size() == 1 && !args[0].startsWith("--"))
            return art::generate(args[0]);
        if (args.size() == 3 && args[0] == "--preview")
            return art::renderPreview(args[2], args[1]);
        if (args.size() == 3 && args[0] == "--sheet")
            return art::renderSheet(args[2], args[1]);
        if (args.size() == 2 && args[0] == "--icons")
            return art::writeIcons(args[1]);
        return art::usage();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artgen: %s\n", e.what());
        return 1;
    }
}
