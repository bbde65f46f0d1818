#pragma once
// Where the editor finds the game: beside itself in the build and install
// layouts (the folder "wanderer" next to the editor's own folder, holding the
// program "wanderer"), else the program "wanderer" on PATH, taken from the
// folder it really lives in (a link on PATH points into the install) when
// its data tree ("bases") is there beside it.
#include <QString>
#include <QStringList>

#include <optional>

namespace common {

struct GameLocation {
    QString program;      // the game's program, empty when none was found
    QString folder;       // its folder, which holds its data tree
    QStringList searched; // where it was looked for, to tell the user
};

GameLocation findGame(const QString& editorFolder);

// What keeps a folder from being a game's data tree the game can play with
// (`wanderer --data DIR`, a game folder of the map maker's own), in the
// user's words; none when it is a readable folder whose "bases" holds the
// folders of the backgrounds, the things and the figure.
std::optional<QString> dataTreeProblem(const QString& folder);

} // namespace common
