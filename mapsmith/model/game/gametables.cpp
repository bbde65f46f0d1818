#include "game/gametables.h"

#include <QLoggingCategory>

// How the editor read the game's tables (QT_LOGGING_RULES="mapsmith.gametables.debug=true").
Q_LOGGING_CATEGORY(lcGameTables, "mapsmith.gametables", QtWarningMsg)

namespace mapsmith {

GameTables::GameTables(GameFinder findGame)
    : m_findGame(std::move(findGame))
{
}

void GameTables::read()
{
    if (m_read)
        return;
    m_read = true;
    const common::GameLocation game = m_findGame ? m_findGame() : common::GameLocation{};
    m_folder = game.folder;
    if (m_folder.isEmpty())
        return;
    common::readThingTable(m_folder + QStringLiteral("/bases/thi/TID.txt"), m_things, lcGameTables);
    common::readBackgroundTable(m_folder + QStringLiteral("/bases/pic/PID.txt"), m_backgrounds, lcGameTables);
}

void GameTables::reload()
{
    m_read = false;
    m_folder.clear();
    m_things.clear();
    m_backgrounds.clear();
}

bool GameTables::found()
{
    read();
    return !m_folder.isEmpty();
}

QString GameTables::folder()
{
    read();
    return m_folder;
}

std::optional<bool> GameTables::canEnter(const QString& thingId)
{
    if (!found())
        return std::nullopt;
    return common::canEnterThing(m_things, thingId);
}

QStringList GameTables::thingLines(int k)
{
    // Without the game nothing is known about what it makes of the picture.
    if (!found())
        return {};
    const common::ThingInfo* record = common::thingRecordForTag(m_things, QString::number(-k));
    if (!record)
        return {QStringLiteral("游戏的物体表里没有这个物体：人物走不进这个格子")};
    QStringList lines;
    if (!record->Text.isEmpty())
        lines << QStringLiteral("名称：%1").arg(record->Text);
    lines << (record->Passable ? QStringLiteral("人物可以走进这个格子") : QStringLiteral("挡路：人物走不进这个格子"));
    // The walking figure raises the thing when this is 0, itself otherwise.
    lines << (record->FigureOnTop == 0 ? QStringLiteral("画在人物前面") : QStringLiteral("画在人物后面"));
    return lines;
}

QStringList GameTables::backgroundLines(int k)
{
    if (!found())
        return {};
    QStringList lines;
    const common::BackgroundInfo* record = common::backgroundRecordForId(m_backgrounds, QString::number(k));
    if (record && !record->Text.isEmpty())
        lines << QStringLiteral("名称：%1").arg(record->Text);
    lines << QStringLiteral("背景从不挡路：人物可以走上去");
    if (record && record->Flag) {
        // The shipped data has a blocking thing for water; name it when the
        // table holds it.
        const auto water = common::waterBlockerRecord(m_things);
        const QString blocker
            = water ? QStringLiteral("挡路的物体，比如“水面”（ID -%1）").arg(*water) : QStringLiteral("挡路的物体");
        lines << QStringLiteral("水：人物会在上面走，除非上面放了%1").arg(blocker);
    }
    return lines;
}

} // namespace mapsmith
