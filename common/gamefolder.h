#pragma once
// Where the editor finds the game: beside itself in the build and install
// layouts (the folder "wanderer" next to the editor's own folder, holding the
// program "wanderer"), else the program "wanderer" on PATH, taken from the
// folder it really lives in (a link on PATH points into the install) when
// its data tree ("bases") is there beside it.
#include <QString>
#include <QStringList>

namespace common {

struct GameLocation {
    QString program;      // the game's program, empty when none was found
    QString folder;       // its folder, which holds its data tree
    QStringList searched; // where it was looked for, to tell the user
};

GameLocation findGame(const QString& editorFolder);

} // namespace common
