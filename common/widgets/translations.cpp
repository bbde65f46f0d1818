/*
 * Loads Qt's own Simplified Chinese translations from Qt's installed translations folder into the
 * running application, and returns at once when no application object exists yet.
 */
#include "common/widgets/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QTranslator>

namespace common {

namespace {
Q_LOGGING_CATEGORY(translationsLog, "common.translations")
}

void loadQtTranslations()
{
    auto* app = QCoreApplication::instance();
    if (!app)
        return;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // The translator belongs to the application and goes with it.
    auto* translator = new QTranslator(app);
    if (translator->load(QStringLiteral("qtbase_zh_CN"), folder)) {
        QCoreApplication::installTranslator(translator);
        return;
    }
    qCInfo(translationsLog) << "no Chinese Qt translations in" << folder;
    // A failed load leaves nothing installed, so the unused translator is deleted now.
    delete translator;
}

} // namespace common
