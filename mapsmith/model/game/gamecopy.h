#pragma once
// A game folder of the map maker's own: a copy of the game's data tree
// (bases/, data/, story.txt) in the user's data folder, which the game plays
// with `wanderer --data DIR` and which the editor may write into when the
// installed game's folder belongs to the system.
//
// The copy is made safely: nothing is read through a symbolic link that
// leads out of the tree (or to a folder, or nowhere), nothing but regular
// files and folders is copied, and a copy that fails half-way is never taken
// for a game: the tree is made in a temporary folder beside its place and
// renamed there only when it is whole.
#include "common/core/errors.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace mapsmith {

// The folder that holds the map makers' own game folders:
// <user data folder>/wanderer/games (~/.local/share/wanderer/games).
QString ownGamesFolder();

// The own game folder a new copy would get below `gamesFolder`: NAME is
// "wanderer", or "wanderer-2", "wanderer-3", ... when that is taken.
QString freeOwnGamePath(const QString& gamesFolder);

// What of a game folder makes its data tree (those of them that exist).
QStringList dataTreeEntries();

// Copies the data tree of `gameFolder` to `target`, which must not exist yet
// (its parents are made). On failure nothing is left at `target` and the
// error says what failed, naming the file.
[[nodiscard]] std::optional<common::GameError> copyDataTree(const QString& gameFolder, const QString& target);

} // namespace mapsmith
