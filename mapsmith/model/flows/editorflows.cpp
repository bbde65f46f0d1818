#include "flows/editorflows.h"

#include "convert/tileimport.h"
#include "flows/notices.h"
#include "game/gamenotfound.h"
#include "model.h"

#include "common/core/errors.h"
#include "common/core/paths.h"

namespace mapsmith {

EditorFlows::EditorFlows(EditorModel& model, Prompts& prompts)
    : m_model(model)
    , m_prompts(prompts)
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
}

EditorFlows::~EditorFlows()
{
    endPlayTest();
}

Notices& EditorFlows::notices()
{
    return m_model.notices();
}

EditorCheck& EditorFlows::check()
{
    if (!m_check)
        m_check = std::make_unique<EditorCheck>(m_model.document(), common::programFolder(), m_findGame);
    return *m_check;
}

PlayTest& EditorFlows::playTests()
{
    if (!m_playTest) {
        m_playTest = std::make_unique<PlayTest>(m_model.document(), m_findGame);
        m_playTest->onTrouble = [this](const QString& text) { notices().show(text); };
        // Where the map maker puts the game, it opens the next time.
        m_playTest->onPlaced = [this](QPoint place) {
            if (onGamePlaced)
                onGamePlaced(place);
        };
    }
    return *m_playTest;
}

GameTables& EditorFlows::gameTables()
{
    // The game is looked for when first asked, by the finder in place then.
    if (!m_gameTables)
        m_gameTables = std::make_unique<GameTables>([this] { return m_findGame(); });
    return *m_gameTables;
}

const std::vector<common::CheckFinding>& EditorFlows::checkAndShow()
{
    check().run();
    const auto& findings = check().findings();
    if (!findings.empty() && onShowFindings)
        onShowFindings();
    return findings;
}

int EditorFlows::coverArea(const common::CheckFinding& finding)
{
    // One undo step, named for what it did.
    MapDocument& document = m_model.document();
    std::vector<CellEdit> edits;
    const CellValue cover = document.valueFor(Layer::Thing, finding.cover);
    for (const int cell : finding.area)
        edits.push_back({Layer::Thing, cell, cover});
    const int changed = document.edit(QStringLiteral("用“水面”覆盖"), edits);
    notices().show(QStringLiteral("已用“水面”（物体 %1）覆盖 %2 个格子，人物不会再走上这片水。")
                       .arg(finding.cover)
                       .arg(changed));
    return changed;
}

PicturesToOpen EditorFlows::picturesToOpen()
{
    const WritableGame target = m_gameFolders.writableGame(&m_prompts);
    const common::GameLocation game = target.game.folder.isEmpty() ? m_findGame() : target.game;
    const QString note = game.folder.isEmpty() ? gameNotFound(game, QStringLiteral("只有编辑器的图片")) : target.message;
    return {PictureSet::read(PictureSources{common::programFolder(), game.folder}), note};
}

void EditorFlows::picturesChanged()
{
    // Everything that shows the pictures or the game's rules reads them again.
    gameTables().reload();
    if (m_check)
        m_check->reload();
    if (onPicturesChanged)
        onPicturesChanged();
}

} // namespace mapsmith
