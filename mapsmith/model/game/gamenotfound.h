#pragma once
// What the editor says when it found no game: where it looked, and what
// could not be done therefore.
#include "common/core/gamefolder.h"

#include <QString>
#include <QStringList>

namespace mapsmith {

// The places looked in, as the system writes paths.
QStringList searchedPlaces(const common::GameLocation& game);

// "没有找到游戏（找过：…）：" (or without the places, when none were
// searched) followed by the consequence.
QString gameNotFound(const common::GameLocation& game, const QString& consequence);

} // namespace mapsmith
