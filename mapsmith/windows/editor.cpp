#include "editor.h"

#include "canvas/blockingview.h"
#include "canvas/form1.h"
#include "canvas/gameoverlay.h"
#include "checkwindow/checkwindow.h"
#include "convert/tileimport.h"
#include "game/gamenotfound.h"
#include "game/gametables.h"
#include "game/setgamemap.h"
#include "history/historywindow.h"
#include "pictures/pictureset.h"
#include "picturewindow/picturewindow.h"
#include "toolwindow/form2.h"
#include "splash/form3.h"
#include "toolstrip/toolactions.h"
#include "toolstrip/toolstrip.h"

#include "common/core/errors.h"
#include "common/core/gamefolder.h"
#include "common/core/mapfile.h"
#include "common/core/paths.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLoggingCategory>
#include <QScreen>
#include <QSettings>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace mapsmith {

Q_LOGGING_CATEGORY(lcStart, "mapsmith.start")

namespace {
const QString CanvasPlace = QStringLiteral("canvas");
const QString ToolsPlace = QStringLiteral("tools");
const QString CheckPlace = QStringLiteral("check");
const QString PicturesPlace = QStringLiteral("pictures");
const QString HistoryPlace = QStringLiteral("history");
const QString GamePlace = QStringLiteral("playtest");
// The game's window in a play-test: its 800 x 600 screen with a usual frame.
const QSize GameFrame(800 + 4, 600 + 32);
} // namespace

Editor::Editor()
    : m_prompts([this]() -> QWidget* { return m_form2.get(); })
    , m_picturePrompts([this]() -> QWidget* { return m_pictureWindow.get(); })
    , m_model(m_prompts)
    , m_end([](int code) { common::endProgram(code); })
    , m_gameFolders([] { return common::findGame(common::programFolder()); })
    , m_findGame([this] { return m_gameFolders.location(); })
{
    // A game folder of one's own from now on: what was read from the old one goes.
    m_gameFolders.onChanged = [this] { picturesChanged(); };
    // A peer map drawn with its own art: its tiles become pictures of both
    // trees (in a game folder that can be written), then the map is opened.
    m_model.actions().setTileImporter([this](const QString& path, MapFileRead& read) -> std::optional<common::GameError> {
        const WritableGame target = m_gameFolders.writableGame(&m_prompts);
        if (target.game.folder.isEmpty())
            return common::GameError(common::ErrPathFileAccess,
                                     target.message.isEmpty() ? QStringLiteral("没有找到游戏：图块要同时放进编辑器和游戏")
                                                              : target.message);
        const TilesImported imported = importMapTiles(path, {common::programFolder(), target.game.folder});
        if (imported.failure)
            return imported.failure;
        read.ids = imported.import.reading.ids;
        read.findings = imported.import.reading.findings;
        read.foreignCells = imported.import.reading.foreignCells;
        picturesChanged();
        return std::nullopt;
    });
    m_model.actions().setProgramEnd([this](int code) { endProgram(code); });
    m_toolActions = std::make_unique<ToolActions>(toolBox(), view(), document());
    m_toolActions->onHistory = [this] { showHistory(); };
    m_toolActions->onNotice = [this](const QString& text) {
        if (hasTools())
            tools().showNotice(text);
    };
}

Editor::~Editor()
{
    // The game of a play-test ends with the editor.
    m_playTest.reset();
    // The windows show the model: they go first, the canvas's views before it.
    m_pictureWindow.reset();
    m_historyWindow.reset();
    m_checkWindow.reset();
    m_blocking.reset();
    m_gameOverlay.reset();
    m_form2.reset();
    m_form1.reset();
    m_form3.reset();
}

void Editor::setRecoveryFolder(const QString& folder)
{
    m_model.setRecoveryFolder(folder);
    if (Recovery* recovery = m_model.recovery()) {
        recovery->onResult = [this](const std::optional<common::GameError>& failure) {
            if (!hasTools())
                return;
            // Never a box in the middle of painting: one line below the commands.
            // A good write takes back only its own trouble, no other notice.
            const QString trouble = QStringLiteral("自动恢复文件未能写入：");
            if (failure)
                tools().showNotice(trouble + failure->description());
            else if (tools().NoticeLabel->text().startsWith(trouble))
                tools().showNotice(QString());
        };
        recovery->onSetAside = [this](const QString& notice) {
            if (hasTools())
                tools().showNotice(notice);
        };
    }
}

Form3& Editor::splash()
{
    if (!m_form3)
        m_form3 = std::make_unique<Form3>([this] { showCanvas(); });
    return *m_form3;
}

Form1& Editor::canvas()
{
    if (!m_form1) {
        m_form1 = std::make_unique<Form1>(document(), editing(), toolBox(), view(),
                                          [this](int built) { splash().showProgress(built); });
        m_form1->onClose = [this] { return closeWindows(); };
        m_form1->onPointerCell = [this](std::optional<int> cell) {
            m_startCell.pointerAt(cell);
            if (hasTools())
                tools().showPointerCell(cell);
        };
        m_form1->onTouched = [this](int cell) { m_startCell.touched(cell); };
        m_form1->onNotice = [this](const QString& text) {
            if (hasTools())
                tools().showGestureNotice(text);
        };
        // The outlines' and the hatch's tooltips show while the tool window is active.
        m_form1->setAttribute(Qt::WA_AlwaysShowToolTips);
        m_blocking = std::make_unique<BlockingView>(*m_form1->stage, document(), gameTables());
        m_blocking->onNotice = [this](const QString& text) {
            if (hasTools())
                tools().showNotice(text);
        };
        m_gameOverlay = std::make_unique<GameOverlay>(*m_form1->stage);
    }
    return *m_form1;
}

Form2& Editor::tools()
{
    if (!m_form2) {
        m_form2 = std::make_unique<Form2>(document(), palettes(), editing(), actions(), m_model.paletteActions());
        m_form2->onPlayTest = [this] { playTest(); };
        m_form2->onCheck = [this] { showCheck(); };
        m_form2->onSetGameMap = [this] { setAsGameMap(); };
        m_form2->onPictures = [this] { showPictures(); };
        m_form2->onClose = [this] { return closeWindows(); };
        m_form2->setEntryNotes([this](Layer palette, int k) {
            return palette == Layer::Thing ? gameTables().thingLines(k) : gameTables().backgroundLines(k);
        });
        for (QAction* action : m_toolActions->stripActions()) {
            if (action)
                m_form2->Strip1->addAction(action);
            else
                m_form2->Strip1->addSeparator();
        }
        m_form2->addActions(m_toolActions->keyActions());
        m_form2->showZoom(view().zoom());
        QObject::connect(&view(), &ViewState::zoomChanged, m_form2.get(), [this](int zoom) { tools().showZoom(zoom); });
    }
    return *m_form2;
}

GameTables& Editor::gameTables()
{
    // The game is looked for when first asked, by the finder in place then.
    if (!m_gameTables)
        m_gameTables = std::make_unique<GameTables>([this] { return m_findGame(); });
    return *m_gameTables;
}

EditorCheck& Editor::check()
{
    if (!m_check)
        m_check = std::make_unique<EditorCheck>(document(), common::programFolder(), m_findGame);
    return *m_check;
}

namespace {
void placeBeside(QWidget& window, const QWidget& tools);
} // namespace

void Editor::openClear(QWidget& window, const QString& name)
{
    // Where it was left, else clear of the windows already open; where the
    // screen has no room for that, beside the tool window.
    if (!m_places.openClear(window, name) && hasTools())
        placeBeside(window, tools());
    m_places.track(window, name);
}

namespace {
// A window that comes up with the map maker's work must not cover the
// canvas: it goes right below the tool window, or above it, where the screen
// has room (a window manager may still place it otherwise).
void placeBeside(QWidget& window, const QWidget& tools)
{
    const QScreen* screen = tools.screen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    const QRect frame = tools.frameGeometry();
    QPoint at(frame.left(), frame.bottom() + 8);
    if (at.y() + window.height() > room.bottom())
        at.setY(frame.top() - 8 - window.height() - (frame.height() - tools.height()));
    if (at.y() < room.top())
        return;
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - window.width())));
    window.move(at);
}
} // namespace

CheckWindow& Editor::checkWindow()
{
    if (!m_checkWindow) {
        m_checkWindow = std::make_unique<CheckWindow>(check());
        m_checkWindow->onShowCell = [this](int cell) { canvas().showCell(cell); };
        m_checkWindow->onCover = [this](const common::CheckFinding& finding) { coverArea(finding); };
        // F5, undo, Ctrl+B, the tools and the rest work from the list too.
        m_checkWindow->addActions(editorKeys(false));
    }
    return *m_checkWindow;
}

int Editor::coverArea(const common::CheckFinding& finding)
{
    // One undo step, named for what it did.
    std::vector<CellEdit> edits;
    const CellValue cover = document().valueFor(Layer::Thing, finding.cover);
    for (const int cell : finding.area)
        edits.push_back({Layer::Thing, cell, cover});
    const int changed = document().edit(QStringLiteral("用“水面”覆盖"), edits);
    if (hasTools())
        tools().showNotice(QStringLiteral("已用“水面”（物体 %1）覆盖 %2 个格子，人物不会再走上这片水。")
                               .arg(finding.cover)
                               .arg(changed));
    return changed;
}

QList<QAction*> Editor::editorKeys(bool withEscape)
{
    // The tool window's commands (F5, Ctrl+L, Ctrl+Z/Y, Ctrl+S, ...), the
    // views' (Ctrl+B) and the tools' keys.
    QList<QAction*> keys = hasTools() ? tools().shortcutActions() : QList<QAction*>{};
    if (m_blocking)
        keys << m_blocking->action();
    for (QAction* action : m_toolActions->keyActions()) {
        // In a window that Esc closes, Esc stays its own.
        if (withEscape || !action->shortcuts().contains(QKeySequence(Qt::Key_Escape)))
            keys << action;
    }
    return keys;
}

HistoryWindow& Editor::historyWindow()
{
    if (!m_historyWindow) {
        m_historyWindow = std::make_unique<HistoryWindow>(document().undoStack());
        m_historyWindow->addActions(editorKeys(false));
    }
    return *m_historyWindow;
}

void Editor::showHistory()
{
    const bool first = !hasHistoryWindow();
    bringUp(historyWindow(), first, HistoryPlace);
}

PictureWindow& Editor::pictureWindow()
{
    if (!m_pictureWindow) {
        m_pictureWindow = std::make_unique<PictureWindow>(m_picturePrompts);
        m_pictureWindow->onSaved = [this] { picturesChanged(); };
    }
    return *m_pictureWindow;
}

void Editor::showPictures()
{
    const bool first = !hasPictureWindow();
    PictureWindow& window = pictureWindow();
    // Open, it keeps its changes; closed, it reads both trees afresh.
    if (!window.isVisible()) {
        // A game folder that cannot be written (an installed game) is
        // offered to be copied to one of the map maker's own first.
        const WritableGame target = m_gameFolders.writableGame(&m_prompts);
        const common::GameLocation game = target.game.folder.isEmpty() ? m_findGame() : target.game;
        const QString note = game.folder.isEmpty() ? gameNotFound(game, QStringLiteral("只有编辑器的图片")) : target.message;
        window.open(PictureSet::read(PictureSources{common::programFolder(), game.folder}), note);
    }
    bringUp(window, first, PicturesPlace);
}

void Editor::picturesChanged()
{
    // Everything that shows the pictures or the game's rules reads them again.
    gameTables().reload();
    if (m_blocking)
        m_blocking->tablesChanged();
    if (hasTools())
        tools().reloadPalettes();
    if (hasCanvas())
        canvas().reshowPictures();
    if (m_check)
        m_check->reload();
}

bool Editor::closeWindows()
{
    if (hasPictureWindow() && m_pictureWindow->isVisible() && !m_pictureWindow->close())
        return false;
    return actions().closeWindow();
}

void Editor::showCheck()
{
    const bool first = !hasCheckWindow();
    CheckWindow& window = checkWindow();
    if (window.isVisible())
        check().run();
    bringUp(window, first, CheckPlace);
}

void Editor::bringUp(QWidget& window, bool first, const QString& place)
{
    if (first)
        openClear(window, place);
    window.show();
    window.raise();
    window.activateWindow();
}

PlayTest& Editor::playTests()
{
    if (!m_playTest) {
        m_playTest = std::make_unique<PlayTest>(document(), m_findGame);
        m_playTest->onTrouble = [this](const QString& text) {
            if (hasTools())
                tools().showNotice(text);
        };
        // Where the map maker puts the game, it opens the next time.
        m_playTest->onPlaced = [this](QPoint place) { m_places.rememberPlace(GamePlace, place); };
    }
    return *m_playTest;
}

void Editor::playTest()
{
    // The check first: what it finds is shown, and the play starts anyway.
    check().run();
    const auto& findings = check().findings();
    if (!findings.empty())
        showCheck();
    const int cell = m_startCell.cell();
    // Beside the editor's windows, never over them (or where it was left);
    // where the screen has no room, where the game puts itself.
    const PlayTestStart started = playTests().start(cell, m_places.placeFor(GamePlace, GameFrame));
    if (!started.started) {
        m_prompts.tell(Tone::Warning, started.message);
        return;
    }
    const int column = cell % common::MapColumns;
    const int row = cell / common::MapColumns;
    if (hasTools())
        tools().showNotice(
            findings.empty()
                ? QStringLiteral("试玩：人物站在格子 %1（列 %2，行 %3）。").arg(cell).arg(column).arg(row)
                : QStringLiteral("试玩：人物站在格子 %1（列 %2，行 %3）。地图检查有 %4 条发现，见“检查地图”窗口。")
                      .arg(cell)
                      .arg(column)
                      .arg(row)
                      .arg(findings.size()));
}

void Editor::setAsGameMap()
{
    // The check first: what it finds is shown; only a map the game could not
    // read as drawn is refused.
    check().run();
    const auto& findings = check().findings();
    if (!findings.empty())
        showCheck();
    const WritableGame target = m_gameFolders.writableGame(&m_prompts);
    const common::GameLocation& game = target.game;
    QString text;
    if (game.folder.isEmpty() && !target.message.isEmpty()) {
        text = target.message;
    } else if (game.folder.isEmpty()) {
        text = gameNotFound(game, QStringLiteral("地图没有写入。"));
    } else {
        const GameMapWrite written = setGameMap(document().ids(), game.folder, findings);
        text = written.message;
        if (written.written && !findings.empty())
            text += QStringLiteral(" 地图检查有 %1 条发现，见“检查地图”窗口。").arg(findings.size());
        // A folder of one's own just made: said first.
        if (!target.message.isEmpty())
            text = target.message + QLatin1Char(' ') + text;
    }
    if (hasTools())
        tools().showNotice(text);
}

void Editor::setSettings(std::unique_ptr<QSettings> settings)
{
    // Both remember in the same file, each through its own handle on it.
    m_gameFolders.setSettings(settings ? std::make_unique<QSettings>(settings->fileName(), settings->format())
                                       : nullptr);
    m_places.setSettings(std::move(settings));
}

void Editor::rememberWindowPlaces()
{
    m_places.rememberShown();
}

void Editor::endProgram(int code)
{
    // The program ends at once: the windows' places are written first, and
    // the recovery locks go with their files.
    rememberWindowPlaces();
    if (Recovery* recovery = m_model.recovery())
        recovery->end();
    if (m_end)
        m_end(code);
}

void Editor::start()
{
    splash().show();
}

void Editor::placeFirstWindows()
{
    Form1& form1 = canvas();
    Form2& form2 = tools();
    // Where the map maker left them. The first time the canvas takes the
    // screen's top-left corner and the tool window goes beside or below it;
    // only a screen without room for both keeps the tool window centred.
    const bool canvasKnown = m_places.remembered(CanvasPlace).has_value();
    const bool toolsKnown = m_places.remembered(ToolsPlace).has_value();
    m_places.restore(form1, CanvasPlace);
    m_places.restore(form2, ToolsPlace);
    if (const QScreen* screen = form1.screen(); screen && !canvasKnown) {
        const QRect room = screen->availableGeometry();
        const QRect canvasFrame = m_places.expectedFrame(form1);
        const QRect toolsFrame = m_places.expectedFrame(form2);
        QRect canvasAt(room.topLeft(), canvasFrame.size());
        if (toolsKnown) {
            if (const auto at = clearPlace(canvasFrame.size(), {toolsFrame}, room))
                form1.move(*at);
        } else if (const auto at = clearPlace(toolsFrame.size(), {canvasAt}, room)) {
            form1.move(canvasAt.topLeft());
            form2.move(*at);
        }
    }
    m_places.track(form1, CanvasPlace);
    m_places.track(form2, ToolsPlace);
    // Zoom grows the canvas only as far as leaves the other windows uncovered.
    form1.growthRoom = [this]() -> std::optional<QSize> {
        const QScreen* screen = m_form1->screen();
        if (!screen)
            return std::nullopt;
        return roomFrom(m_form1->frameGeometry().topLeft(), screen->availableGeometry(),
                        m_places.shownFrames(m_form1.get()));
    };
}

void Editor::showCanvas()
{
    // Building the canvas is its load: the grid, with the splash's progress
    // bar following it. Then the tool window comes up, the splash goes and
    // the canvas is shown, in that order.
    Form1& form1 = canvas();
    placeFirstWindows();
    tools().addViewToggles({m_blocking->action(), m_gameOverlay->action()});
    tools().show();
    form1.showPointer(); // the palettes are read now
    // The editing keys work whichever of the two windows is active.
    form1.addActions(editorKeys(true));
    splash().hide();
    form1.show();
    actions().offerRecovery();
    if (m_startMap.isEmpty())
        return;
    // Only once: the splash is hidden now and nothing shows the canvas again.
    const QString path = std::exchange(m_startMap, QString());
    if (!actions().loadStartMap(path))
        qCWarning(lcStart).noquote() << QStringLiteral("地图文件未能载入：%1").arg(path);
}

} // namespace mapsmith
