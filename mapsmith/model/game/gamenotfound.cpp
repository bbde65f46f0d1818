/*
 * Builds the message for a game that was not found. It lists the places the finder searched, in
 * native separators and joined with a full-width comma, then adds the caller's consequence. When
 * nothing was searched, the list is left out.
 */
#include "game/gamenotfound.h"

#include <QDir>

namespace mapsmith {

QStringList searchedPlaces(const common::GameLocation& game)
{
    QStringList places;
    for (const QString& place : game.searched)
        places << QDir::toNativeSeparators(place);
    return places;
}

QString gameNotFound(const common::GameLocation& game, const QString& consequence)
{
    const QStringList places = searchedPlaces(game);
    if (places.isEmpty())
        return QStringLiteral("没有找到游戏：") + consequence;
    return QStringLiteral("没有找到游戏（找过：%1）：").arg(places.join(QStringLiteral("，"))) + consequence;
}

} // namespace mapsmith
