#pragma once
// The editor of one run: the map-making model and the three windows that
// show it, and the two things tests replace (how a file is chosen and how
// the program ends).
//
// The editor is the one place where windows are made, shown and hidden and
// wired to the model: start() shows the splash; showCanvas(), the splash's
// click, builds the canvas (its load builds the grid), shows the tool window,
// hides the splash and shows the canvas. Each window is given only what it
// shows; none knows another. Each is built on first reference.
#include "check/editorcheck.h"
#include "dialogs/dialogprompts.h"
#include "flows/editorflows.h"
#include "game/gamechoice.h"
#include "model.h"
#include "places/windowplaces.h"

#include <QString>

class QWidget;

#include <functional>
#include <memory>

class QAction;

namespace mapsmith {

class Form1;
class Form2;
class Form3;
class CheckWindow;
class BlockingView;
class GameOverlay;
class HistoryWindow;
class PictureWindow;
class ToolActions;

class Editor {
public:
    Editor();
    ~Editor();
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // Each window is built on first reference.
    Form3& splash();
    Form1& canvas();
    Form2& tools();
    bool hasSplash() const { return m_form3 != nullptr; }
    bool hasCanvas() const { return m_form1 != nullptr; }
    bool hasTools() const { return m_form2 != nullptr; }
    CheckWindow& checkWindow();
    bool hasCheckWindow() const { return m_checkWindow != nullptr; }
    // "历史", the undo history; shown by its button on the tool strip.
    HistoryWindow& historyWindow();
    bool hasHistoryWindow() const { return m_historyWindow != nullptr; }
    void showHistory();
    // "图片与规则": the pictures of both trees with their rules, read afresh
    // each time the window opens; after its save the palettes, their
    // tooltips, the canvas, "显示阻挡" and the map check follow at once.
    PictureWindow& pictureWindow();
    bool hasPictureWindow() const { return m_pictureWindow != nullptr; }
    void showPictures();
    // The picture folders or the game's tables were written.
    void picturesChanged();
    // The tools' and views' actions with their keys.
    ToolActions& toolActions() { return *m_toolActions; }

    EditorModel& model() { return m_model; }
    // What the windows' commands do, apart from the windows.
    EditorFlows& flows() { return m_flows; }
    Notices& notices() { return m_model.notices(); }
    MapDocument& document() { return m_model.document(); }
    EditingState& editing() { return m_model.editing(); }
    PaletteSet& palettes() { return m_model.palettes(); }
    MapActions& actions() { return m_model.actions(); }
    ToolBox& toolBox() { return m_model.toolBox(); }
    ViewState& view() { return m_model.view(); }

    // Where the recovery files live; without a folder (tests, unless they
    // set one) none is written or offered. The program uses the user's
    // application data folder.
    void setRecoveryFolder(const QString& folder);
    RecoveryWriter* recovery() { return m_model.recovery() ? &m_model.recovery()->writer() : nullptr; }

    // Asks the user for a file (the prompts' file dialog).
    void setChooser(FileChooser chooser)
    {
        m_prompts.setChooser(chooser);
        m_picturePrompts.setChooser(std::move(chooser));
    }

    // Ends the program (closing the canvas or the tool window, exit answered
    // Yes). Tests put a recorder in its place.
    void endProgram(int code);
    void setProgramEnd(std::function<void(int)> end) { m_end = std::move(end); }

    // Program start: the splash and nothing else; no file is read until it
    // is clicked.
    void start();

    // The splash click: shows the canvas, loading it first, then offers to
    // restore unsaved work left by editors that are gone and loads the start
    // map, if one was given.
    void showCanvas();

    // A map file to load once the canvas and the tool window are up (the
    // editor's command-line argument).
    void setStartMap(const QString& path) { m_startMap = path; }

    // The flows' parts, as the windows and tests reach them (editorflows.h).
    void setGameFinder(PlayTest::GameFinder finder) { m_flows.setGameFinder(std::move(finder)); }
    GameFolders& gameFolders() { return m_flows.gameFolders(); }
    void playTest() { m_flows.playTest(); }
    PlayTest& playTests() { return m_flows.playTests(); }
    StartCell& startCell() { return m_flows.startCell(); }
    EditorCheck& check() { return m_flows.check(); }
    int coverArea(const common::CheckFinding& finding) { return m_flows.coverArea(finding); }
    void setAsGameMap() { m_flows.setAsGameMap(); }
    GameTables& gameTables() { return m_flows.gameTables(); }
    // Ctrl+L: the check window, which lists the findings and follows the map.
    void showCheck();
    // The canvas's views: the hatch over blocked cells (Ctrl+B) and the
    // outlines of the game's own things; both exist with the canvas.
    BlockingView* blockingView() { return m_blocking.get(); }
    GameOverlay* gameOverlay() { return m_gameOverlay.get(); }

    // Where the windows and the game folder are remembered between runs
    // (none: the windows open where they always did, the game folder is the
    // game's own at each start, and nothing is written).
    void setSettings(std::unique_ptr<QSettings> settings);
    WindowPlaces& windowPlaces() { return m_places; }
    // Remembers where the windows are now (done when the program ends, and
    // a short pause after a window was moved or resized).
    void rememberWindowPlaces();

private:
    // The windows that show pictures or the game's rules show them again.
    void reshowPictures();
    // Closing the canvas or the tool window: the picture window's unsaved
    // changes are settled first, then the map's.
    bool closeWindows();
    // Shows a window of the editor's and makes it the active one; the first
    // time where it was left (its place's name), else clear of the others.
    void bringUp(QWidget& window, bool first, const QString& place);
    // The canvas's and the tool window's places before their first showing.
    void placeFirstWindows();
    // A further window's place before its first showing; it takes part in
    // the places from then on.
    void openClear(QWidget& window, const QString& name);
    // The editor's keys, for every editor window to take; without Esc for
    // the windows Esc closes.
    QList<QAction*> editorKeys(bool withEscape);

    DialogPrompts m_prompts;
    // The picture window's questions come up over it.
    DialogPrompts m_picturePrompts;
    EditorModel m_model;
    EditorFlows m_flows;
    std::unique_ptr<Form3> m_form3;
    std::unique_ptr<Form1> m_form1;
    std::unique_ptr<Form2> m_form2;
    std::function<void(int)> m_end;
    QString m_startMap;
    std::unique_ptr<CheckWindow> m_checkWindow;
    std::unique_ptr<ToolActions> m_toolActions;
    std::unique_ptr<HistoryWindow> m_historyWindow;
    std::unique_ptr<PictureWindow> m_pictureWindow;
    std::unique_ptr<BlockingView> m_blocking;
    std::unique_ptr<GameOverlay> m_gameOverlay;
    WindowPlaces m_places;
};

} // namespace mapsmith
