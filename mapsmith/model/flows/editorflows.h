#pragma once
// What the editor's commands do beyond one map action, apart from any
// window: the play-test after the check (F5), "设为游戏地图", a finding's quick
// fix, what the picture window opens with, a peer map's tiles imported on
// load. They reach the map maker through Prompts and the notices line
// (the model's Notices); where a window should come up (the check's
// findings, say) they ask through a hook the editor sets.
#include "check/editorcheck.h"
#include "game/gamechoice.h"
#include "game/gametables.h"
#include "pictures/pictureset.h"
#include "playtest/playtest.h"
#include "playtest/startcell.h"

#include <QPoint>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace mapsmith {

class EditorModel;
class Notices;
class Prompts;

// What the picture window opens with: the pictures of both trees and what
// it cannot show (no game found) or a folder of one's own just made.
struct PicturesToOpen {
    PictureSet pictures;
    QString note;
};

class EditorFlows {
public:
    EditorFlows(EditorModel& model, Prompts& prompts);
    ~EditorFlows();
    EditorFlows(const EditorFlows&) = delete;
    EditorFlows& operator=(const EditorFlows&) = delete;

    Notices& notices();

    // Where the game is (by default beside the editor, else on PATH); tests
    // put their own in its place before the first play-test or check.
    void setGameFinder(PlayTest::GameFinder finder) { m_gameFolders.setFinder(std::move(finder)); }
    // Which game folder the play-test, the check and "设为游戏地图" use: the
    // game's own, or the map maker's own copy once one is chosen.
    GameFolders& gameFolders() { return m_gameFolders; }
    // The game as the editor uses it now.
    common::GameLocation game() const { return m_gameFolders.location(); }

    StartCell& startCell() { return m_startCell; }
    EditorCheck& check();
    PlayTest& playTests();
    // The game of a play-test ends, with the play-test (the editor ends).
    void endPlayTest() { m_playTest.reset(); }
    // What the game's own tables say about the pictures (read from the game
    // found, at the first question).
    GameTables& gameTables();

    // F5: the map is checked (its findings are shown) and played in the game
    // at once, the figure on the cell the start cell names. A game that
    // cannot start is told in a message, a start on the notices line.
    void playTest();

    // "设为游戏地图": the map is checked (its findings are shown) and, unless
    // the game could not read it, written as the game's map "44" into the
    // game's folder, the old one kept as a numbered copy. Where that folder
    // cannot be written, the map maker is offered a game folder of their own
    // first. The notices line says where it went, or why not.
    void setAsGameMap();

    // A finding's quick fix: its cover painted over its area on the thing
    // layer, one undo step, told on the notices line. Returns how many cells
    // changed.
    int coverArea(const common::CheckFinding& finding);

    // The pictures of both trees as the picture window opens them: a game
    // folder that cannot be written (an installed game) is offered to be
    // copied to one of the map maker's own first.
    PicturesToOpen picturesToOpen();

    // The picture folders or the game's tables were written: what was read
    // from them is read again, then onPicturesChanged.
    void picturesChanged();

    // Hooks the editor sets for its windows.
    // The check found something: its findings are to be shown.
    std::function<void()> onShowFindings;
    // Where the game's window is to open (none: where the game puts itself).
    std::function<std::optional<QPoint>()> gamePlace;
    // The map maker moved the game's window there.
    std::function<void(QPoint)> onGamePlaced;
    // After picturesChanged(): everything that shows pictures shows them again.
    std::function<void()> onPicturesChanged;

private:
    // Runs the check; its findings are shown when there are any.
    const std::vector<common::CheckFinding>& checkAndShow();

    EditorModel& m_model;
    Prompts& m_prompts;
    GameFolders m_gameFolders;
    PlayTest::GameFinder m_findGame;
    StartCell m_startCell;
    std::unique_ptr<EditorCheck> m_check;
    std::unique_ptr<PlayTest> m_playTest;
    std::unique_ptr<GameTables> m_gameTables;
};

} // namespace mapsmith
