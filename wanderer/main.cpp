// wanderer: the tile-map adventure game.
#include "start/displaycheck.h"
#include "start/ending.h"
#include "start/gstart.h"
#include "world/screens.h"

#include "common/errors.h"
#include "common/translations.h"
#include "common/messages.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (startup::lacksDisplay()) {
        std::fprintf(stderr, "wanderer: no display found (set DISPLAY, or run under Xvfb).\n");
        return 2;
    }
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
