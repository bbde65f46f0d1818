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
#include "places/firstplaces.h"
#include "picturewindow/picturewindow.h"
#include "toolwindow/form2.h"
#include "splash/form3.h"
#include "actions/toolactions.h"
#include "toolwindow/toolstrip.h"

#include "common/core/errors.h"
#include "common/core/gamefolder.h"
#include "common/core/mapfile.h"
#include "common/core/paths.h"

#include <QAction>
#include <QLoggingCategory>
#include <QScreen>
#include <QSettings>
#include <QWidget>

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
    , m_flows(m_model, m_prompts)
    , m_end([](int code) { common::endProgram(code); })
{
    m_flows.onShowFindings = [this] { showCheck(); };
    // Beside the editor's windows, never over them (or where it was left);
    // where the screen has no room, where the game puts itself.
    m_flows.gamePlace = [this] { return m_places.placeFor(GamePlace, GameFrame); };
    // Where the map maker puts the game, it opens the next time.
    m_flows.onGamePlaced = [this](QPoint place) { m_places.rememberPlace(GamePlace, place); };
    m_flows.onPicturesChanged = [this] { reshowPictures(); };
    m_model.actions().setProgramEnd([this](int code) { endProgram(code); });
    m_toolActions = std::make_unique<ToolActions>(toolBox(), view(), document());
    m_toolActions->onHistory = [this] { showHistory(); };
    m_toolActions->onNotice = [this](const QString& text) { notices().show(text); };
}

Editor::~Editor()
{
    // The game of a play-test ends with the editor.
    m_flows.endPlayTest();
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
            startCell().pointerAt(cell);
            if (hasTools())
                tools().showPointerCell(cell);
        };
        m_form1->onTouched = [this](int cell) { startCell().touched(cell); };
        m_form1->onNotice = [this](const QString& text) { notices().showGesture(text); };
        // The outlines' and the hatch's tooltips show while the tool window is active.
        m_form1->setAttribute(Qt::WA_AlwaysShowToolTips);
        m_blocking = std::make_unique<BlockingView>(*m_form1->stage, document(), gameTables());
        m_blocking->onNotice = [this](const QString& text) { notices().show(text); };
        m_gameOverlay = std::make_unique<GameOverlay>(*m_form1->stage);
    }
    return *m_form1;
}

Form2& Editor::tools()
{
    if (!m_form2) {
        m_form2 = std::make_unique<Form2>(document(), palettes(), editing(), actions(), m_model.paletteActions(),
                                          notices());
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
                m_form2->toolStrip->addAction(action);
            else
                m_form2->toolStrip->addSeparator();
        }
        m_form2->addActions(m_toolActions->keyActions());
        m_form2->showZoom(view().zoom());
        QObject::connect(&view(), &ViewState::zoomChanged, m_form2.get(), [this](int zoom) { tools().showZoom(zoom); });
    }
    return *m_form2;
}

void Editor::openClear(QWidget& window, const QString& name)
{
    openBesideTools(m_places, window, name, m_form2.get());
}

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
        PicturesToOpen opened = m_flows.picturesToOpen();
        window.open(std::move(opened.pictures), opened.note);
    }
    bringUp(window, first, PicturesPlace);
}

void Editor::picturesChanged()
{
    m_flows.picturesChanged();
}

void Editor::reshowPictures()
{
    // Everything that shows the pictures or the game's rules shows them again.
    if (m_blocking)
        m_blocking->tablesChanged();
    if (hasTools())
        tools().reloadPalettes();
    if (hasCanvas())
        canvas().reshowPictures();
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

void Editor::setSettings(std::unique_ptr<QSettings> settings)
{
    // Both remember in the same file, each through its own handle on it.
    gameFolders().setSettings(settings ? std::make_unique<QSettings>(settings->fileName(), settings->format())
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
    placeCanvasAndTools(m_places, canvas(), tools(), CanvasPlace, ToolsPlace);
    // Zoom grows the canvas only as far as leaves the other windows uncovered.
    canvas().growthRoom = [this]() -> std::optional<QSize> {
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
