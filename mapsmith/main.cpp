// mapsmith, the map editor: the splash first, everything else from its click.
#include "module1.h"

#include "common/errors.h"
#include "common/translations.h"
#include "common/messages.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    common::loadQtTranslations();
    QApplication::setApplicationName(QStringLiteral("mapsmith"));
    common::setFatalHandler(common::showFatalReportAndEnd);
    common::guarded([] { Module1::Main(); });
    const int code = app.exec();
    // The windows go before the application object does.
    Module1::unload();
    return code;
}
