// wanderer: the tile-map adventure game.
#include "app/ending.h"
#include "app/screens.h"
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
    const common::CommandLineSpec commandLine{
        QStringLiteral("wanderer"), QStringLiteral("单人瓦片地图冒险游戏。"), {}, {}};
    if (const auto code = common::handleCommandLine(commandLine, argc, argv))
        return *code;
    QApplication app(argc, argv);
    common::loadQtTranslations();
    QApplication::setApplicationName(QStringLiteral("wanderer"));
    common::setFatalHandler(common::showFatalReportAndEnd);

    // From here on every ending gives the display its old mode back.
    ending::installSignalEnding();

    // The start menu: loading it switches the display to 800 x 600.
    common::guarded([] { Screen<GStart>::get().show(); });
    const int code = QApplication::exec();

    // The last window was closed by the window system.
    ending::endGame(code);
    return code;
}
