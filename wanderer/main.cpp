// wanderer: the tile-map adventure game.
#include "app/ending.h"
#include "app/screens.h"
#include "map/map1.h"
#include "map/mapfilemode.h"
#include "start/gstart.h"

#include "common/cli.h"
#include "common/errors.h"
#include "common/messages.h"
#include "common/translations.h"

#include <QApplication>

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
    };
    common::CommandLine line = common::parseCommandLine(commandLine, common::argumentList(argc, argv));
    // A bad map file or cell is a wrong command line: said on stderr, no window.
    const mapfilemode::Parsed played = mapfilemode::fromCommandLine(line);
    if (line.outcome == common::CommandLine::Outcome::Run && !played.error.isEmpty()) {
        line.outcome = common::CommandLine::Outcome::Error;
        line.message = played.error;
    }
    if (const auto code = common::answerCommandLine(commandLine, line))
        return *code;
    if (const auto code = common::requireDisplay(commandLine))
        return *code;
    // The toolkit sees only the program name: a map file named like one of
    // its options (-style, -display) must not be taken for it.
    int toolkitArgc = 1;
    QApplication app(toolkitArgc, argv);
    common::loadQtTranslations();
    QApplication::setApplicationName(QStringLiteral("wanderer"));
    common::setFatalHandler(common::showFatalReportAndEnd);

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
