#include "module1.h"

#include "editor.h"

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
    editor().start();
}

void unload()
{
    instance().reset();
}

} // namespace Module1
