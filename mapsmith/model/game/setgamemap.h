#pragma once
// "设为游戏地图": the map becomes the game's map "44", the one the game
// always opens, in the game's own data tree. The file it replaces is kept
// beside it as a numbered copy (44.txt.1, 44.txt.2, ...; the highest number
// is the newest), and the new map is put in place atomically: the game, or a
// failure half-way, sees the old map or the new one, never a part of one.
#include "check/mapcheck.h"
#include "common/core/errors.h"
#include "common/core/mapfile.h"

#include <QString>

#include <vector>

namespace mapsmith {

// A map written as the game's map.
struct GameMapWritten {
    QString path;   // the game's map file
    QString backup; // the copy of the previous map (empty: there was none)
    // What happened, in the map maker's words.
    QString message() const;
};

// The game's map file below a game folder.
QString gameMapPath(const QString& gameFolder);

// Backups are numbered from 1 to this; a name with a larger number is
// someone else's file.
constexpr int MaxBackupNumber = 999999;
// The first number n for which "<file>.n" and every higher one up to
// MaxBackupNumber are free; once that is reached, the lowest free number.
int nextBackupNumber(const QString& file);

// Writes the ids as the game's map into the game folder, after the map
// check's findings for them: a map the game could not read as drawn is
// refused (nothing is written), as is a missing or unwritable game folder;
// the failure's description says why in the map maker's words.
common::Result<GameMapWritten> setGameMap(const common::MapIds& ids, const QString& gameFolder,
                        const std::vector<common::CheckFinding>& findings);

} // namespace mapsmith
