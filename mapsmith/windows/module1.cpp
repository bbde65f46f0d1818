#include "module1.h"

#include "editor.h"
#include "game/gamechoice.h"

#include <QSettings>
#include <QStandardPaths>

#include <memory>

namespace Module1 {

namespace {
std::unique_ptr<mapsmith::Editor>& instance()
{
    static std::unique_ptr<mapsmith::Editor> editor;
    return editor;
}
} // namespace

mapsmith::Editor& editor()
{
    if (!instance())
        instance() = std::make_unique<mapsmith::Editor>();
    return *instance();
}

void Main()
{
    // Unsaved work is kept in the user's application data folder.
    editor().setRecoveryFolder(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    // Where the map maker left the windows, in the user's own settings.
    editor().setSettings(mapsmith::editorSettings());
    editor().start();
}

void unload()
{
    instance().reset();
}

} // namespace Module1
