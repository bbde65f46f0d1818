// wanderer: the tile-map adventure game.
#include "map/map1.h"
#include "world/screens.h"

#include "common/errors.h"

#include <QApplication>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fprintf(stderr, "wanderer: no display found (set DISPLAY, or run under Xvfb).\n");
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("wanderer"));

    common::guarded([] { Screen<map1>::get().show(); });
    return app.exec();
}
