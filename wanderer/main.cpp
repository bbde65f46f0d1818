// wanderer: the tile-map adventure game.
#include "app/datafolder.h"
#include "app/ending.h"
#include "flow/screens.h"
#include "map/map1.h"
#include "map/mapfilemode.h"
#include "start/gstart.h"

#include "common/core/cli.h"
#include "common/core/elide.h"
#include "common/core/errors.h"
#include "common/widgets/messages.h"
#include "common/core/paths.h"
#include "screen/presentation.h"
#include "screen/screenfit.h"
#include "common/widgets/translations.h"

#include <QApplication>
#include <QFileInfo>
#include <QScreen>

namespace {

// A wrong value on the command line: said on stderr as every other command
// line error is, ending with the usage exit code.
int refuse(const common::CommandLineSpec& spec, const QString& message)
{
    common::CommandLine wrong;
    wrong.outcome = common::CommandLine::Outcome::Error;
    wrong.message = message;
    return *common::answerCommandLine(spec, wrong);
}

} // namespace

int main(int argc, char* argv[])
{
    // --help, --version, anything else refused, and no display: all answered
    // before the display mode is touched.
    common::CommandLineSpec commandLine{QStringLiteral("wanderer"), QStringLiteral("单人瓦片地图冒险游戏。"), {}, {}};
    commandLine.options = {
        // Playing a map file at once.
        {QStringLiteral("map"), QStringLiteral("文件"),
         QStringLiteral("不经开始菜单和故事，直接在普通窗口里玩这个地图文件；文件一改，游戏里马上显示")},
        {QStringLiteral("cell"), QStringLiteral("N"),
         QStringLiteral("与 --map 一起：人物站在单元格 N（0 到 449，默认 0）")},
        {QStringLiteral("place"), QStringLiteral("X,Y"),
         QStringLiteral("与 --map 一起：窗口开在屏幕的 X,Y 处，之后每次移动在标准输出上告知“place X Y”")},
        // Playing a game folder of one's own.
        {QStringLiteral("data"), QStringLiteral("文件夹"),
         QStringLiteral("用这个文件夹里的游戏数据（bases/、data/、story.txt）代替程序旁边的，也可与 --map 一起用")},
        // How the screens are shown.
        {QStringLiteral("window"), {}, QStringLiteral("在普通窗口里玩，不切换显示模式")},
        {QStringLiteral("scale"), QStringLiteral("N"),
         QStringLiteral("和 --window 一起用：窗口是 800 × 600 的 N 倍（默认：放得下的最大整数）")},
    };
    commandLine.moreHelp = QStringLiteral("显示：\n"
                                          "  能把显示切换到 800 × 600 时，游戏照旧切换显示并铺满屏幕。\n"
                                          "  不能切换时（没有这个模式、Wayland 会话、切换失败），画面放大到\n"
                                          "  放得下的最大整数倍，居中，四周是黑色；像素保持清晰的方块。\n"
                                          "  屏幕（或窗口）放不下 800 × 600 时，画面缩小到正好整个放下，居中。\n"
                                          "  N 按屏幕的物理像素计：每个画面像素占 N × N 个物理像素。\n"
                                          "  F11：在 --window 的窗口和放大的全屏之间切换。\n"
                                          "  地图上方向键和 W、A、S、D 一样行走。\n");
    common::CommandLine line = common::parseCommandLine(commandLine, common::argumentList(argc, argv));
    // A bad map file or cell, or a --data folder that holds no data tree, is
    // a wrong command line: said on stderr, no window.
    const mapfilemode::Parsed played = mapfilemode::fromCommandLine(line);
    const datafolder::Parsed data = datafolder::fromCommandLine(line);
    for (const QString& wrong : {played.error, data.error}) {
        if (line.outcome == common::CommandLine::Outcome::Run && !wrong.isEmpty()) {
            line.outcome = common::CommandLine::Outcome::Error;
            line.message = wrong;
        }
    }
    if (const auto code = common::answerCommandLine(commandLine, line))
        return *code;
    if (!data.folder.isEmpty())
        common::setProgramFolder(data.folder);
    const common::Result<common::screenfit::WindowRequest> request = common::screenfit::readWindowOptions(
        line.isSet(QStringLiteral("window")),
        line.isSet(QStringLiteral("scale")) ? std::optional<QString>(line.value(QStringLiteral("scale")))
                                            : std::nullopt);
    if (!request)
        return refuse(commandLine, request.error().description());
    if (const auto code = common::requireDisplay(commandLine))
        return *code;
    // The toolkit sees only the program name: a map file named like one of
    // its options (-style, -display) must not be taken for it.
    int toolkitArgc = 1;
    QApplication app(toolkitArgc, argv);
    common::loadQtTranslations();
    QApplication::setApplicationName(QStringLiteral("wanderer"));
    common::setFatalHandler(common::showFatalReportAndEnd);

    // A window leaves the display as it is; its scale must fit the screen.
    if (request->window) {
        common::Presentation& presentation = common::Presentation::instance();
        const common::screenfit::ScreenInfo screen =
            common::Presentation::screenInfo(QGuiApplication::primaryScreen());
        if (request->scale > 0) {
            if (const auto refusal = common::screenfit::scaleRefusal(presentation.artSize(), request->scale, screen))
                return refuse(commandLine, *refusal);
        }
        presentation.setWindowScale(request->scale);
        presentation.setMode(common::screenfit::Mode::Window);
    }

    // Out of the display-switched mode the windows carry the game's name
    // (and the map file's, playing one) instead of their design titles.
    common::Presentation::instance().setTitle(
        played.request ? QStringLiteral("%1 - 漫游者").arg(common::elidedText(QFileInfo(played.request->file).fileName()))
                       : QStringLiteral("漫游者"),
        played.request.has_value());

    // From here on every ending gives the display its old mode back.
    ending::installSignalEnding();

    if (played.request) {
        // Straight onto the map, in an ordinary window: the display keeps
        // its mode, and leaving the map ends the game.
        mapfilemode::set(played.request);
        common::guarded([] { Screen<map1>::get().show(); });
    } else {
        // The start menu: loading it switches the display to 800 x 600.
        common::guarded([] { Screen<GStart>::get().show(); });
    }
    const int code = QApplication::exec();

    // The last window was closed by the window system.
    ending::endGame(code);
    return code;
}
