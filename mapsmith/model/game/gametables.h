#pragma once
// What the game itself says about the pictures a map is made of, read from
// the game's own tables (the game found as the play-test finds it): whether
// the figure can enter a thing's cell and whether the thing is drawn in
// front of the figure, and which backgrounds show water. The palettes' tooltips
// and the canvas's blocking view show it. Read once, at the first question,
// and again after the tables were written (reload()).
#include "common/core/backgroundtable.h"
#include "common/core/gamefolder.h"
#include "common/core/thingtable.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace mapsmith {

class GameTables {
public:
    using GameFinder = std::function<common::GameLocation()>;
    explicit GameTables(GameFinder findGame);

    // Whether a game was found (its tables then say what they hold).
    bool found();
    // Its folder, empty when none was found.
    QString folder();

    // Whether the figure can enter a cell holding this thing id (the
    // walking figure's own rule); none when no game was found.
    std::optional<bool> canEnter(const QString& thingId);

    // Tooltip lines for palette entry k of each palette: the name, what the
    // figure does there, and for water what would stop it. None when no
    // game was found.
    QStringList thingLines(int k);
    QStringList backgroundLines(int k);

    // Forgets what was read (the game is looked for again too): the next
    // question reads the tables afresh.
    void reload();

private:
    void read();

    GameFinder m_findGame;
    bool m_read = false;
    QString m_folder;
    common::ThingTable m_things;
    common::BackgroundTable m_backgrounds;
};

} // namespace mapsmith
