// mapsmith, the map editor: the splash first, everything else from its click.
#include "check/checkcommand.h"
#include "editor.h"
#include "module1.h"

#include "convert/convertcommand.h"
#include "convert/importtiles.h"
#include "game/copygamecommand.h"
#include "pictures/importcommand.h"

#include "common/core/cli.h"
#include "common/core/errors.h"
#include "common/widgets/messages.h"
#include "common/core/paths.h"
#include "common/core/signalending.h"
#include "common/widgets/translations.h"

#include <QApplication>
#include <QCoreApplication>

int main(int argc, char** argv)
{
    // --help, --version and the map file to open are read before anything
    // is shown; a file given here is loaded once the splash is clicked and
    // the canvas is up, as the load command would. --check, --convert and --import need
    // no display and run here, before any window could exist, and end.
    common::CommandLineSpec commandLine{
        QStringLiteral("mapsmith"), QStringLiteral("地图编辑器：绘制游戏读取的 25 × 18 地图文件。"),
        QStringLiteral("地图文件"), QStringLiteral("点击启动画面、画布建好后，像“加载地图文件”一样载入这个文件")};
    commandLine.options += mapsmith::checkOptions();
    commandLine.options += {mapsmith::convertOption(), mapsmith::cropOption(), mapsmith::usedPicturesOption(),
                            mapsmith::importTilesOption(), mapsmith::copyGameOption()};
    commandLine.options += mapsmith::importOptions();
    commandLine.moreHelp += mapsmith::checkHelp();
    commandLine.moreHelp += mapsmith::convertHelp();
    commandLine.moreHelp += mapsmith::importHelp();
    const common::CommandLine line = common::parseCommandLine(commandLine, common::argumentList(argc, argv));
    if (const auto code = common::answerCommandLine(commandLine, line))
        return *code;
    if (mapsmith::wantsCopyGame(line)) {
        int coreArgc = 1;
        QCoreApplication core(coreArgc, argv);
        return mapsmith::runCopyGame(line, *mapsmith::editorGameFolders());
    }
    // Before the check: --game belongs to both, and the check refuses it alone.
    if (const auto code = mapsmith::runImportMode(commandLine, line, argv))
        return *code;
    if (const auto code = mapsmith::runCheckMode(commandLine, line, argv))
        return *code;
    if (mapsmith::wantsConvert(line)) {
        // Only for the program folder (the pictures the output names).
        int coreArgc = 1;
        QCoreApplication core(coreArgc, argv);
        return mapsmith::runConvert(line, common::programFolder());
    }
    if (const auto code = common::requireDisplay(commandLine))
        return *code;
    const QString startMap = line.file;
    // The toolkit sees only the program name: it would take a map file named
    // like one of its own options (-style, -display) for that option.
    int toolkitArgc = 1;
    QApplication app(toolkitArgc, argv);
    common::loadQtTranslations();
    QApplication::setApplicationName(QStringLiteral("mapsmith"));
    common::setFatalHandler(common::showFatalReportAndEnd);
    // SIGTERM, SIGINT and SIGHUP end the editor as at once as a kill would
    // (the recovery file keeps the work for the next start), but the exit
    // hooks run first: the play-test's game ends and its folder goes.
    common::installSignalEnding([](int code) { common::endProgram(code); });
    Module1::editor().setStartMap(startMap);
    common::guarded([] { Module1::Main(); });
    const int code = app.exec();
    // The windows go before the application object does.
    Module1::unload();
    return code;
}
