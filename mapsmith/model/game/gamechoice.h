#pragma once
// Which game folder the editor works with. By default the game found beside
// the editor or on PATH, with its own folder; once the map maker has a game
// folder of their own (a copy of the game's data tree, made where the
// game's folder cannot be written, as in an installed game), that folder:
// the play-test starts the game on it (`wanderer --data DIR`), the map check
// reads it, and "设为游戏地图", the pictures and the imports write into it. The
// choice is remembered between runs, in the editor's settings.
#include "commands/prompts.h"

#include "common/core/gamefolder.h"

#include <QString>

#include <functional>
#include <memory>

class QSettings;

namespace mapsmith {

// Whether this user can change the files of a game folder (the folder and
// those of its maps' and pictures' folders that exist).
bool canWriteGameFolder(const QString& folder);

// A game folder to write into, or why there is none.
struct WritableGame {
    // Its folder is where to write; empty when nothing may be written (no
    // game found, the copy declined or failed: `message` says which).
    common::GameLocation game;
    // What the map maker is told: why nothing may be written, or that a
    // folder of their own was made (with how to play it). Empty: nothing.
    QString message;
};

class GameFolders {
public:
    using GameFinder = std::function<common::GameLocation()>;
    using CanWrite = std::function<bool(const QString& folder)>;

    // The game is looked for with findGame at each question.
    explicit GameFolders(GameFinder findGame);
    ~GameFolders();
    GameFolders(const GameFolders&) = delete;
    GameFolders& operator=(const GameFolders&) = delete;

    void setFinder(GameFinder findGame) { m_findGame = std::move(findGame); }
    // Where the choice is remembered (none: it lasts for this run only).
    void setSettings(std::unique_ptr<QSettings> settings);
    // Tests decide what counts as writable (they run as root, who may write
    // anywhere); by default canWriteGameFolder.
    void setCanWrite(CanWrite canWrite) { m_canWrite = std::move(canWrite); }
    // Where new folders of the map maker's own are made (ownGamesFolder()).
    void setGamesFolder(const QString& folder) { m_gamesFolder = folder; }
    const QString& gamesFolder() const { return m_gamesFolder; }

    // The game as found, with its own folder.
    common::GameLocation foundGame() const;

    // The game as the editor uses it: the game found, its folder replaced by
    // the map maker's own folder when one is remembered and still holds a
    // data tree. The program stays the game found.
    common::GameLocation location() const;

    // The map maker's own game folder (empty: none is chosen).
    QString ownFolder() const;
    void rememberOwnFolder(const QString& folder);

    // The game folder to write into. location() when it can be written; where
    // it cannot, the map maker is asked through `prompts` whether the game's
    // data tree is to be copied to a new folder of their own (its path is in
    // the question), which is then remembered and used from then on. Without
    // prompts (the command line) nobody can be asked: nothing may be
    // written, and the message names the folder and `mapsmith --copy-game`.
    WritableGame writableGame(Prompts* prompts);

    // Copies the game's data tree to a new folder of the map maker's own and
    // remembers it; the message says where it went and how to play it (or
    // why it failed, then nothing is left behind).
    WritableGame copyGame(const common::GameLocation& game);

    // Told when the folder the editor works with changed.
    std::function<void()> onChanged;

private:
    GameFinder m_findGame;
    std::unique_ptr<QSettings> m_settings;
    QString m_ownFolder; // this run's choice when there are no settings
    CanWrite m_canWrite;
    QString m_gamesFolder;
};

// The game found beside this editor (or on PATH), with the choice
// remembered in the editor's settings: what the program itself works with.
std::unique_ptr<GameFolders> editorGameFolders();

// The game folder a command writes into (--import, --convert --import-tiles):
// `given` (--game DIR) when not empty, else the one the editor works with.
// Nobody can be asked on the command line: a folder that cannot be written
// gives none, with a message that names the folder of one's own and how to
// make it; so does no game at all.
WritableGame commandLineGame(const QString& given);

// The editor's settings file, where its windows' places and its game folder
// are remembered (~/.config/mapsmith/mapsmith.conf).
std::unique_ptr<QSettings> editorSettings();

} // namespace mapsmith
